/*
 * Stores a callable of any suitable type in a fixed buffer, next to a pointer to a static table of
 * operations picked for that type at construction. The table pointer carries the state: null means
 * empty, otherwise its functions know whether the buffer holds the callable itself or a pointer to
 * a heap copy. Calls, copies, moves and destruction go through that table. Copying clones the
 * callable, while moving hands it over and leaves the source empty.
 */
#pragma once
/// A copyable `void()` callable like `std::function<void()>`, with room for 56 bytes of captures
/// in place (a few handles and shared pointers), so the delayed calls the game starts on every
/// transaction do not allocate. Larger callables go to the heap.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

class InlineCallback {
public:
    static constexpr std::size_t kCapacity = 56;

    InlineCallback() noexcept = default;
    InlineCallback(std::nullptr_t) noexcept {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineCallback> && std::is_invocable_v<D&>>>
    InlineCallback(F&& f) {
        if constexpr (std::is_same_v<D, std::function<void()>> || std::is_pointer_v<D>) {
            if (!f) return;  // an empty function or a null pointer stays empty
        }
        // The move operations are noexcept, so a callable whose move may throw cannot live in the
        // buffer. On the heap a move only copies a pointer. A 64-byte lambda goes there too, being
        // over the 56-byte capacity.
        if constexpr (sizeof(D) <= kCapacity && alignof(D) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            ops_ = &kInline<D>;
        } else {
            *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
            ops_ = &kHeap<D>;
        }
    }
    InlineCallback(const InlineCallback& o) : ops_(o.ops_) {
        if (ops_) ops_->copy(buf_, o.buf_);
    }
    InlineCallback(InlineCallback&& o) noexcept : ops_(o.ops_) {
        if (ops_) ops_->move(buf_, o.buf_);
        // The table's `move` has already destroyed or given away what the source held; clearing
        // the pointer keeps the source's destructor from destroying it a second time.
        o.ops_ = nullptr;
    }
    InlineCallback& operator=(const InlineCallback& o) {
        if (this != &o) {
            // The copy is made before the old callable is dropped, so if copying throws, this
            // object keeps what it had.
            InlineCallback copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineCallback& operator=(InlineCallback&& o) noexcept {
        if (this != &o) {
            reset();
            ops_ = o.ops_;
            if (ops_) ops_->move(buf_, o.buf_);
            o.ops_ = nullptr;
        }
        return *this;
    }
    InlineCallback& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~InlineCallback() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    void operator()() const {
        if (!ops_) throw std::bad_function_call();
        // The cast lets a const callback run a callable with a mutable call operator; changes to
        // its captures persist until the next call.
        ops_->call(const_cast<unsigned char*>(buf_));
    }

private:
    struct Ops {
        void (*call)(void*);
        void (*copy)(void* dst, const void* src);
        void (*move)(void* dst, void* src) noexcept;  // leaves src destroyed
        void (*destroy)(void*) noexcept;
    };
    template <class D>
    static constexpr Ops kInline{
        [](void* p) { (*static_cast<D*>(p))(); },
        [](void* d, const void* s) { ::new (d) D(*static_cast<const D*>(s)); },
        [](void* d, void* s) noexcept {
            ::new (d) D(std::move(*static_cast<D*>(s)));
            static_cast<D*>(s)->~D();
        },
        [](void* p) noexcept { static_cast<D*>(p)->~D(); },
    };
    template <class D>
    static constexpr Ops kHeap{
        // Here the buffer holds only a `D*`. A move copies that pointer and leaves the old one in
        // place, which is why callers must null the source's `ops_` afterwards.
        [](void* p) { (**static_cast<D**>(p))(); },
        [](void* d, const void* s) { *static_cast<D**>(d) = new D(**static_cast<D* const*>(s)); },
        [](void* d, void* s) noexcept { *static_cast<D**>(d) = *static_cast<D**>(s); },
        [](void* p) noexcept { delete *static_cast<D**>(p); },
    };

    void reset() noexcept {
        if (ops_) ops_->destroy(buf_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buf_[kCapacity];
    const Ops* ops_ = nullptr;
};

}  // namespace eng
