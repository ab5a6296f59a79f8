/*
 * Does the arithmetic of resource packs: adding, filling up to a capacity, removing, comparing,
 * copying and loading. The list is created on first write, so a missing list and an empty one both
 * mean an empty pack. A pack is a handle, and plain copies share one list; independent pairs come
 * from Copy or from the codec. Quantities are found by kind through Find, and null entries are
 * skipped throughout.
 */
#include "resources/resource_pack.h"

#include <algorithm>

#include "economy/currency.h"
#include "engine/data/fields.h"
#include "engine/platform/number_format.h"

namespace Tarnwick::ForgewellFramework {

ResourcePack::PairRef ResourcePack::MakePair(eng::Ref<Bank::Currency> resource, int quantity) {
    return std::allocate_shared<ResourceQuantityPair>(eng::BlockAllocator<ResourceQuantityPair>{}, resource, quantity);
}

ResourcePack ResourcePack::Of(eng::Ref<Bank::Currency> resource, int quantity) {
    ResourcePack pack;
    pack.Content().push_back(MakePair(resource, quantity));
    return pack;
}

ResourcePack::List& ResourcePack::Content() {
    if (!content) content = std::allocate_shared<List>(eng::BlockAllocator<List>{});
    return *content;
}

// The span points into the list's storage, so it must not be used after the pack has grown.
// Methods that may grow the list they walk use an index instead.
std::span<const ResourcePack::PairRef> ResourcePack::Pairs() const {
    if (!content) return {};
    return {content->data(), content->size()};
}

// Scans in order and returns the first match. The pointer leads to the live pair, so writing
// through it changes the pack for every handle that shares the list. Each pair is allocated on its
// own, so the pointer survives growth of the list but not its clearing.
ResourceQuantityPair* ResourcePack::Find(const eng::Ref<Bank::Currency>& resource) const {
    if (!content) return nullptr;
    for (const PairRef& p : *content)
        if (p && p->resource == resource) return p.get();
    return nullptr;
}

bool ResourcePack::IsEmpty() const {
    if (!content) return true;
    for (const PairRef& p : *content)
        if (p && p->quantity != 0) return false;
    // A list with nothing but zero quantities is emptied here, although the method is const, and
    // every handle sharing the list sees that. Pointers from Find must therefore not be kept
    // across this call. A negative quantity counts as content.
    content->clear();
    return true;
}

void ResourcePack::AddResources(const eng::Ref<Bank::Currency>& resource, int quantity) {
    if (ResourceQuantityPair* s = Find(resource)) {
        // No limits are applied: adding -1 to 0 leaves -1. Capacity is enforced in FitWhatPossible
        // and the floor at 0 in Remove.
        s->quantity += quantity;
        return;
    }
    Content().push_back(MakePair(resource, quantity));
}

void ResourcePack::AddResource(const PairRef& pair) {
    if (!pair) return;
    if (ResourceQuantityPair* s = Find(pair->resource)) {
        s->quantity += pair->quantity;
        return;
    }
    // Stores the caller's own pair, unlike AddResources, which makes a new one; later changes to
    // that pair show up in this pack.
    Content().push_back(pair);
}

// The walks below go over `other` by index with the pair held locally, so that `other` may be
// this very pack (its list may grow while it is walked).
void ResourcePack::AddPack(const ResourcePack& other) {
    if (other.IsEmpty()) return;
    for (std::size_t i = 0; i < other.content->size(); ++i) {
        const PairRef o = (*other.content)[i];
        // Adding a pack to itself finds the kind already present and doubles it, so 3 becomes 6.
        if (o) AddResources(o->resource, o->quantity);
    }
}

// Asks whether some offered kind is still below its capacity, without looking at how much is
// offered: with 9 held of 10, an offer of 5 passes. Kinds without a capacity entry are passed
// over, and an empty offer fits.
bool ResourcePack::CanFitAny(const ResourcePack& other, const ResourcePack& capacity) const {
    if (other.IsEmpty()) return true;
    for (const PairRef& o : other.Pairs()) {
        if (!o) continue;
        const ResourceQuantityPair* c = capacity.Find(o->resource);
        if (!c) continue;
        const ResourceQuantityPair* s = Find(o->resource);
        if (!s || s->quantity < c->quantity) return true;
    }
    return false;
}

bool ResourcePack::CanFitAll(const ResourcePack& other, const ResourcePack& capacity) const {
    if (other.IsEmpty()) return true;
    for (const PairRef& o : other.Pairs()) {
        if (!o) continue;
        const ResourceQuantityPair* c = capacity.Find(o->resource);
        // One kind without a capacity entry refuses the whole offer, whereas CanFitAny just skips
        // it.
        if (!c) return false;
        const ResourceQuantityPair* s = Find(o->resource);
        // Summed as long long, so two large quantities cannot overflow int before the comparison.
        if (static_cast<long long>(o->quantity) + (s ? s->quantity : 0) > c->quantity) return false;
    }
    return true;
}

// Takes each kind up to its capacity and returns what was taken. Kinds without a capacity entry
// are ignored and do not appear in the result.
ResourcePack ResourcePack::FitWhatPossible(const ResourcePack& other, const ResourcePack& capacity) {
    ResourcePack result;
    if (other.IsEmpty()) return result;
    for (std::size_t i = 0; i < other.content->size(); ++i) {
        const PairRef o = (*other.content)[i];
        if (!o) continue;
        const ResourceQuantityPair* c = capacity.Find(o->resource);
        if (!c) continue;
        // Read before anything is written, because `o` and `s` are the same pair when `other` is
        // this pack.
        const int offered = o->quantity;
        ResourceQuantityPair* s = Find(o->resource);
        if (!s) {
            // The pair starts at 0 so that the steps below treat a new kind like a held one.
            Content().push_back(MakePair(c->resource, 0));
            s = content->back().get();
        }
        const int old = s->quantity;
        const long long grown = static_cast<long long>(old) + offered;
        // With 8 held, 5 offered and a capacity of 10, the sum is 13, 10 is stored and 2 goes into
        // the result.
        s->quantity = static_cast<int>(std::min<long long>(grown, c->quantity));
        result.AddResources(o->resource, s->quantity - old);
    }
    return result;
}

bool ResourcePack::Contains(const ResourcePack& other) const {
    // Tested first, so an empty pack contains nothing, not even another empty pack, while a pack
    // with content contains an empty one.
    if (IsEmpty()) return false;
    if (other.IsEmpty()) return true;
    for (const PairRef& o : other.Pairs()) {
        if (!o) continue;
        const ResourceQuantityPair* s = Find(o->resource);
        if (!s || s->quantity < o->quantity) return false;
    }
    return true;
}

// Takes at most what is held and returns it: asking for 5 of a kind with 2 held returns 2 and
// leaves 0. Kinds that are not held are left out of the result, and a pair that reaches 0 stays in
// the list until IsEmpty clears it.
ResourcePack ResourcePack::Remove(const ResourcePack& other) {
    ResourcePack result;
    if (IsEmpty() || other.IsEmpty()) return result;
    for (std::size_t i = 0; i < other.content->size(); ++i) {
        const PairRef o = (*other.content)[i];
        if (!o) continue;
        ResourceQuantityPair* s = Find(o->resource);
        if (!s) continue;
        const int asked = o->quantity;
        // Has to come before the write below, which replaces the held quantity this minimum needs.
        result.AddResources(o->resource, std::min(s->quantity, asked));
        s->quantity = std::max(s->quantity - asked, 0);
    }
    return result;
}

int ResourcePack::GetResourceCount(const eng::Ref<Bank::Currency>& resource) const {
    const ResourceQuantityPair* s = Find(resource);
    return s ? s->quantity : 0;
}

int ResourcePack::GetTotalResourceCount() const {
    int total = 0;
    for (const PairRef& p : Pairs())
        if (p) total += p->quantity;
    return total;
}

// Makes new pairs, so changes to the copy do not reach this pack. Zero quantities are kept and
// null entries dropped.
ResourcePack ResourcePack::Copy() const {
    ResourcePack copy;
    if (!content) return copy;
    List& list = copy.Content();
    list.reserve(content->size());
    for (const PairRef& p : *content)
        if (p) list.push_back(MakePair(p->resource, p->quantity));
    return copy;
}

// Gives text such as "Wood: 3, Stone: 12". Entries with quantity 0 are listed too, so "Empty"
// appears only when there are no pairs at all.
std::string ResourcePack::ToString() const {
    std::string text;
    for (const PairRef& p : Pairs()) {
        if (!p) continue;
        if (!text.empty()) text += ", ";
        const Bank::Currency* kind = p->resource.get();
        text += (kind ? kind->name() : std::string("None")) + ": " + eng::text::format_int(p->quantity);
    }
    return text.empty() ? "Empty" : text;
}

}  // namespace Tarnwick::ForgewellFramework

