#pragma once
/// A resource pack: a handle to a shared list of (kind, quantity) pairs. Copying a pack copies the
/// handle, so both copies see and change one list; `Copy()` makes an independent pack. A pack
/// without a list behaves as empty and creates its list on first use (`Content()`).
///
/// Invariants kept by the operations: at most one pair per kind (kinds compare by identity of the
/// currency asset; the first matching pair is used), and pairs keep the order in which their kinds
/// were first added. `const` refers to the handle: the shared list may still change (`IsEmpty`
/// drops the pairs of a pack whose quantities are all 0).
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/block_pool.h"
#include "engine/data/field_codec.h"
#include "resources/resource_quantity_pair.h"

namespace Tarnwick::ForgewellFramework {

class ResourcePack {
public:
    using PairRef = std::shared_ptr<ResourceQuantityPair>;
    /// Lists, their buffers and pairs come from the block pool: packs are made and dropped on every
    /// resource change, and in steady play that reuses blocks instead of reaching the heap.
    using List = std::vector<PairRef, eng::BlockAllocator<PairRef>>;

    /// A new pair object (from the block pool).
    static PairRef MakePair(eng::Ref<Bank::Currency> resource = {}, int quantity = 0);

    /// The list; missing until first use.
    std::shared_ptr<List> content;

    ResourcePack() = default;
    /// A pack holding one pair (kind, quantity).
    static ResourcePack Of(eng::Ref<Bank::Currency> resource, int quantity);

    /// The list, created when missing.
    List& Content();
    /// The pairs in order (none when the list is missing); never creates the list.
    std::span<const PairRef> Pairs() const;
    bool HasContent() const { return content != nullptr; }

    /// True when there are no pairs or every quantity is 0; in that case the pairs are removed.
    bool IsEmpty() const;
    /// Adds `quantity` to the pair of that kind, or appends a new pair.
    void AddResources(const eng::Ref<Bank::Currency>& resource, int quantity);
    /// Adds `pair.quantity` to the pair of that kind, or appends the given pair object itself.
    void AddResource(const PairRef& pair);
    /// Adds every pair of `other` (nothing when it is empty).
    void AddPack(const ResourcePack& other);
    /// Room for at least one unit of some offered kind that `capacity` lists.
    bool CanFitAny(const ResourcePack& other, const ResourcePack& capacity) const;
    /// Room for all of `other` within `capacity`.
    bool CanFitAll(const ResourcePack& other, const ResourcePack& capacity) const;
    /// Adds as much of `other` as `capacity` allows; returns a new pack of the amounts added (a
    /// kind held above its capacity is cut down to it, with a negative amount).
    ResourcePack FitWhatPossible(const ResourcePack& other, const ResourcePack& capacity);
    /// Holds at least the quantities of `other` (false when this pack is empty).
    bool Contains(const ResourcePack& other) const;
    /// Takes `other` out, never below 0; returns a new pack of the amounts actually removed.
    ResourcePack Remove(const ResourcePack& other);
    /// Quantity of the first pair of that kind, else 0.
    int GetResourceCount(const eng::Ref<Bank::Currency>& resource) const;
    int GetTotalResourceCount() const;

    /// An independent pack with copies of the pairs.
    ResourcePack Copy() const;
    /// "Empty", or "name: quantity" per pair joined with ", ".
    std::string ToString() const;

private:
    ResourceQuantityPair* Find(const eng::Ref<Bank::Currency>& resource) const;
};

}  // namespace Tarnwick::ForgewellFramework

namespace eng {

template <>
struct has_own_codec<Tarnwick::ForgewellFramework::ResourcePack> : std::true_type {};

/// A pack in a data file: null (no list) or {"content": [{"resource": {"$asset": id}, "quantity": n}, ...]}.
/// Copies (instantiation, asset copies) get their own list and pairs.
template <>
struct Codec<Tarnwick::ForgewellFramework::ResourcePack> : FieldCodec {
    std::string label() const override;
    void read(void* value, const JsonView& json, LoadContext& ctx) const override;
    void copy(void* dst, const void* src, const CopyContext& ctx) const override;
};

}  // namespace eng
