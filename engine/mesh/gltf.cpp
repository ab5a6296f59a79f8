/*
 * Turns a glTF model on disk into one engine mesh, or into a message saying why it cannot.
 * load_gltf checks the path and lets tinygltf parse the file; a Reader then walks the node tree,
 * multiplying transforms on the way down, and copies the triangles it meets into one vertex list
 * and one index list per material. The index lists are joined into parts only after the walk,
 * because one material may be used by primitives far apart in the tree. AccessorView stands
 * between the Reader and the raw buffers and checks ranges before an element is read. Problems
 * found during the walk are thrown as a Refusal, which load_gltf catches and turns into the
 * result's error.
 */
#include "engine/mesh/gltf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include <tiny_gltf.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng::mesh {
namespace {

/// A bad file: the message says what is wrong.
struct Refusal {
    // Worded to follow the file's name, as in "names a missing node 3", because load_gltf passes
    // it on unchanged as the error.
    std::string what;
};

// The result keeps its dot: "Farm.GLB" gives ".glb", and a name without an extension gives an
// empty string. The lambda takes unsigned char because std::tolower is undefined for negative
// values.
std::string lower_extension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

/// The first line of a loader message, without trailing blanks.
std::string first_line(const std::string& text) {
    // Without a newline, find returns npos and substr takes the whole text. A line of nothing but
    // blanks ends up empty, which load_gltf treats as having no reason to show.
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

/// Images are not used: they are neither decoded nor required to decode.
bool skip_image(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                void*) {
    // Returning true tells tinygltf that the image is dealt with; false would make the whole load
    // fail.
    return true;
}

/// The bytes of element `i` of an accessor, after checking the whole accessor lies inside its
/// buffer and has the wanted type.
class AccessorView {
  public:
    // All range checks happen here, once, so that the element readers can do without them. Callers
    // must still keep `i` below count().
    AccessorView(const tinygltf::Model& model, int index, std::string_view what) {
        const std::string name = "accessor " + std::to_string(index) + " (" + std::string(what) + ")";
        if (index < 0 || std::size_t(index) >= model.accessors.size())
            throw Refusal{"names a missing " + name};
        const tinygltf::Accessor& a = model.accessors[std::size_t(index)];
        if (a.sparse.isSparse) throw Refusal{name + " is sparse, which is not supported"};
        if (a.bufferView < 0 || std::size_t(a.bufferView) >= model.bufferViews.size())
            throw Refusal{name + " has no buffer view"};
        const tinygltf::BufferView& view = model.bufferViews[std::size_t(a.bufferView)];
        if (view.buffer < 0 || std::size_t(view.buffer) >= model.buffers.size())
            throw Refusal{name + " names a missing buffer"};
        const std::vector<unsigned char>& data = model.buffers[std::size_t(view.buffer)].data;
        component_type_ = a.componentType;
        components_ = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        const int component_size =
            tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        // ByteStride falls back to the packed element size when the view gives no stride, and
        // returns -1 for a layout it cannot accept, which the next test refuses.
        const int stride = a.ByteStride(view);
        if (components_ <= 0 || component_size <= 0 || stride <= 0)
            throw Refusal{name + " has an unknown element type"};
        count_ = a.count;
        stride_ = std::size_t(stride);
        element_ = std::size_t(components_) * std::size_t(component_size);
        const std::size_t start = view.byteOffset + a.byteOffset;
        // The last element needs only its own bytes, not a full stride: three 12-byte elements at
        // stride 24 end 2 * 24 + 12 = 60 bytes after the start, not 72. An empty accessor is
        // handled apart because `count_ - 1` would wrap around.
        const std::size_t end = count_ == 0 ? start : start + (count_ - 1) * stride_ + element_;
        // The view's range and the real data are tested separately, since a view can claim more
        // bytes than its buffer holds.
        if (end > view.byteOffset + view.byteLength || end > data.size() || end < start)
            throw Refusal{name + " reaches past the end of its buffer"};
        bytes_ = data.data() + start;
        name_ = name;
    }

    std::size_t count() const { return count_; }

    /// Element i as floats (float VEC3 only).
    glm::vec3 vec3(std::size_t i) const {
        float f[3];
        // Copied rather than cast, because a file's offsets need not be aligned for a float.
        std::memcpy(f, bytes_ + i * stride_, sizeof f);
        return {f[0], f[1], f[2]};
    }
    // Call this before vec3, which copies 12 bytes whatever the accessor's type; a smaller element
    // would let it read beyond the range that was checked.
    void require_float_vec3() const {
        if (component_type_ != TINYGLTF_COMPONENT_TYPE_FLOAT || components_ != 3)
            throw Refusal{name_ + " is not made of three floats"};
    }

    /// Element i as an unsigned index (scalar byte, short or int).
    std::uint32_t index(std::size_t i) const {
        const unsigned char* p = bytes_ + i * stride_;
        switch (component_type_) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, sizeof v);
                return v;
            }
            // Only unsigned int is left here, provided require_indices has been called first.
            default: {
                std::uint32_t v;
                std::memcpy(&v, p, sizeof v);
                return v;
            }
        }
    }
    void require_indices() const {
        const bool unsigned_int = component_type_ == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                  component_type_ == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                                  component_type_ == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        if (!unsigned_int || components_ != 1) throw Refusal{name_ + " is not a list of unsigned integers"};
    }

  private:
    // Points into the model's buffer and owns nothing, so the model must outlive the view.
    const unsigned char* bytes_ = nullptr;
    std::size_t count_ = 0;
    std::size_t stride_ = 0;
    std::size_t element_ = 0;
    int component_type_ = 0;
    int components_ = 0;
    std::string name_;
};

