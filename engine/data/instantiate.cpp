/*
 * Deep-copies an object tree in two passes. The first creates the objects and unstarted components
 * and records which copy belongs to which original; the second copies field values, once every
 * possible target of an internal reference exists. The world commit comes last, so the copy's
 * hooks see finished fields and the final pose. The working lists come from a per-thread stack of
 * reusable sets, one for each level of nested instantiation.
 */
#include "engine/data/instantiate.h"

#include <memory>
#include <vector>

#include "engine/core/type_info.h"
#include "engine/core/world.h"
#include "engine/data/field_codec.h"
#include "engine/platform/log.h"

namespace eng {
namespace {

struct Pair {
    const Component* original;
    Component* copy;
};

// Copies one object, then recurses into its children, so `pairs` holds a parent's components ahead
// of its descendants'. Fields keep their freshly created values here, since a reference may point
// to an object further down the tree.
SceneObject& copy_tree(World& world, const SceneObject& original, Transform* parent, CopyContext& ctx,
                       std::vector<Pair>& pairs, bool root) {
    SceneObject& o = world.create_object_deferred(root ? original.name() + "(Clone)" : original.name(), parent,
                                                  original.active_self());
    ctx.add(&original, &o);
    o.set_tag(original.tag());
    o.set_layer(original.layer());
    const Transform& t = original.transform();
    o.transform().set_local_position(t.local_position());
    o.transform().set_local_rotation(t.local_rotation());
    o.transform().set_local_scale(t.local_scale());
    for (const auto& c : original.components()) {
        const TypeInfo* type = c->type_info();
        // A skipped component gets no entry in `ctx`, so remapping a reference to it yields the
        // original component.
        if (!type || !type->create) {
            log::error("[Instantiate] cannot copy a component of unregistered type on '" + original.name() + "'");
            continue;
        }
        std::unique_ptr<Component> copy(static_cast<Component*>(type->create()));
        Component& added = o.attach_unstarted(std::move(copy));
        added.set_enabled(c->enabled());
        ctx.add(c.get(), &added);
        pairs.push_back({c.get(), &added});
    }
    for (const Transform* child : t.children()) copy_tree(world, child->scene_object(), &o.transform(), ctx, pairs, false);
    return o;
}

/// The lists of one instantiation, kept between calls: customers and effects are copied in
/// steady frames. A copy's creation hooks may instantiate again, so there is one set per nesting
/// level.
struct Scratch {
    CopyContext ctx;
    std::vector<Pair> pairs;
    std::vector<SceneObject*> roots;
};

class ScratchLease {
public:
    ScratchLease() {
        // The sets are held by pointer, so growing the vector in a nested call leaves the outer
        // call's Scratch where it is.
        if (depth_ == sets_.size()) sets_.push_back(std::make_unique<Scratch>());
        scratch_ = sets_[depth_++].get();
        scratch_->ctx.clear();
        scratch_->pairs.clear();
        scratch_->roots.clear();
    }
    ~ScratchLease() { --depth_; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    Scratch& operator*() const { return *scratch_; }

private:
    Scratch* scratch_;
    static thread_local std::vector<std::unique_ptr<Scratch>> sets_;
    static thread_local std::size_t depth_;
};
thread_local std::vector<std::unique_ptr<Scratch>> ScratchLease::sets_;
thread_local std::size_t ScratchLease::depth_ = 0;

SceneObject& instantiate_impl(const SceneObject& original, Transform* parent, const glm::vec3* position,
                              const glm::quat* rotation) {
    World& world = World::current();
    ScratchLease lease;
    Scratch& s = *lease;
    SceneObject& root = copy_tree(world, original, parent, s.ctx, s.pairs, true);
    s.ctx.seal();
    // The world pose is set after the root hangs under its parent; without one, the local pose
    // copied from the original stands.
    if (position) root.transform().set_position(*position);
    if (rotation) root.transform().set_rotation(*rotation);
    for (const Pair& p : s.pairs) {
        const TypeInfo* type = p.original->type_info();
        detail::copy_fields(*type, type->from_object(p.copy), type->from_object(const_cast<Component*>(p.original)), s.ctx);
    }
    s.roots.push_back(&root);
    // Hooks that instantiate again in here take the next set, because the lease is still held and
    // `s.roots` must stay intact.
    world.commit(s.roots);
    return root;
}

}  // namespace

SceneObject& instantiate(const SceneObject& original, Transform* parent) {
    return instantiate_impl(original, parent, nullptr, nullptr);
}

SceneObject& instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent) {
    return instantiate_impl(original, parent, &position, &rotation);
}

// With components A, an unregistered one and B, the copy holds only A and B; looking up B counts
// just A, which gives index 1.
Component* detail_matching_component(const Component& original, SceneObject& copy) {
    const SceneObject& from = original.scene_object();
    // Same index among the components that were copied (registered types).
    std::size_t index = 0;
    for (const auto& c : from.components()) {
        if (c.get() == &original) break;
        if (c->type_info() && c->type_info()->create) ++index;
    }
    return index < copy.components().size() ? copy.components()[index].get() : nullptr;
}

}  // namespace eng
