/*
 * Owns the scene objects, scenes and systems, and decides when component hooks run. An object
 * enters through new_object and becomes live in commit; activation gathers its components into a
 * batch that runs on_create and on_enable and queues on_start. Once started, a component is filed
 * in the per-hook lists that step_frame walks. Destroying only marks and queues a target;
 * process_destroys runs the closing hooks, purges the lists and then frees memory, normally at the
 * end of a frame. Hooks may call back into the world at nearly any point, so flags are set before
 * a hook is called and lists are kept per nesting depth.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/type_info.h"
#include "engine/platform/log.h"
#include "engine/routine/routine.h"

namespace eng {
namespace {
// Set by the constructor once its check has passed and cleared last in the destructor, so at most
// one world is current.
World* g_current = nullptr;

// Components without a registered type sort as order 0.
int creation_order_of(const Component* c) {
    const TypeInfo* t = c->registered_type();
    return t ? t->creation_order : 0;
}
}  // namespace

// The check for an existing world comes before the global pointer and running clock are touched,
// so a refused second world leaves the first one's state alone. It still uses up a serial number.
World::World() {
    static std::uint64_t worlds = 0;
    serial_ = ++worlds;
    if (g_current) throw std::logic_error("a World already exists; destroy it before making another");
    g_current = this;
    time::set_running_clock(&clock_);
    routines_ = std::make_unique<RoutineScheduler>(clock_);
    // The survivors' scene is made first and is the one scene that apply_scene_load never drops.
    scenes_.push_back(std::make_unique<Scene>(Scene{"DontDestroyOnLoad", -1}));
    survivors_ = scenes_.back().get();
    begin_scene("Untitled", -1);
}

// Shutdown comes first because the closing hooks and stop_host still need the scheduler, the
// systems and a current world. Those are torn down only afterwards.
World::~World() {
    shutdown();
    routines_.reset();
    systems_ordered_.clear();
    systems_by_key_.clear();
    systems_.clear();
    time::set_running_clock(nullptr);
    g_current = nullptr;
}

World& World::current() {
    if (!g_current) throw std::logic_error("no World exists");
    return *g_current;
}

World* World::current_or_null() { return g_current; }

// ---- objects ---------------------------------------------------------------------------------

SceneObject& World::new_object(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this));
    SceneObject& o = *owned;
    o.set_name(std::move(name));
    o.creation_index_ = next_creation_index_++;
    o.scene_ = active_scene_;
    // Remembers the object's slot in owned_, so that it can be removed later without a search.
    o.owned_index_ = owned_.size();
    owned_.push_back(std::move(owned));
    // A child of a template becomes a template too. The local pose is kept, so the new object
    // starts at its parent's pose.
    if (parent) {
        o.is_template_ = parent->scene_object().is_template_;
        o.transform_.set_parent(parent, false);
    }
    // Templates are owned but stay out of objects_, which hides them from the find functions,
    // scene clearing and tracked lists.
    if (!o.is_template_) objects_.push_back(&o);
    return o;
}

// Commits at once, so the object is live before the caller attaches anything; components attached
// while it is active then get their hooks straight away through on_component_attached. Under a
// template parent nothing is committed.
SceneObject& World::create_object(std::string name, Transform* parent) {
    SceneObject& o = new_object(std::move(name), parent);
    if (o.is_template_) return o;
    commit({&o});
    return o;
}

// Leaves out the commit so that a whole tree can be built before any hook sees it. The active flag
// is written directly, which triggers no activation; the hooks run once the root is passed to
// commit.
SceneObject& World::create_object_deferred(std::string name, Transform* parent, bool active) {
    SceneObject& o = new_object(std::move(name), parent);
    o.active_self_ = active;
    return o;
}

SceneObject& World::create_template_object(std::string name, Transform* parent) {
    SceneObject& o = new_object(std::move(name), parent);
    // Without a template parent, new_object has listed this as an ordinary object, so it has to be
    // taken out again.
    if (!o.is_template_) {
        o.is_template_ = true;
        objects_.erase(std::find(objects_.begin(), objects_.end(), &o));
    }
    o.scene_ = nullptr;
    return o;
}

// Frees a subtree immediately and without running any hook. It does not touch the run lists,
// pending starts or routines, so it only suits objects whose components were never activated.
void World::discard(SceneObject& object) {
    std::vector<SceneObject*> sub;
    std::vector<Transform*> stack{&object.transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        sub.push_back(&t->scene_object());
        for (Transform* c : t->children()) stack.push_back(c);
    }
    if (Transform* p = object.transform_.parent()) {
        auto& siblings = p->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object.transform_));
        object.transform_.parent_ = nullptr;
    }
    for (SceneObject* o : sub) {
        o->dying_ = true;
        for (auto& c : o->components_) c->dying_ = true;
    }
    std::erase_if(objects_, [](SceneObject* o) { return o->dying_; });
    for (SceneObject* o : sub) {
        // Swap-remove: with five objects and i = 1, the object in slot 4 moves to slot 1, has its
        // index set to 1, and the tail is popped. The index is read afresh for each object because
        // an earlier removal may have moved it.
        const std::size_t i = o->owned_index_;
        if (i != owned_.size() - 1) {
            std::swap(owned_[i], owned_.back());
            owned_[i]->owned_index_ = i;
        }
        owned_.pop_back();
    }
}

// Hands out the lists for the current nesting depth. A commit at depth 0 uses entry 0; if one of
// its hooks switches an object on, that call uses entry 1 and leaves the outer lists intact.
// Entries are held by pointer, so growing the outer vector does not move those in use. The caller
// must raise the depth with ActivityLevel before running hooks.
World::ActivityScratch& World::enter_activity() {
    if (activity_depth_ == activity_scratch_.size()) activity_scratch_.push_back(std::make_unique<ActivityScratch>());
    ActivityScratch& scratch = *activity_scratch_[activity_depth_];
    scratch.activated.clear();
    scratch.deactivated.clear();
    scratch.walk.clear();
    return scratch;
}

namespace {
// Holds the depth raised for a scope and lowers it again even when a hook throws.
struct ActivityLevel {
    std::size_t& depth;
    explicit ActivityLevel(std::size_t& d) : depth(d) { ++depth; }
    ~ActivityLevel() { --depth; }
    ActivityLevel(const ActivityLevel&) = delete;
    ActivityLevel& operator=(const ActivityLevel&) = delete;
};
}  // namespace

void World::commit(const std::vector<SceneObject*>& roots) {
    // Kept lists: customers and effects are copied in steady frames.
    ActivityScratch& scratch = enter_activity();
    ActivityLevel level(activity_depth_);
    std::vector<SceneObject*>& activated = scratch.activated;
    std::vector<SceneObject*>& deactivated = scratch.deactivated;
    for (SceneObject* root : roots) {
        std::vector<Transform*>& stack = scratch.walk;
        stack.clear();
        stack.push_back(&root->transform_);
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            // Set before any hook runs, so components that a hook attaches within this tree are
            // treated as belonging to a live object.
            t->scene_object().live_ = !t->scene_object().is_template_;
            for (Transform* c : t->children()) stack.push_back(c);
        }
        root->refresh_active_in_hierarchy(activated, deactivated);
    }
    // Activating after all roots have been walked puts them into one batch, so creation order
    // holds across the roots and not just within each.
    activate(activated, scratch.batch);
}

void World::on_active_changed(SceneObject& object) {
    ActivityScratch& scratch = enter_activity();
    ActivityLevel level(activity_depth_);
    object.refresh_active_in_hierarchy(scratch.activated, scratch.deactivated);
    deactivate(scratch.deactivated);
    activate(scratch.activated, scratch.batch);
}

void World::activate(const std::vector<SceneObject*>& activated) {
    std::vector<Component*> batch;
    activate(activated, batch);
}

// Collects components in object order, then attachment order; this is the order that ties keep in
// the later sort. An empty list returns before the activation counter moves.
void World::activate(const std::vector<SceneObject*>& activated, std::vector<Component*>& batch) {
    batch.clear();
    if (activated.empty()) return;
    ++activations_;
    for (SceneObject* o : activated)
        for (auto& c : o->components_)
            if (!c->pending_destroy_) batch.push_back(c.get());
    run_creation_batch(batch);
}

void World::deactivate(const std::vector<SceneObject*>& deactivated) {
    // Walks by index because on_disable may attach components and grow the vector. The flag is
    // cleared before the hook, so switching off again from inside it does not call it twice.
    for (SceneObject* o : deactivated) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->enable_called_) {
                set_enable_called(*c, false);
                c->on_disable();
            }
        }
    }
    // A second pass, after the on_disable hooks, so routines started by those hooks are stopped as
    // well.
    for (SceneObject* o : deactivated)
        for (auto& c : o->components_) routines_->stop_host(*c);
}

void World::run_creation_batch(std::vector<Component*>& batch) {
    // Components already created count as 0 whatever their type says, since only their on_enable
    // is left to run. A new one of order -10, a created one of type order 50 and a new one of
    // order 5 therefore run in that sequence.
    const auto before = [](const Component* a, const Component* b) {
        const int oa = a->created_ ? 0 : creation_order_of(a);
        const int ob = b->created_ ? 0 : creation_order_of(b);
        return oa < ob;
    };
    // A batch already in order (an object switched on again) needs no sort, nor its buffer.
    if (!std::is_sorted(batch.begin(), batch.end(), before)) {
        if (batch.size() <= 64) {
            // A copied character or effect: a stable insertion sort, which needs no buffer.
            for (std::size_t i = 1; i < batch.size(); ++i) {
                Component* c = batch[i];
                std::size_t j = i;
                // Shifts only past strictly later components, so equal orders keep their places.
                // For orders 0, 5, -1 the last step moves 5 and 0 right and puts -1 in front.
                for (; j > 0 && before(c, batch[j - 1]); --j) batch[j] = batch[j - 1];
                batch[j] = c;
            }
        } else {
            std::stable_sort(batch.begin(), batch.end(), before);
        }
    }
    for (Component* c : batch) {
        // Checked again for each component because an earlier hook in the batch may have switched
        // its object off or destroyed it. A skipped component keeps created_ false, so a later
        // batch can still create it.
        if (!c->object_->active_in_hierarchy_ || c->pending_destroy_) continue;
        if (!c->created_) {
            // Set before the hook so that a nested activation cannot create the component a second
            // time.
            c->created_ = true;
            c->on_create();
        }
        // on_create may have disabled the component, switched its object off, or toggled enabled_
        // so that on_component_enabled_changed has already called on_enable; each case is caught
        // here.
        if (c->enabled_ && c->object_->active_in_hierarchy_ && !c->enable_called_ && !c->pending_destroy_) {
            set_enable_called(*c, true);
            c->on_enable();
        }
        // Queued even when disabled; run_pending_starts holds it until it is enabled.
        // start_pending_ prevents a second entry when the object is switched off and on before its
        // start.
        if (!c->started_ && !c->start_pending_) {
            c->start_pending_ = true;
            pending_start_.push_back(c);
        }
    }
}

// Does nothing on an object that is not live or not active; commit or a later activation picks the
// component up. Otherwise it runs as a batch of one, with its own list because this may happen
// inside another batch.
void World::on_component_attached(Component& c) {
    if (!c.object_->live_ || !c.object_->active_in_hierarchy_) return;
    ++activations_;
    std::vector<Component*> batch{&c};
    run_creation_batch(batch);
}

void World::on_component_enabled_changed(Component& c) {
    if (c.enabled_) {
        // Before creation the change is only recorded in enabled_, and run_creation_batch acts on
        // it later.
        if (c.created_ && c.object_->active_in_hierarchy_ && !c.enable_called_ && !c.pending_destroy_) {
            set_enable_called(c, true);
            c.on_enable();
        }
    } else if (c.enable_called_) {
        set_enable_called(c, false);
        c.on_disable();
    }
}

void World::run_pending_starts() {
    // The length is fixed up front and waiting entries are packed to the front. With A, B, C
    // queued, B disabled, and A's on_start queuing D, n is 3 and B moves to slot 0; slots 1 and 2
    // are erased, leaving B, D.
    const std::size_t n = pending_start_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = pending_start_[i];
        if (c->dying_ || c->started_) continue;
        if (!c->enable_called_ || c->is_pending_destroy()) {
            pending_start_[kept++] = c;  // waits until enabled
            continue;
        }
        c->start_pending_ = false;
        c->started_ = true;
        c->on_start();
        hook_started(*c);
    }
    // Components queued while starting wait for the next frame, behind the ones kept.
    pending_start_.erase(pending_start_.begin() + static_cast<std::ptrdiff_t>(kept),
                         pending_start_.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::hook_started(Component& c) {
    const TypeInfo* t = c.registered_type();
    // Without hook flags to go by, the component goes on all the lists. Components are filed here
    // only after on_start, so no per-frame hook precedes it, and they stay listed while disabled;
    // callers test enable_called_ instead.
    const bool all = t == nullptr || t->kind != TypeKind::component;
    if (all || t->hooks.frame) frame_list_.push_back(&c);
    if (all || t->hooks.late_frame) late_list_.push_back(&c);
    if (all || t->hooks.physics_step) physics_list_.push_back(&c);
    if (all || t->hooks.application_pause) pause_list_.push_back(&c);
}

// ---- destruction -----------------------------------------------------------------------------

void World::destroy(SceneObject& object, float delay) {
    if (object.is_template_) {
        log::error("[World] a template cannot be destroyed: " + object.name());
        return;
    }
    // The due time is on the world's clock: a delay of 2.5 requested at 10.0 falls due at 12.5.
    // Nothing is marked pending until then, and the reference allows for a target that is gone by
    // that time.
    if (delay > 0.0f) {
        timed_destroys_.push_back({clock_.time_precise() + delay, Ref<Object>(&object)});
        return;
    }
    // Marking the whole subtree means that a later request for one of its descendants returns here
    // and adds no second entry.
    if (object.pending_destroy_) return;
    std::vector<Transform*> stack{&object.transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->scene_object().pending_destroy_ = true;
        for (Transform* c : t->children()) stack.push_back(c);
    }
    destroy_queue_.push_back(Ref<Object>(&object));
}

void World::destroy(Component& component) {
    if (component.pending_destroy_) return;
    component.pending_destroy_ = true;
    destroy_queue_.push_back(Ref<Object>(&component));
}

void World::destroy_now(SceneObject& root, std::vector<SceneObject*>& dying) {
    // Kept lists (customers leave in steady frames); a hook below that destroys at once again gets
    // lists of its own.
    std::vector<SceneObject*> own_sub;
    std::vector<Transform*> own_stack;
    const bool outer = !destroy_scratch_.in_destroy_now;
    std::vector<SceneObject*>& sub = outer ? destroy_scratch_.sub : own_sub;
    std::vector<Transform*>& stack = outer ? destroy_scratch_.walk : own_stack;
    // Only the outermost call clears the flag; an inner one must leave it set because the outer
    // lists are still in use.
    struct Nesting {
        bool& flag;
        bool outer;
        ~Nesting() {
            if (outer) flag = false;
        }
    } nesting{destroy_scratch_.in_destroy_now, outer};
    destroy_scratch_.in_destroy_now = true;
    sub.clear();
    stack.clear();
    stack.push_back(&root.transform_);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        sub.push_back(&t->scene_object());
        // Children are pushed in reverse so they pop in sibling order, parents first: a root with
        // children A and B, where A has child A1, gives root, A, A1, B.
        const auto& ch = t->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    // Marked before any hook runs, so other queue entries for this subtree, or for its components,
    // are skipped by process_destroys.
    for (SceneObject* o : sub) o->pending_destroy_ = o->dying_ = true;
    // on_disable runs across the whole subtree before the first on_destroy, so no on_destroy in it
    // meets a sibling that is still enabled from before.
    for (SceneObject* o : sub)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->enable_called_) {
                set_enable_called(*c, false);
                c->on_disable();
            }
        }
    for (SceneObject* o : sub)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            routines_->stop_host(*c);
            // A component that never ran on_create gets no on_destroy either.
            if (c->created_ && !c->destroy_called_) {
                c->destroy_called_ = true;
                c->on_destroy();
            }
            c->dying_ = true;
        }
    for (SceneObject* o : sub) o->active_in_hierarchy_ = false;
    // A surviving parent must drop its pointer before the root is freed. The links inside the
    // subtree stay, as it is freed together.
    if (Transform* p = root.transform_.parent(); p && !p->scene_object().dying_) {
        auto& siblings = p->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &root.transform_));
        root.transform_.parent_ = nullptr;
    }
    // Memory is not released here; process_destroys does that after clearing the run lists.
    dying.insert(dying.end(), sub.begin(), sub.end());
}

// Runs the same closing sequence as destroy_now for a single component, and likewise leaves the
// freeing to process_destroys.
void World::destroy_component_now(Component& c) {
    if (c.enable_called_) {
        set_enable_called(c, false);
        c.on_disable();
    }
    routines_->stop_host(c);
    if (c.created_ && !c.destroy_called_) {
        c.destroy_called_ = true;
        c.on_destroy();
    }
    c.dying_ = true;
}

void World::process_destroys() {
    // Hooks that destroy more only add to the queue, which the loop below drains.
    if (processing_destroys_) return;
    processing_destroys_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{processing_destroys_};
    if (!timed_destroys_.empty()) {
        const double now = clock_.time_precise();
        std::vector<Ref<Object>>& due = destroy_scratch_.due;
        due.clear();
        timed_destroys_.erase(std::remove_if(timed_destroys_.begin(), timed_destroys_.end(),
                                             [&](const TimedDestroy& t) {
                                                 if (t.due > now) return false;
                                                 due.push_back(t.target);
                                                 return true;
                                             }),
                              timed_destroys_.end());
        for (auto& r : due) {
            // Due targets join the ordinary queue and are therefore destroyed in this same call.
            if (auto* o = dynamic_cast<SceneObject*>(r.get())) destroy(*o);
            else if (auto* c = dynamic_cast<Component*>(r.get())) destroy(*c);
        }
        due.clear();
    }
    if (destroy_queue_.empty()) return;

    // Kept buffers: destroying allocates nothing once they have grown.
    std::vector<SceneObject*>& dying = destroy_scratch_.dying;
    std::vector<Component*>& dying_components = destroy_scratch_.dying_components;
    std::vector<Ref<Object>>& batch = destroy_scratch_.batch;
    dying.clear();
    dying_components.clear();
    while (!destroy_queue_.empty()) {
        batch.clear();
        // Swapping leaves hooks free to append to destroy_queue_ while this batch is walked; the
        // outer loop repeats until a round adds nothing.
        batch.swap(destroy_queue_);
        for (auto& r : batch) {
            Object* target = r.get();
            if (!target) continue;
            if (auto* so = dynamic_cast<SceneObject*>(target)) {
                if (!so->dying_) destroy_now(*so, dying);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                // A component whose object is dying has already had its hooks run by destroy_now.
                if (!c->dying_ && !c->object_->dying_) {
                    destroy_component_now(*c);
                    dying_components.push_back(c);
                }
            }
        }
    }
    batch.clear();

    auto dead = [](Component* c) { return c->dying_; };
    // Raw pointers have to leave these lists before anything is freed below. Tracked lists need no
    // such pass, since set_enable_called has already removed the components.
    for (auto* list : {&frame_list_, &late_list_, &physics_list_, &pause_list_, &pending_start_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](SceneObject* o) { return o->dying_; }),
                   objects_.end());
    for (Component* c : dying_components) {
        // If the component was queued first and its object later in the same drain, the component
        // is freed along with the object.
        if (c->object_->dying_) continue;
        auto& list = c->object_->components_;
        list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }));
    }
    for (SceneObject* o : dying) {
        const std::size_t i = o->owned_index_;
        if (i != owned_.size() - 1) {
            std::swap(owned_[i], owned_.back());
            owned_[i]->owned_index_ = i;
        }
        owned_.pop_back();
    }
}

// ---- scenes ----------------------------------------------------------------------------------

Scene& World::begin_scene(std::string name, int build_index) {
    // Scenes are held by pointer, so the scene_ pointers kept in objects stay valid as this vector
    // grows. New objects join the scene made active here.
    scenes_.push_back(std::make_unique<Scene>(Scene{std::move(name), build_index}));
    active_scene_ = scenes_.back().get();
    return *active_scene_;
}

// Takes effect at the start of the next step_frame; a second request before then replaces the
// first.
void World::request_scene_load(SceneRequest request) { pending_load_ = std::make_unique<SceneRequest>(std::move(request)); }

void World::keep_across_loads(SceneObject& object) {
    // The whole tree moves, starting from its root, because destroy_scene_objects judges a tree by
    // its root's scene alone.
    Transform& root = object.transform_.root();
    std::vector<Transform*> stack{&root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->scene_object().scene_ = survivors_;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

void World::destroy_scene_objects(bool include_survivors) {
    // Only roots are passed on, as destroy marks their descendants itself.
    const std::vector<SceneObject*> snapshot = objects_;
    for (SceneObject* o : snapshot)
        if (!o->transform_.parent() && (include_survivors || o->scene_ != survivors_)) destroy(*o);
    process_destroys();
}

void World::apply_scene_load() {
    if (!pending_load_) return;
    // Copied and cleared first, so a request made by a hook or the loader during this load
    // survives as the next one.
    const SceneRequest request = *pending_load_;
    pending_load_.reset();
    const std::string previous = active_scene_->name;
    destroy_scene_objects(false);
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() != survivors_; });
    // Left null so that the check below can tell whether the loader began a scene of its own; if
    // not, an empty one is made from the request.
    active_scene_ = nullptr;
    if (scene_loader_) {
        scene_loader_(*this, request);
    } else {
        log::error("[World] no scene loader is set; cannot load scene '" + request.name + "'");
    }
    if (!active_scene_) begin_scene(request.name, request.build_index);
    for (auto& f : on_active_scene_changed) f(previous, active_scene_->name);
}

SceneObject* World::find_with_tag(std::string_view tag) const {
    // Inactive objects are passed over. With several matches the earliest created wins, since
    // objects_ is appended to on creation and removals keep its order.
    for (SceneObject* o : objects_)
        if (o->active_in_hierarchy_ && o->tag_ == tag) return o;
    return nullptr;
}

SceneObject* World::find_by_name(std::string_view name) const {
    for (SceneObject* o : objects_)
        if (o->active_in_hierarchy_ && o->name() == name) return o;
    return nullptr;
}

// ---- running ---------------------------------------------------------------------------------

void World::set_enable_called(Component& c, bool on) {
    // Changes to the flag go through here to keep the tracked lists in step with it. Callers do
    // this before the hook, so a lookup from inside the hook already sees the new state.
    c.enable_called_ = on;
    if (tracked_lists_.empty()) return;
    const detail::ListOrder order{c.object_->creation_index_, c.creation_index_};
    for (detail::EnabledList* list : tracked_lists_) {
        if (on) list->add(c, order);
        else list->remove(c, order);
    }
}

// Fills the list with components already enabled, then registers it for later changes. Only the
// pointer is kept, so the list must remain valid until shutdown has cleared it.
void World::track(detail::EnabledList& list) {
    for (SceneObject* o : objects_)
        if (o && o->active_in_hierarchy_)
            for (auto& c : o->components_)
                if (c->enable_called_) list.add(*c, {o->creation_index_, c->creation_index_});
    tracked_lists_.push_back(&list);
}

void World::add_system(std::unique_ptr<System> s) {
    systems_ordered_.push_back(s.get());
    systems_.push_back(std::move(s));
    // The stable sort keeps systems of equal order in the sequence they were added: orders 10, 0,
    // 10 run as 0, first 10, second 10.
    std::stable_sort(systems_ordered_.begin(), systems_ordered_.end(),
                     [](System* a, System* b) { return a->order() < b->order(); });
}

void World::step_frame(double real_dt) {
    apply_scene_load();
    clock_.advance(real_dt);
    // Starting ahead of the physics loop lets a component take part in physics and frame hooks in
    // the very frame it starts.
    run_pending_starts();

    // Runs zero or more times per frame, as the clock decides. Within a step, components go first,
    // then systems, then routines waiting on physics.
    while (clock_.begin_physics_step()) {
        const float dt = clock_.fixed_delta_time();
        for (std::size_t i = 0; i < physics_list_.size(); ++i)
            if (Component* c = physics_list_[i]; c->enable_called_) c->on_physics_step();
        for (std::size_t i = 0; i < systems_ordered_.size(); ++i) systems_ordered_[i]->physics_step(dt);
        routines_->resume(RoutineScheduler::Phase::physics_step, clock_);
        clock_.end_physics_step();
    }

    for (std::size_t i = 0; i < systems_ordered_.size(); ++i) systems_ordered_[i]->input();
    for (std::size_t i = 0; i < frame_list_.size(); ++i)
        if (Component* c = frame_list_[i]; c->enable_called_) c->on_frame();
    routines_->resume(RoutineScheduler::Phase::frame, clock_);
    for (std::size_t i = 0; i < systems_ordered_.size(); ++i) systems_ordered_[i]->library_update(clock_.delta_time());
    for (std::size_t i = 0; i < late_list_.size(); ++i)
        if (Component* c = late_list_[i]; c->enable_called_) c->on_late_frame();
    for (std::size_t i = 0; i < systems_ordered_.size(); ++i) systems_ordered_[i]->render();
    routines_->resume(RoutineScheduler::Phase::end_of_frame, clock_);
    // Destruction waits until rendering and routines are done, so pointers in the run lists stay
    // valid all frame. An object destroyed in on_frame still gets its on_late_frame.
    process_destroys();
}

void World::set_application_paused(bool paused) {
    for (std::size_t i = 0; i < pause_list_.size(); ++i)
        if (Component* c = pause_list_[i]; c->enable_called_) c->on_application_pause(paused);
}

void World::shutdown() {
    // The destructor calls this too, so an earlier explicit shutdown makes the second call do
    // nothing.
    if (shut_down_) return;
    shut_down_ = true;
    // Destruction hooks may create objects; a few passes catch those too.
    for (int pass = 0; pass < 8 && !objects_.empty(); ++pass) destroy_scene_objects(true);
    // Callbacks run after the object passes but before owned_ is emptied, so templates still exist
    // at this point.
    for (auto& f : on_shutdown) f();
    on_shutdown.clear();
    frame_list_.clear();
    late_list_.clear();
    physics_list_.clear();
    pause_list_.clear();
    pending_start_.clear();
    objects_.clear();
    // Frees the templates, and any objects left after the eighth pass, without running their
    // hooks.
    owned_.clear();
    for (detail::EnabledList* list : tracked_lists_) list->clear();
}

}  // namespace eng
