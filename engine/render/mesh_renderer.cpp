/*
 * Turns a mesh name into the mesh, part colours and bounds that a renderer draws with. The query
 * methods go through `resolve`, which looks the name up as a model file or a built-in and caches
 * the outcome, so the lookup happens on first use and not when the name is set. When data is
 * loaded, the codec near the end checks built-in names and turns model paths into full ones for
 * `resolve` to use later.
 */
#include "engine/render/mesh_renderer.h"

#include <filesystem>

#include "engine/data/fields.h"
#include "engine/mesh/builtin.h"
#include "engine/mesh/gltf.h"
#include "engine/mesh/model_cache.h"
#include "engine/platform/log.h"

namespace eng::render {
namespace {

const mesh::Mesh& placeholder_mesh() {
    // Dereferenced without a check, so "box" must stay a built-in name.
    return *mesh::builtin("box");
}

}  // namespace

void MeshRenderer::set_mesh(const std::string& name) {
    mesh.name = name;
    // The path is kept as given, not searched for from a content folder as the codec does. The
    // cache needs no clearing here because `resolve` compares names.
    mesh.file = mesh::is_model_file(name) ? name : std::string();
}

void MeshRenderer::set_part_colour(const std::string& part, glm::vec4 rgba) {
    for (PartColour& p : part_colours)
        if (p.part == part) {
            p.colour = rgba;
            return;
        }
    part_colours.push_back({part, rgba});
}

bool MeshRenderer::is_placeholder() const {
    // `placeholder_` is only up to date after a resolve.
    resolve();
    return placeholder_;
}

const mesh::Mesh* MeshRenderer::drawn_mesh() const {
    return resolve();
}

const mesh::Mesh* MeshRenderer::resolve() const {
    const std::uint64_t epoch = mesh::model_cache_epoch();
    // The cache key is the name and the model cache's epoch, so changing `mesh.file` alone is not
    // noticed. A new epoch forces a fresh lookup, so the stored pointer is not reused across
    // epochs.
    if (resolved_epoch_ == epoch && resolved_for_ == mesh.name) return resolved_;
    // The key is stored before the outcome is known, so failures and empty names are cached as
    // well. An unknown built-in name is therefore logged once per name and epoch, not on every
    // query.
    resolved_epoch_ = epoch;
    resolved_for_ = mesh.name;
    placeholder_ = false;
    resolved_ = nullptr;
    // An empty name means nothing to draw: null, without an error or a placeholder.
    if (mesh.name.empty()) return nullptr;
    if (mesh::is_model_file(mesh.name)) {
        const std::string& path = mesh.file.empty() ? mesh.name : mesh.file;
        const mesh::ModelLookup found = mesh::find_model(path);
        if (found.mesh) return resolved_ = found.mesh;
        if (found.first)
            log::error("[MeshRenderer] " + describe() + ": the model file " + path + " " + *found.error +
                       "; it is drawn as a placeholder box");
    } else if (const mesh::Mesh* built = mesh::builtin(mesh.name)) {
        return resolved_ = built;
    } else {
        log::error("[MeshRenderer] " + describe() + ": no built-in mesh is named '" + mesh.name +
                   "' (known: " + mesh::builtin_names() + "); it is drawn as a placeholder box");
    }
    placeholder_ = true;
    return resolved_ = &placeholder_mesh();
}

glm::vec4 MeshRenderer::colour_of(const mesh::Part& part) const {
    // An override replaces the colour outright and is not multiplied by the renderer's `colour`.
    // Without one, a part at 0.5 under a renderer colour of 0.5 comes out at 0.25 if it takes that
    // colour.
    for (const PartColour& p : part_colours)
        if (p.part == part.name) return p.colour;
    return part.takes_renderer_colour ? part.colour * colour : part.colour;
}

glm::vec4 MeshRenderer::part_colour(std::size_t index) const {
    const mesh::Mesh* m = resolve();
    if (!m || index >= m->parts.size()) return display_colour();
    return tinted(colour_of(m->parts[index]));
}

void MeshRenderer::append_part_colours(std::vector<glm::vec4>& out) const {
    const mesh::Mesh* m = resolve();
    if (!m) return;
    const float keep = tint_keep();
    // Appends one entry per part, in part order, without clearing `out`. The tint scales only RGB;
    // alpha passes through.
    for (const mesh::Part& part : m->parts) {
        const glm::vec4 c = colour_of(part);
        out.emplace_back(glm::vec3(c) * keep, c.w);
    }
}

glm::vec2 MeshRenderer::drawn_blend_weights() const {
    const mesh::Mesh* m = resolve();
    glm::vec2 w(0.0f);
    if (!m) return w;
    // Only the first two blend shapes count. Weights are percentages, so 50 becomes 0.5, and a
    // shape the mesh lacks stays at 0.
    for (int i = 0; i < 2; ++i)
        if (std::size_t(i) < m->blend_shapes.size()) w[i] = blend_shape_weight(i) / 100.0f;
    return w;
}

Bounds MeshRenderer::local_bounds() const {
    const mesh::Mesh* m = resolve();
    return m ? m->bounds : Bounds{};
}

bool MeshRenderer::stretches_height() const {
    const mesh::Mesh* m = resolve();
    return !m || m->blend_shapes.empty();
}

namespace {

/// A model path as written in the data file `data_file`: absolute paths stay; relative ones are
/// read from the content folder, the nearest folder above the data file holding project.json
/// (else the data file's own folder).
std::string model_path(const std::string& data_file, const std::string& written) {
    namespace fs = std::filesystem;
    const fs::path path(written);
    if (path.is_absolute()) return written;
    const fs::path own = fs::path(data_file).parent_path();
    std::error_code ec;
    // For content/ui/a.json with content/project.json present, "models/x.glb" becomes
    // content/models/x.glb. The error code makes a folder that cannot be examined count as not
    // holding the file, instead of throwing.
    for (fs::path dir = own; !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "project.json", ec)) return (dir / path).lexically_normal().string();
        // A root folder is its own parent, so without this an absolute path would loop forever.
        if (dir == dir.parent_path()) break;
    }
    return (own / path).lexically_normal().string();
}

}  // namespace
}  // namespace eng::render

