#pragma once
// The shaders of the effects pass (private to engine/window). Lines: a ribbon whose vertices
// carry the distance along and across the line, so the fragment shader cuts the pattern and
// softens the edges by one pixel. Particles: one quad instanced per particle, turned to face the
// camera in the vertex shader, its picture drawn in code in the fragment shader.

namespace eng::window::fx_shaders {

inline constexpr const char* line_vertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_line;  // along, across, half width, solid
layout(location = 2) in vec4 a_colour;
uniform mat4 u_view_projection;
out vec4 v_line;
out vec4 v_colour;
void main() {
    v_line = a_line;
    v_colour = a_colour;
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// Pattern: 0 solid, 1 dashes, 2 chevrons (the middle leads, so the marks point to the end).
inline constexpr const char* line_fragment = R"(#version 330 core
in vec4 v_line;
in vec4 v_colour;
uniform int u_pattern;
uniform float u_dash;
uniform float u_gap;
uniform float u_offset;
out vec4 o_colour;
void main() {
    float across = abs(v_line.y);
    float half_width = max(v_line.z, 1e-5);
    float cover = clamp((half_width - across) / max(fwidth(across), 1e-6) + 0.5, 0.0, 1.0);
    if (v_line.w < 0.5 && u_pattern != 0) {
        float period = u_dash + u_gap;
        float x = v_line.x - u_offset;
        if (u_pattern == 2) x += across * 0.9;
        float m = mod(x, period);
        // Signed distance to the nearest end of the mark: positive inside it.
        float inside = m < u_dash ? min(m, u_dash - m) : -min(m - u_dash, period - m);
        cover *= clamp(inside / max(fwidth(x), 1e-5) + 0.5, 0.0, 1.0);
    }
    if (cover <= 0.0) discard;
    o_colour = vec4(v_colour.rgb, v_colour.a * cover);
}
)";

inline constexpr const char* particle_vertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_centre_size;
layout(location = 2) in vec4 i_colour;
layout(location = 3) in float i_rotation;
uniform mat4 u_view_projection;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    float c = cos(i_rotation);
    float s = sin(i_rotation);
    vec2 q = vec2(c * a_corner.x - s * a_corner.y, s * a_corner.x + c * a_corner.y) * (0.5 * i_centre_size.w);
    v_uv = a_corner;
    v_colour = i_colour;
    gl_Position = u_view_projection * vec4(i_centre_size.xyz + u_right * q.x + u_up * q.y, 1.0);
}
)";

// Sprite: 0 soft, 1 disc, 2 square, 3 spark, 4 ring (ParticleSprite's order).
inline constexpr const char* particle_fragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_colour;
uniform int u_sprite;
out vec4 o_colour;
void main() {
    float r = length(v_uv);
    float aa = max(fwidth(r), 1e-4);
    vec3 rgb = v_colour.rgb;
    float a = 0.0;
    if (u_sprite == 0) {
        a = exp(-4.0 * r * r) * (1.0 - smoothstep(0.8, 1.0, r));
    } else if (u_sprite == 1) {
        a = clamp((0.96 - r) / aa + 0.5, 0.0, 1.0);
        float rim = smoothstep(0.74, 0.78, r);
        float groove = smoothstep(0.52, 0.56, r) * (1.0 - smoothstep(0.6, 0.64, r));
        float light = clamp(dot(v_uv, normalize(vec2(-0.6, 0.8))), 0.0, 1.0);
        rgb = rgb * mix(1.0, 0.68, rim) * (1.0 - 0.18 * groove);
        rgb += vec3(0.35) * smoothstep(0.25, 0.7, light) * (1.0 - rim);
    } else if (u_sprite == 2) {
        float d = max(abs(v_uv.x), abs(v_uv.y));
        a = clamp((0.96 - d) / max(fwidth(d), 1e-4) + 0.5, 0.0, 1.0);
    } else if (u_sprite == 3) {
        vec2 p = abs(v_uv);
        float rays = max((1.0 - p.x) * exp(-160.0 * p.y * p.y), (1.0 - p.y) * exp(-160.0 * p.x * p.x));
        float core = exp(-18.0 * r * r);
        a = clamp(rays + core, 0.0, 1.0) * (1.0 - smoothstep(0.9, 1.0, r));
        rgb = mix(rgb, vec3(1.0), 0.6 * core);
    } else {
        a = clamp((0.1 - abs(r - 0.8)) / aa + 0.5, 0.0, 1.0);
    }
    a *= v_colour.a;
    if (a < 0.003) discard;
    o_colour = vec4(min(rgb, vec3(1.0)), a);
}
)";

}  // namespace eng::window::fx_shaders