// A full matrix wins over separate fields. Otherwise the result is translation * rotation * scale,
// so a point is scaled first and moved last, and an absent field counts as identity.
glm::mat4 local_matrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m[c][r] = float(node.matrix[std::size_t(c * 4 + r)]);
        return m;
    }
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(
            m, glm::vec3(float(node.translation[0]), float(node.translation[1]), float(node.translation[2])));
    // glTF stores a quaternion as x, y, z, w while this glm constructor takes w first. Normalizing
    // keeps a quaternion that is not of unit length from distorting the rotation.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(glm::normalize(glm::quat(float(node.rotation[3]), float(node.rotation[0]),
                                                     float(node.rotation[1]), float(node.rotation[2]))));
    if (node.scale.size() == 3)
        m = glm::scale(m, glm::vec3(float(node.scale[0]), float(node.scale[1]), float(node.scale[2])));
    return m;
}

/// Triangles of one material, gathered before the parts are laid out.
struct PartTriangles {
    Part part;
    std::vector<std::uint32_t> indices;
};

// Gathers a whole model's geometry and is meant for a single read, which moves the gathered lists
// out.
class Reader {
  public:
    explicit Reader(const tinygltf::Model& model) : model_(model) {}

    Mesh read(const std::string& name) {
        const std::vector<int>* roots = nullptr;
        std::vector<int> all;
        if (!model_.scenes.empty()) {
            // An unset (-1) or out-of-range default scene falls back to the first one.
            const int scene =
                model_.defaultScene >= 0 && std::size_t(model_.defaultScene) < model_.scenes.size()
                    ? model_.defaultScene
                    : 0;
            roots = &model_.scenes[std::size_t(scene)].nodes;
            for (int root : *roots)
                node(root, glm::mat4(1.0f), 0);
        } else {
            // With no scene to say what is placed where, each mesh is taken once, untransformed,
            // and the nodes are ignored.
            for (std::size_t i = 0; i < model_.meshes.size(); ++i)
                mesh(int(i), glm::mat4(1.0f));
        }
        if (vertices_.empty())
            throw Refusal{skipped_ ? "holds no triangle mesh (only points or lines)" : "holds no mesh"};
        Mesh out;
        out.name = name;
        out.vertices = std::move(vertices_);
        // The map is ordered by material index, with -1 (no material) first, so the same file
        // gives the same part order. Lists of 6 and 3 indices become the ranges [0, 6) and [6, 9),
        // contiguous as check demands.
        for (auto& [material, p] : parts_) {
            // A material whose triangles were all dropped for having no area leaves an empty list
            // behind.
            if (p.indices.empty()) continue;
            p.part.first_index = std::uint32_t(out.indices.size());
            p.part.index_count = std::uint32_t(p.indices.size());
            out.indices.insert(out.indices.end(), p.indices.begin(), p.indices.end());
            out.parts.push_back(std::move(p.part));
        }
        if (out.indices.empty()) throw Refusal{"holds no triangle with an area"};
        return out;
    }

  private:
    void node(int index, const glm::mat4& parent, int depth) {
        if (index < 0 || std::size_t(index) >= model_.nodes.size())
            throw Refusal{"names a missing node " + std::to_string(index)};
        // Without a limit, a node that is its own descendant would recurse until the stack ran
        // out. Roots have depth 0, so depth 64 is still read and 65 is refused.
        if (depth > 64) throw Refusal{"nests its nodes more than 64 deep (a node may be its own ancestor)"};
        const tinygltf::Node& n = model_.nodes[std::size_t(index)];
        const glm::mat4 world = parent * local_matrix(n);
        // A mesh named by several nodes is copied once for each, with that node's transform baked
        // into the vertices.
        if (n.mesh >= 0) mesh(n.mesh, world);
        for (int child : n.children)
            node(child, world, depth + 1);
    }

