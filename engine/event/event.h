#pragma once
/// `Event<Args...>`: a synchronous multicast event.
///  - listeners run in subscription order; the same listener added twice runs twice;
///  - raising with no listener does nothing;
///  - a listener added or removed during a raise does not change that raise (a removed one still
///    runs in it, an added one does not);
///  - an exception thrown by a listener propagates and skips the remaining listeners.
/// `StaticEvent` is the same, and its listeners are cleared by `static_registry::reset_all()`.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "engine/platform/block_pool.h"
#include "engine/platform/static_registry.h"

namespace eng {

/// Identifies one subscription, for `Event::remove`.
struct Connection {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Connection add(Handler handler) { return push(std::move(handler), nullptr, {}); }

    /// Subscribes a member function; `remove(obj, method)` removes it again.
    template <class T, class R, class... Params>
    Connection add(T* obj, R (T::*method)(Params...)) {
        // Called through the entry's own object and method bytes: no callable to keep (a member
        // pointer and an object are more than `std::function` holds without the heap).
        return push(Handler(), obj, key_of(method), &call_member<T, R, Params...>);
    }

    /// Removes the subscription (if still there).
    void remove(Connection c) {
        for (auto& e : entries_)
            if (e->id == c.id && !e->removed) return erase(*e);
    }

    /// Removes the last subscription of this member function on this object.
    template <class T, class R, class... Params>
    void remove(T* obj, R (T::*method)(Params...)) {
        const auto key = key_of(method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (!(*it)->removed && (*it)->object == obj && (*it)->key == key) return erase(**it);
    }

    void raise(Args... args) {
        if (entries_.empty()) return;
        const std::uint64_t stamp = ++stamp_;
        const std::size_t n = entries_.size();
        struct Depth {
            Event* e;
            ~Depth() {
                if (--e->depth_ == 0 && e->dirty_) e->compact();
            }
        } guard{this};
        ++depth_;
        for (std::size_t i = 0; i < n; ++i) {
            Entry& e = *entries_[i];
            if (e.removed && e.removed_stamp < stamp) continue;
            if (e.member != nullptr)
                e.member(e.object, e.key, args...);
            else
                e.handler(args...);
        }
    }

    bool has_listeners() const {
        for (auto& e : entries_)
            if (!e->removed) return true;
        return false;
    }
    std::size_t listener_count() const {
        std::size_t n = 0;
        for (auto& e : entries_) n += e->removed ? 0 : 1;
        return n;
    }
    void clear() {
        for (auto& e : entries_) {
            e->removed = true;
            e->removed_stamp = stamp_;
        }
        if (depth_ > 0) dirty_ = true;
        else compact();
    }

private:
    using Key = std::array<unsigned char, 16>;
    using MemberCall = void (*)(const void* object, const Key& method, Args... args);
    struct Entry {
        Handler handler;
        const void* object;
        Key key;
        std::uint64_t id;
        MemberCall member = nullptr;  // set for a member function subscription (then no handler)
        std::uint64_t removed_stamp = 0;
        bool removed = false;
    };

    template <class T, class R, class... Params>
    static void call_member(const void* object, const Key& key, Args... args) {
        R (T::*method)(Params...);
        std::memcpy(&method, key.data(), sizeof(method));
        (static_cast<T*>(const_cast<void*>(object))->*method)(args...);
    }

    template <class M>
    static Key key_of(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

    Connection push(Handler h, const void* obj, Key key, MemberCall member = nullptr) {
        const std::uint64_t id = next_id();
        // Entries come from the block pool: a subscriber made and dropped at a steady rate
        // (a spawned customer) stops reaching the heap for its entries.
        void* block = block_allocate(sizeof(Entry));
        EntryPtr entry;
        try {
            entry.reset(new (block) Entry{std::move(h), obj, key, id, member});
        } catch (...) {
            block_free(block, sizeof(Entry));
            throw;
        }
        entries_.push_back(std::move(entry));
        return {id};
    }
    void erase(Entry& e) {
        e.removed = true;
        e.removed_stamp = stamp_;
        if (depth_ > 0) {
            dirty_ = true;
        } else {
            compact();
        }
    }
    void compact() {
        std::erase_if(entries_, [](const EntryPtr& e) { return e->removed; });
        dirty_ = false;
    }
    static std::uint64_t next_id() {
        static std::uint64_t id = 0;
        return ++id;
    }

    struct EntryDelete {
        void operator()(Entry* e) const noexcept {
            e->~Entry();
            block_free(e, sizeof(Entry));
        }
    };
    using EntryPtr = std::unique_ptr<Entry, EntryDelete>;
    std::vector<EntryPtr> entries_;
    std::uint64_t stamp_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

/// A class-static event: cleared between tests.
template <class... Args>
class StaticEvent : public Event<Args...> {
public:
    StaticEvent() {
        static_registry::add([this] { this->clear(); });
    }
};

}  // namespace eng
