/*
 * Builds scene objects from their JSON descriptions in two stages. build creates the objects and
 * unstarted components, registers local ids and queues each component's field block; read_fields
 * then fills the fields, when references to objects described later can be resolved. Objects stay
 * uncommitted throughout, so no hooks run here, and discard_all drops the roots built so far. The
 * JSON document must outlive read_fields, because the queue points into it.
 */
#include "engine/data/object_builder.h"

#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/core/world.h"
#include "engine/data/field_codec.h"

namespace eng {
namespace {

using json = nlohmann::ordered_json;

/// Scoped path for paths given as strings ("$.objects[2]" is kept as one segment).
struct RawPath {
    LoadContext& ctx;
    RawPath(LoadContext& c, const std::string& p) : ctx(c) { ctx.push_raw(p); }
    ~RawPath() { ctx.pop(); }
};

}  // namespace

// Creates one object and recurses into its children. `path` is added to the context's current
// path, so a root may pass ".objects[2]" while a child passes only "[0]" below "children".
SceneObject& ObjectBuilder::build(const json& j, Transform* parent, const std::string& path) {
    RawPath at(ctx_, path);
    if (!j.is_object()) ctx_.fail("expected an object description");
    static const char* known[] = {"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
                                  "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok |= it.key() == k;
        // A misspelled key stops the load instead of being silently ignored.
        if (!ok) {
            PathScope s(ctx_, it.key());
            ctx_.fail("unknown member '" + it.key() + "' of an object");
        }
    }
    // The fallback covers only an absent key; a value of the wrong type fails.
    auto str = [&](const char* key, const std::string& fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_string()) {
            PathScope s(ctx_, key);
            ctx_.fail("expected a string");
        }
        return it->get<std::string>();
    };
    const std::string name = str("name", "GameObject");
    bool active = true;
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) {
            PathScope s(ctx_, "active");
            ctx_.fail("expected a boolean");
        }
        active = it->get<bool>();
    }
    // Only the root of a template is created as a template object; its children take the ordinary
    // path with a parent. Template creation takes no active flag, which is why it is set
    // separately below.
    SceneObject& o = templates_ && !parent ? world_.create_template_object(name, nullptr)
                                           : world_.create_object_deferred(name, parent, active);
    o.set_active(active);  // no hooks: the object is not committed yet
    // Recorded before the remaining members are read, so discard_all also reaches a root whose
    // description fails halfway.
    if (!parent) roots_.push_back(&o);
    o.set_tag(str("tag", "Untagged"));
    if (auto it = j.find("layer"); it != j.end()) {
        PathScope s(ctx_, "layer");
        // Values that are neither an integer nor a string, such as true or 1.0, leave -1 and fail
        // the range check. Accepted layers are 0 to 31.
        int layer = -1;
        if (it->is_number_integer()) layer = it->get<int>();
        else if (it->is_string()) layer = world_.project().layer_index(it->get<std::string>());
        if (layer < 0 || layer > 31) ctx_.fail("unknown layer " + it->dump());
        o.set_layer(layer);
    }
    if (auto it = j.find("position"); it != j.end()) {
        PathScope s(ctx_, "position");
        glm::vec3 p;
        codec_for<glm::vec3>().read(&p, JsonView(&*it), ctx_);
        o.transform().set_local_position(p);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        PathScope s(ctx_, "rotation");
        glm::quat r;
        codec_for<glm::quat>().read(&r, JsonView(&*it), ctx_);
        o.transform().set_local_rotation(r);
    }
    if (auto it = j.find("scale"); it != j.end()) {
        PathScope s(ctx_, "scale");
        glm::vec3 sc;
        codec_for<glm::vec3>().read(&sc, JsonView(&*it), ctx_);
        o.transform().set_local_scale(sc);
    }
    if (auto it = j.find("id"); it != j.end()) {
        PathScope s(ctx_, "id");
        if (!it->is_string() && !it->is_number_integer()) ctx_.fail("expected a string id");
        // An integer id is stored as text: 7 becomes "7", is found by a "$ref" of "7", and clashes
        // with another object whose id is the string "7".
        const std::string id = it->is_string() ? it->get<std::string>() : std::to_string(it->get<long long>());
        if (!ctx_.locals.emplace(id, &o).second) ctx_.fail("duplicate object id '" + id + "' in this file");
    }
    if (auto it = j.find("components"); it != j.end()) {
        PathScope s(ctx_, "components");
        if (!it->is_array()) ctx_.fail("expected a list of components");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& cj = (*it)[i];
            PathScope si(ctx_, i);
            if (!cj.is_object()) ctx_.fail("expected a component description");
            for (auto m = cj.begin(); m != cj.end(); ++m)
                if (m.key() != "type" && m.key() != "enabled" && m.key() != "fields") {
                    PathScope sm(ctx_, m.key());
                    ctx_.fail("unknown member '" + m.key() + "' of a component");
                }
            auto t = cj.find("type");
            if (t == cj.end() || !t->is_string()) ctx_.fail("a component needs a \"type\" name");
            const TypeInfo* type = types::find(t->get<std::string>());
            // A type that is registered but is not a component, or cannot be created, is rejected
            // like an unknown name.
            if (!type || type->kind != TypeKind::component || !type->create) {
                PathScope st(ctx_, "type");
                ctx_.fail("unknown component type '" + t->get<std::string>() + "'");
            }
            std::unique_ptr<Component> c(static_cast<Component*>(type->create()));
            Component& comp = o.attach_unstarted(std::move(c));
            if (auto e = cj.find("enabled"); e != cj.end()) {
                if (!e->is_boolean()) {
                    PathScope se(ctx_, "enabled");
                    ctx_.fail("expected a boolean");
                }
                comp.set_enabled(e->get<bool>());  // no hooks before commit
            }
            // Only the position of the field block and its full path are kept, for example
            // "$.objects[2].components[0].fields", so that later errors still name the right
            // place.
            if (auto f = cj.find("fields"); f != cj.end()) pending_.push_back({&comp, &*f, ctx_.path() + ".fields"});
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        PathScope s(ctx_, "children");
        if (!it->is_array()) ctx_.fail("expected a list of children");
        // Children are built after this object's components, so the queue holds a parent's fields
        // ahead of its children's.
        for (std::size_t i = 0; i < it->size(); ++i) build((*it)[i], &o.transform(), "[" + std::to_string(i) + "]");
    }
    return o;
}

// Must run after every build call whose objects may be referenced, since ids are looked up among
// those registered so far. The queue is not emptied, so a second call would read the same fields
// again.
void ObjectBuilder::read_fields() {
    for (const Pending& p : pending_) {
        const TypeInfo* type = p.component->type_info();
        LoadContext& ctx = ctx_;
        // path() puts its own "$" in front, so keeping the stored one would give "$$.objects[2]".
        RawPath at(ctx, p.path.substr(1));  // the stored path starts with "$"
        detail::read_fields(*type, type->from_object(p.component), JsonView(p.fields), ctx);
    }
}

// The queue is cleared along with the roots because its entries point to components of the
// discarded objects.
void ObjectBuilder::discard_all() {
    for (SceneObject* r : roots_) world_.discard(*r);
    roots_.clear();
    pending_.clear();
}

}  // namespace eng
