#include "engine/routine/frame_pool.h"

#include <array>
#include <cstdlib>
#include <new>

namespace eng::detail {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FreeNode {
    FreeNode* next;
};

std::array<FreeNode*, kClasses>& lists() {
    static std::array<FreeNode*, kClasses> l{};
    return l;
}

}  // namespace

void* frame_allocate(std::size_t size) {
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls == 0 || cls > kClasses) {
        if (void* p = std::malloc(size)) return p;
        throw std::bad_alloc();
    }
    FreeNode*& head = lists()[cls - 1];
    if (head) {
        FreeNode* n = head;
        head = n->next;
        return n;
    }
    if (void* p = std::malloc(cls * kGranule)) return p;
    throw std::bad_alloc();
}

void frame_free(void* p, std::size_t size) {
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls == 0 || cls > kClasses) {
        std::free(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = lists()[cls - 1];
    lists()[cls - 1] = n;
}

}  // namespace eng::detail