    void mesh(int index, const glm::mat4& world) {
        if (std::size_t(index) >= model_.meshes.size())
            throw Refusal{"names a missing mesh " + std::to_string(index)};
        for (const tinygltf::Primitive& p : model_.meshes[std::size_t(index)].primitives)
            primitive(p, world);
    }

    // Finds or creates the part for a material. Parts are keyed by index and not by name, so two
    // materials with the same name stay apart. The returned reference survives later insertions
    // because std::map does not move its elements.
    PartTriangles& part_for(int material) {
        auto [it, added] = parts_.try_emplace(material);
        if (added) {
            it->second.part.takes_renderer_colour = true;
            if (material >= 0 && std::size_t(material) < model_.materials.size()) {
                const tinygltf::Material& m = model_.materials[std::size_t(material)];
                it->second.part.name = m.name.empty() ? "material " + std::to_string(material) : m.name;
                const std::vector<double>& c = m.pbrMetallicRoughness.baseColorFactor;
                if (c.size() == 4)
                    it->second.part.colour = glm::vec4(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
            } else {
                it->second.part.name = "default";
            }
        }
        return it->second;
    }

    void primitive(const tinygltf::Primitive& p, const glm::mat4& world) {
        // A mode of -1 means unset, and glTF's default is triangles. Other modes are skipped
        // instead of refused, so the rest of the file still loads.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) {
            skipped_ = true;
            return;
        }
        const auto position = p.attributes.find("POSITION");
        if (position == p.attributes.end()) throw Refusal{"has a triangle primitive without positions"};
        const AccessorView positions(model_, position->second, "POSITION");
        positions.require_float_vec3();
        std::optional<AccessorView> normals;
        if (auto n = p.attributes.find("NORMAL"); n != p.attributes.end()) {
            normals.emplace(model_, n->second, "NORMAL");
            normals->require_float_vec3();
            // One index picks both a position and a normal, so lists of different lengths could
            // not be paired.
            if (normals->count() != positions.count())
                throw Refusal{"has a primitive with more or fewer normals than positions"};
        }
        std::vector<std::uint32_t> local;
        if (p.indices >= 0) {
            const AccessorView indices(model_, p.indices, "indices");
            indices.require_indices();
            local.reserve(indices.count());
            for (std::size_t i = 0; i < indices.count(); ++i) {
                const std::uint32_t v = indices.index(i);
                // Must come before the loop below, which uses these values to index `remap` and
                // the accessors unchecked.
                if (v >= positions.count())
                    throw Refusal{"has an index " + std::to_string(v) + " past its " +
                                  std::to_string(positions.count()) + " positions"};
                local.push_back(v);
            }
        } else {
            for (std::size_t i = 0; i < positions.count(); ++i)
                local.push_back(std::uint32_t(i));
        }
        if (local.size() % 3 != 0) throw Refusal{"has a triangle list whose length is not a multiple of 3"};

        // Model space → engine space: the node transform, then X mirrored. Only the vertices the
        // triangles use are kept (primitives often share one big vertex list).
        const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
        const glm::mat4 m = mirror * world;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
        // With x scaled by 2 and mirrored, the normal (1, 1, 0) becomes (-0.5, 1, 0), still at
        // right angles to the surface direction (1, -1, 0), now (-2, -1, 0).
        const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(m)));
        const auto base = std::uint32_t(vertices_.size());
        constexpr std::uint32_t unused = ~std::uint32_t(0);
        // Maps the file's vertex numbers to places in `vertices_`. With 100 vertices already
        // stored, the list 7, 9, 7 becomes 100, 101, 100, and vertex 7 is stored once.
        std::vector<std::uint32_t> remap(positions.count(), unused);
        for (std::uint32_t& v : local) {
            if (remap[v] == unused) {
                const glm::vec3 pos = glm::vec3(m * glm::vec4(positions.vec3(v), 1.0f));
                // A NaN makes every ordered comparison false, so it would slip through the area
                // and winding tests further on.
                if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z))
                    throw Refusal{"holds a position that is not a finite number"};
                glm::vec3 n = normals ? normal_matrix * normals->vec3(v) : glm::vec3(0.0f);
                const float length = glm::length(n);
                // A zero normal is the mark fill_missing_normals looks for. Absent, zero-length
                // and non-finite normals all end up with it, including those from a transform that
                // cannot be inverted.
                n = std::isfinite(length) && length > 1e-12f ? n / length : glm::vec3(0.0f);
                remap[v] = std::uint32_t(vertices_.size());
                vertices_.push_back({pos, n});
            }
            v = remap[v];
        }
        std::vector<std::uint32_t>& out = part_for(p.material).indices;
        for (std::size_t i = 0; i < local.size(); i += 3) {
            std::uint32_t a = local[i], b = local[i + 1], c = local[i + 2];
            const glm::vec3 face = glm::cross(vertices_[b].position - vertices_[a].position,
                                              vertices_[c].position - vertices_[a].position);
            // The cross product's length is twice the triangle's area. Near zero it gives no
            // usable direction, so the triangle could neither be wound nor add to a normal.
            if (glm::dot(face, face) < 1e-20f) continue;
            // Without normals a triangle faces the way its winding says (counter-clockwise in the
            // file, so clockwise once mirrored); with normals the normals decide.
            const glm::vec3 sum = vertices_[a].normal + vertices_[b].normal + vertices_[c].normal;
            // With a normal sum of (0, 0, 3) and a face of (0, 0, -2) the dot product is -6, so b
            // and c are swapped and the face becomes (0, 0, 2). This is the agreement check tests
            // for later.
            const bool flip = glm::dot(sum, sum) > 1e-12f ? glm::dot(face, sum) < 0.0f : true;
            if (flip) std::swap(b, c);
            out.insert(out.end(), {a, b, c});
        }
        // Must follow the loop above, because the averages are taken from the triangles just added
        // to the parts.
        fill_missing_normals(base);
    }

    /// Vertices the file gave no normal: the average of the faces around them.
    void fill_missing_normals(std::uint32_t first_vertex) {
        bool missing = false;
        for (std::size_t i = first_vertex; i < vertices_.size(); ++i)
            missing |= vertices_[i].normal == glm::vec3(0.0f);
        if (!missing) return;
        std::vector<glm::vec3> sums(vertices_.size() - first_vertex, glm::vec3(0.0f));
        for (auto& [material, p] : parts_)
            for (std::size_t i = 0; i < p.indices.size(); i += 3) {
                const std::uint32_t a = p.indices[i], b = p.indices[i + 1], c = p.indices[i + 2];
                // Testing one corner is enough: a triangle's three vertices come from the same
                // primitive, so they lie all before `first_vertex` or all from it onwards.
                if (a < first_vertex) continue;
                const glm::vec3 face = glm::cross(vertices_[b].position - vertices_[a].position,
                                                  vertices_[c].position - vertices_[a].position);
                // The face vector is added at its full length, so larger triangles weigh more in
                // the average.
                for (std::uint32_t v : {a, b, c})
                    sums[v - first_vertex] += face;
            }
        for (std::size_t i = first_vertex; i < vertices_.size(); ++i) {
            Vertex& v = vertices_[i];
            if (v.normal != glm::vec3(0.0f)) continue;
            const glm::vec3 s = sums[i - first_vertex];
            // A vertex used only by dropped triangles, or whose faces cancel out, gets an upward
            // normal, since a zero sum cannot be normalized.
            v.normal = glm::dot(s, s) > 1e-24f ? glm::normalize(s) : glm::vec3(0.0f, 1.0f, 0.0f);
        }
    }

    const tinygltf::Model& model_;
    std::vector<Vertex> vertices_;
    std::map<int, PartTriangles> parts_;
    bool skipped_ = false;
};

}  // namespace