namespace eng {

using Tarnwick::ForgewellFramework::ResourcePack;
using Tarnwick::ForgewellFramework::ResourceQuantityPair;

std::string Codec<ResourcePack>::label() const { return "resource pack"; }

void Codec<ResourcePack>::read(void* value, const JsonView& json, LoadContext& ctx) const {
    auto& pack = *static_cast<ResourcePack*>(value);
    // Lets go of the old list instead of clearing it, so other handles to that list keep their
    // contents. A JSON null, for the pack or for its content, then leaves the pack without a list.
    pack.content.reset();
    if (json.is_null()) return;
    if (!json.is_object()) ctx.fail("expected a resource pack {\"content\": [...]}, found " + std::string(json.kind()));
    json.for_each_member([&](const std::string& key, JsonView member) {
        PathScope scope(ctx, key);
        if (key != "content") ctx.fail("unknown field '" + key + "' (a resource pack has only 'content')");
        if (member.is_null()) return;
        if (!member.is_array()) ctx.fail("expected a list of resource pairs, found " + std::string(member.kind()));
        ResourcePack::List& list = pack.Content();
        for (std::size_t i = 0; i < member.size(); ++i) {
            PathScope item(ctx, i);
            auto pair = ResourcePack::MakePair();
            codec_for<ResourceQuantityPair>().read(pair.get(), member.at(i), ctx);
            list.push_back(std::move(pair));
        }
    });
}

void Codec<ResourcePack>::copy(void* dst, const void* src, const CopyContext& ctx) const {
    const auto& from = *static_cast<const ResourcePack*>(src);
    auto& to = *static_cast<ResourcePack*>(dst);
    // After a plain copy both packs may share one list; dropping the handle first keeps the refill
    // below from writing into the source.
    to.content.reset();
    if (!from.content) return;
    ResourcePack::List& list = to.Content();
    for (const ResourcePack::PairRef& p : *from.content) {
        // A null entry in the source becomes a default pair here, so positions are kept, unlike in
        // Copy, which leaves such entries out.
        auto pair = ResourcePack::MakePair();
        if (p) codec_for<ResourceQuantityPair>().copy(pair.get(), p.get(), ctx);
        list.push_back(std::move(pair));
    }
}

}  // namespace eng

WK_RECORD(Tarnwick::ForgewellFramework::ResourceQuantityPair, "Tarnwick.ForgewellFramework.ResourceQuantityPair") {
    using Tarnwick::ForgewellFramework::ResourceQuantityPair;
    f.field("resource", &ResourceQuantityPair::resource);
    f.field("quantity", &ResourceQuantityPair::quantity);
}