namespace eng {

template <>
struct has_own_codec<render::MeshName> : std::true_type {};

/// "mesh": a built-in name (checked when the file loads) or a .gltf / .glb path (read when first
/// drawn; a bad file is then one error line and a placeholder).
template <>
struct Codec<render::MeshName> : ValueCodec<render::MeshName> {
    std::string label() const override { return "mesh name"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        if (!j.is_string())
            ctx.fail("expected a mesh name (a built-in mesh or a .gltf or .glb file), found " +
                     std::string(j.kind()));
        auto& out = *static_cast<render::MeshName*>(v);
        out.name = j.as_string();
        // Cleared so that a built-in name never keeps an earlier model path.
        out.file.clear();
        if (mesh::is_model_file(out.name)) {
            // `name` stays as written, for messages and the cache key, while `file` holds the path
            // to open.
            out.file = render::model_path(ctx.file(), out.name);
            return;
        }
        if (!mesh::is_builtin(out.name))
            ctx.fail("no built-in mesh is named '" + out.name + "' (known: " + mesh::builtin_names() +
                     "; or name a .gltf or .glb file under the content folder)");
    }
};

}  // namespace eng

WK_RECORD(eng::render::PartColour, "Engine.Render.PartColour") {
    f.field("part", &eng::render::PartColour::part);
    f.field("colour", &eng::render::PartColour::colour);
}
WK_COMPONENT(eng::render::MeshRenderer, "Engine.Render.MeshRenderer") {
    // Only the name is authored; the codec above fills in `file` from it.
    f.required("mesh", &eng::render::MeshRenderer::mesh);
    f.field("partColours", &eng::render::MeshRenderer::part_colours);
    f.base<eng::render::Renderer>();
}
