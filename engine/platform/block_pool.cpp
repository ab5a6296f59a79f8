/*
 * Rounds each request up to a multiple of 64 bytes and keeps one linked list of freed blocks per
 * size. Freeing pushes onto a list and allocating pops from it. The size passed when freeing picks
 * the list, so it must match the size requested.
 */
#include "engine/platform/block_pool.h"

#include <array>

namespace eng {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // blocks up to 2 KiB are pooled

struct FreeNode {
    FreeNode* next;
};

std::array<FreeNode*, kClasses>& lists() {
    static std::array<FreeNode*, kClasses> l{};
    return l;
}

}  // namespace

void* block_allocate(std::size_t size) {
    // 65 bytes give class 2, a 128-byte block listed at index 1.
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls == 0 || cls > kClasses) return ::operator new(size == 0 ? 1 : size);
    FreeNode*& head = lists()[cls - 1];
    if (head) {
        FreeNode* n = head;
        head = n->next;
        return n;
    }
    return ::operator new(cls * kGranule);
}

void block_free(void* p, std::size_t size) noexcept {
    if (p == nullptr) return;
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls == 0 || cls > kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = lists()[cls - 1];
    lists()[cls - 1] = n;
}

}  // namespace eng
