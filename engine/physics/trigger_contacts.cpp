#include "engine/physics/trigger_contacts.h"

#include <algorithm>

namespace eng::physics {
namespace {

ContactEvent make_event(ContactPhase phase, const ColliderSlot& trigger, std::uint32_t trigger_slot,
                        const ColliderSlot& other, std::uint32_t other_slot) {
    return {phase,
            {trigger_slot, trigger.generation},
            {other_slot, other.generation},
            trigger.user_data,
            other.user_data};
}

ContactEvent make_event(ContactPhase phase, const ColliderSlot& trigger, std::uint32_t trigger_slot,
                        const ContactEntry& e) {
    return {phase,
            {trigger_slot, trigger.generation},
            {e.other, e.other_generation},
            trigger.user_data,
            e.other_user_data};
}

// Notes that `other` overlaps `trigger` in this step.
void record(WorldState& ws, ColliderSlot& trigger, const ColliderSlot& other, std::uint32_t other_slot) {
    auto& list = trigger.contacts;
    const std::uint32_t epoch = ws.flags[other_slot].epoch;
    // Lists are short: a forward scan beats a binary search until they are not.
    auto it = list.begin();
    if (list.size() > 16) {
        it = std::lower_bound(list.begin(), list.end(), other.seq,
                              [](const ContactEntry& e, std::uint64_t seq) { return e.other_seq < seq; });
    } else {
        while (it != list.end() && it->other_seq < other.seq)
            ++it;
    }
    if (it != list.end() && it->other_seq == other.seq) {
        if (it->other_epoch != epoch) {
            // The old contact ended silently (the other was disabled meanwhile); this is a new one.
            it->other_epoch = epoch;
            it->fresh = true;
        }
        it->seen = ws.step_stamp;
        it->other_user_data = other.user_data;
        return;
    }
    list.insert(it, ContactEntry{other.seq, other.user_data, other_slot, other.generation, epoch,
                                 ws.step_stamp, true});
}

void clear_dirty(WorldState& ws) {
    for (const std::uint32_t slot : ws.dirty)
        ws.flags[slot].dirty = false;
    ws.dirty.clear();
}

// Whether a pair of two changed colliders, one in grid `a` and one in grid `b` (a != b), is found
// by the one in `b`: the larger grid's members look.
bool found_from(const WorldState& ws, int a, int b) {
    const std::size_t na = ws.grids[static_cast<std::size_t>(a)].members.size();
    const std::size_t nb = ws.grids[static_cast<std::size_t>(b)].members.size();
    return na != nb ? nb > na : b > a;
}

// A grid whose members are at least this many times as many as the asking grid's is not rebuilt
// for the asking grid's changed members: its own members ask the small grid instead.
constexpr std::size_t pull_ratio = 8;

void count_dirty_members(WorldState& ws, int sign) {
    for (const std::uint32_t slot : ws.dirty) {
        const ColliderSlot& c = ws.colliders[slot];
        if (c.alive && c.enabled && c.grid >= 0)
            ws.grids[static_cast<std::size_t>(c.grid)].dirty_members += static_cast<std::uint32_t>(sign);
    }
}

// Tests the pair of a changed collider and another one found by a grid query, and records it on
// the trigger side(s).
void test_pair(WorldState& ws, std::uint32_t slot, ColliderSlot& c, std::uint32_t other_slot) {
    ColliderSlot& o = ws.colliders[other_slot];
    if (c.body != no_slot && c.body == o.body) return;
    if (!colliders_overlap(c, o)) return;
    if (c.is_trigger) record(ws, c, o, other_slot);
    if (o.is_trigger) record(ws, o, c, slot);
}

}  // namespace

void update_contacts(WorldState& ws) {
    if (ws.def.broadphase == Broadphase::grid)
        update_contacts_grid(ws);
    else
        update_contacts_all_pairs(ws);
    clear_dirty(ws);
}

void update_contacts_grid(WorldState& ws) {
    // 1. Find the pairs that involve a changed collider. Only the grids of layers the changed
    //    collider collides with are asked, and solids ask only for triggers. A pair of two changed
    //    colliders is found from both sides, so it is handled by one: within a grid by the one in
    //    the lower slot, across grids by the one in the grid that `found_from` names.
    //    A stale grid much larger than the asking collider's (every sheep's awareness volume, asked
    //    by one herder) is not rebuilt: the asking grid is "pulled" instead, its changed members
    //    found by the large grid's unchanged members asking the small grid (its changed members ask
    //    it anyway).
    count_dirty_members(ws, 1);
    ws.pulls.clear();
    for (std::size_t i = 0; i < ws.dirty.size(); ++i) {
        const std::uint32_t slot = ws.dirty[i];
        ColliderSlot& c = ws.colliders[slot];
        if (!c.alive || !c.enabled) continue;
        bool others_handle = false;  // dirty members of the grid being asked handle their pairs
        auto pair = [&](std::uint32_t other_slot) {
            if (other_slot == slot) return;
            if (ws.flags[other_slot].dirty &&
                (others_handle || (ws.colliders[other_slot].grid == c.grid && other_slot < slot)))
                return;
            test_pair(ws, slot, c, other_slot);
        };
        const LayerMask mask = ws.layers.collision_mask(c.layer);
        const std::size_t own_members = ws.grids[static_cast<std::size_t>(c.grid)].members.size();
        for (int kind = c.is_trigger ? 0 : 2; kind < grid_kinds; ++kind) {
            for (LayerMask layers = mask & ws.occupied[static_cast<std::size_t>(kind)]; layers != 0;
                 layers &= layers - 1) {
                const int index = grid_index(std::countr_zero(layers), kind);
                const WorldState::Grid& grid = ws.grids[static_cast<std::size_t>(index)];
                others_handle = index != c.grid && found_from(ws, c.grid, index);
                if (others_handle) {
                    if (grid.dirty_members == grid.members.size()) continue;  // they all look themselves
                    // Once pulled, every changed member of the small grid leaves the large one alone.
                    const std::pair<int, int> pull(c.grid, index);
                    if (std::find(ws.pulls.begin(), ws.pulls.end(), pull) != ws.pulls.end()) continue;
                    if (grid.stale && grid.members.size() >= pull_ratio * own_members) {
                        ws.pulls.push_back(pull);
                        continue;
                    }
                }
                ready_grid(ws, index).query(ws.bounds[slot], pair);
            }
        }
    }
    // The large grids' unchanged members ask the pulled grids for their changed members.
    for (const auto& [small, large] : ws.pulls) {
        const CellGrid& cells = ready_grid(ws, small);
        for (const std::uint32_t slot : ws.grids[static_cast<std::size_t>(large)].members) {
            if (ws.flags[slot].dirty) continue;
            ColliderSlot& c = ws.colliders[slot];
            cells.query(ws.bounds[slot], [&](std::uint32_t other_slot) {
                if (ws.flags[other_slot].dirty) test_pair(ws, slot, c, other_slot);
            });
        }
    }
    count_dirty_members(ws, -1);

    // 2. Walk the triggers in creation order: drop contacts that ended silently, raise exits for
    //    changed pairs not found again, enters for new ones.
    ws.events.clear();
    ws.enters.clear();
    // A step raises at most the exits of the last step's contacts and the enters and stays of this
    // step's: once the lists could not take twice the last count, they get room for four times it,
    // so that they do not grow again in a steady frame whenever the count reaches a new peak.
    if (const std::size_t room = 2 * ws.contact_count + 64; ws.events.capacity() < room) {
        ws.events.reserve(2 * room);
        ws.enters.reserve(2 * room);
    }
    std::size_t kept_triggers = 0;
    std::size_t pairs = 0;
    std::size_t stays = 0;
    for (const auto& [seq, slot] : ws.trigger_order) {
        ColliderSlot& t = ws.colliders[slot];
        if (!t.alive || t.seq != seq || !t.is_trigger) {
            if (t.seq == seq) t.in_trigger_order = false;
            continue;
        }
        ws.trigger_order[kept_triggers++] = {seq, slot};
        if (t.contacts.empty()) continue;
        const bool trigger_dirty = ws.flags[slot].dirty;
        std::size_t kept = 0;
        for (ContactEntry& e : t.contacts) {
            const SlotFlags& o = ws.flags[e.other];
            if (o.epoch != e.other_epoch) continue;  // destroyed or disabled: ends without an exit
            if ((trigger_dirty || o.dirty) && e.seen != ws.step_stamp) {
                ws.events.push_back(make_event(ContactPhase::exit, t, slot, e));
                continue;
            }
            if (e.fresh) {
                e.fresh = false;
                ws.enters.push_back(make_event(ContactPhase::enter, t, slot, e));
            }
            if (t.stays || ws.colliders[e.other].stays) ++stays;
            t.contacts[kept++] = e;
        }
        t.contacts.resize(kept);
        pairs += kept;
    }
    ws.trigger_order.resize(kept_triggers);
    ws.events.insert(ws.events.end(), ws.enters.begin(), ws.enters.end());

    // 3. A stay for every pair that overlaps now and whose trigger or other collider wants them.
    if (stays > 0) {
        for (const auto& [seq, slot] : ws.trigger_order) {
            const ColliderSlot& t = ws.colliders[slot];
            for (const ContactEntry& e : t.contacts)
                if (t.stays || ws.colliders[e.other].stays)
                    ws.events.push_back(make_event(ContactPhase::stay, t, slot, e));
        }
    }
    ws.contact_count = pairs;
}

void update_contacts_all_pairs(WorldState& ws) {
    auto& next = ws.next_pairs;
    next.clear();
    for (std::uint32_t ti = 0; ti < ws.colliders.size(); ++ti) {
        const ColliderSlot& t = ws.colliders[ti];
        if (!t.alive || !t.enabled || !t.is_trigger) continue;
        for (std::uint32_t oi = 0; oi < ws.colliders.size(); ++oi) {
            const ColliderSlot& o = ws.colliders[oi];
            if (oi == ti || !o.alive || !o.enabled) continue;
            // A pair of triggers is tested once and recorded both ways.
            if (o.is_trigger && oi < ti) continue;
            if (!may_touch(ws, t, o) || !overlaps(ws.bounds[ti], ws.bounds[oi]) || !colliders_overlap(t, o))
                continue;
            const std::uint32_t te = ws.flags[ti].epoch;
            const std::uint32_t oe = ws.flags[oi].epoch;
            next.push_back({t.seq, o.seq, ti, oi, te, oe});
            if (o.is_trigger) next.push_back({o.seq, t.seq, oi, ti, oe, te});
        }
    }
    auto less = [](const PairRecord& a, const PairRecord& b) {
        return a.trigger_seq != b.trigger_seq ? a.trigger_seq < b.trigger_seq : a.other_seq < b.other_seq;
    };
    std::sort(next.begin(), next.end(), less);

    auto still_valid = [&](const PairRecord& p) {
        const ColliderSlot& t = ws.colliders[p.trigger];
        const ColliderSlot& o = ws.colliders[p.other];
        return t.alive && o.alive && ws.flags[p.trigger].epoch == p.trigger_epoch &&
               ws.flags[p.other].epoch == p.other_epoch;
    };
    auto event = [&](ContactPhase phase, const PairRecord& p) {
        return make_event(phase, ws.colliders[p.trigger], p.trigger, ws.colliders[p.other], p.other);
    };

    ws.events.clear();
    ws.enters.clear();
    const auto& previous = ws.pairs;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < previous.size() || j < next.size()) {
        const bool take_previous = j == next.size() || (i < previous.size() && less(previous[i], next[j]));
        const bool take_next = i == previous.size() || (j < next.size() && less(next[j], previous[i]));
        if (take_previous) {
            if (still_valid(previous[i])) ws.events.push_back(event(ContactPhase::exit, previous[i]));
            ++i;
        } else if (take_next) {
            ws.enters.push_back(event(ContactPhase::enter, next[j]));
            ++j;
        } else {
            // The same two colliders: a continuing contact unless one of them was reset meanwhile.
            if (previous[i].trigger_epoch != next[j].trigger_epoch ||
                previous[i].other_epoch != next[j].other_epoch)
                ws.enters.push_back(event(ContactPhase::enter, next[j]));
            ++i;
            ++j;
        }
    }
    ws.events.insert(ws.events.end(), ws.enters.begin(), ws.enters.end());
    for (const PairRecord& p : next)
        if (ws.colliders[p.trigger].stays || ws.colliders[p.other].stays)
            ws.events.push_back(event(ContactPhase::stay, p));
    ws.contact_count = next.size();
    std::swap(ws.pairs, ws.next_pairs);
}

}  // namespace eng::physics