bool is_model_file(const std::string& path) {
    const std::string ext = lower_extension(path);
    return ext == ".gltf" || ext == ".glb";
}

ModelResult load_gltf(const std::string& path) {
    ModelResult result;
    std::error_code ec;
    if (!is_model_file(path)) {
        result.error = "is not a model file (expected .gltf or .glb)";
        return result;
    }
    // The error_code overloads report a file system failure as false instead of throwing. A
    // directory named "farm.glb" exists but is not a regular file, so it gets "is not a file".
    if (!std::filesystem::is_regular_file(path, ec)) {
        result.error = std::filesystem::exists(path, ec) ? "is not a file" : "does not exist";
        return result;
    }
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&skip_image, nullptr);
    tinygltf::Model model;
    std::string error;
    std::string warning;
    const bool binary = lower_extension(path) == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, path)
                           : loader.LoadASCIIFromFile(&model, &error, &warning, path);
    if (!ok) {
        const std::string why = first_line(error);
        result.error = "cannot be read as glTF" + (why.empty() ? std::string() : ": " + why);
        return result;
    }
    try {
        Mesh mesh = Reader(model).read(std::filesystem::path(path).filename().string());
        // Checked before finish, so a broken mesh takes no id. Throwing here sends the message
        // through the same catch as the Reader's own refusals.
        if (const std::string broken = check(mesh); !broken.empty())
            throw Refusal{"gives a broken mesh: " + broken};
        finish(mesh);
        result.mesh = std::move(mesh);
    } catch (const Refusal& r) {
        result.error = r.what;
    }
    return result;
}

}  // namespace eng::mesh
