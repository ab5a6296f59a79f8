/*
 * Draws each blob shadow as one flat, horizontal quad whose alpha falls off with distance from its
 * middle. The constructor builds the program and a shared unit quad once, and `draw` places that
 * quad anew for every shadow through uniforms. A GL context must be current for construction,
 * drawing and destruction. `draw` sets no blend state, so the fade shows only if the caller has
 * blending enabled.
 */
#include "engine/window/shadow_pass.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/window/gl_program.h"

namespace eng::window {
namespace {

// The corner weighs the two ground axes: with axes (2, 0) and (0, 1), corner (1, -1) lands 2 along
// x and -1 along z from the centre. `v_local` keeps the unscaled corner, so its length is 1 on the
// rim of the ellipse, however the axes stretch or turn it.
constexpr const char* vertex_source = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
uniform mat4 u_view_projection;
uniform vec3 u_centre;
uniform vec2 u_axis_x;
uniform vec2 u_axis_z;
out vec2 v_local;
void main() {
    v_local = a_corner;
    vec2 xz = u_centre.xz + u_axis_x * a_corner.x + u_axis_z * a_corner.y;
    gl_Position = u_view_projection * vec4(xz.x, u_centre.y, xz.y, 1.0);
}
)";

// Darkest at the middle, fading out over the outer `softness` of the radius.
constexpr const char* fragment_source = R"(#version 330 core
in vec2 v_local;
uniform float u_opacity;
uniform float u_softness;
uniform vec3 u_colour;
out vec4 o_colour;
void main() {
    float r = length(v_local);
    float a = u_opacity * (1.0 - smoothstep(1.0 - u_softness, 1.0, r));
    o_colour = vec4(u_colour, a);
}
)";

/// How far above its ground a shadow is laid, against depth fighting.
constexpr float lift = 0.01f;

}  // namespace

ShadowPass::ShadowPass() {
    program_ = gl::link_program("shadow", vertex_source, fragment_source);
    view_projection_ = glGetUniformLocation(program_, "u_view_projection");
    centre_ = glGetUniformLocation(program_, "u_centre");
    axis_x_ = glGetUniformLocation(program_, "u_axis_x");
    axis_z_ = glGetUniformLocation(program_, "u_axis_z");
    opacity_ = glGetUniformLocation(program_, "u_opacity");
    softness_ = glGetUniformLocation(program_, "u_softness");
    colour_ = glGetUniformLocation(program_, "u_colour");
    // Two triangles as x, y pairs, six corners in all, matching the count in `glDrawArrays`.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &vertex_buffer_);
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

ShadowPass::~ShadowPass() {
    glDeleteVertexArrays(1, &vertex_array_);
    glDeleteBuffers(1, &vertex_buffer_);
    glDeleteProgram(program_);
}

void ShadowPass::draw(std::span<const render::ShadowDraw> shadows, const glm::mat4& view_projection,
                      glm::vec3 colour) {
    if (shadows.empty()) return;
    glUseProgram(program_);
    glUniformMatrix4fv(view_projection_, 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform3fv(colour_, 1, glm::value_ptr(colour));
    // With axes along +x and +z these corners run clockwise seen from above, which is a back face
    // under OpenGL's default winding, so culling would drop the shadow.
    glDisable(GL_CULL_FACE);
    // Shadows are tested against depth but do not write it, so overlapping ones do not hide each
    // other and both darken the ground.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the quad's depth towards the viewer, adding to the lift below, which
    // alone can be too little at a distance or a grazing angle.
    glPolygonOffset(-1.0f, -2.0f);
    glBindVertexArray(vertex_array_);
    for (const render::ShadowDraw& s : shadows) {
        const glm::vec3 centre = s.centre + glm::vec3(0.0f, lift, 0.0f);
        glUniform3fv(centre_, 1, glm::value_ptr(centre));
        glUniform2fv(axis_x_, 1, glm::value_ptr(s.axis_x));
        glUniform2fv(axis_z_, 1, glm::value_ptr(s.axis_z));
        glUniform1f(opacity_, s.opacity);
        // With softness 0.25 the shadow keeps its full opacity out to r = 0.75 and fades to
        // nothing at r = 1, so the corners of the quad stay clear.
        glUniform1f(softness_, s.softness);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    // Puts back fixed values rather than those found on entry: depth writes on, `GL_LESS`, culling
    // on. A caller that uses other settings must set them again, and the program and vertex array
    // stay bound.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

}  // namespace eng::window
