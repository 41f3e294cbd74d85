// What the two collision worlds keep alike, written once: the desktop's world over Bullet
// (collision_world.cpp) and the plain C++ one of the browser build (collision_world_portable.cpp)
// differ only in how they find what touches and what a ray meets. Both keep their volumes, the
// layer matrix and the contacts of the last step in the pieces below, so that ids, pair rules
// and the order of contact reports cannot drift apart between them:
//  - VolumeTable: the volumes' slots, with a generation each (so a stale VolumeId names nothing)
//    and a free list; each world's slot type adds what that world keeps per volume.
//  - LayerMatrix and may_touch(): which pairs may be in contact at all, before any shape test.
//  - ContactLedger: the pairs in contact as of the last step, and the reports of what changed.
// The public members that are bookkeeping alone are in collision_world_common.inc.
//
// Nothing here names the world's class: the agreement test compiles the portable world a second
// time under another name, in the same program as the Bullet world, and both use this header.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/physics/collision_world.h"

namespace engine::volume_table {

inline void check_layer(int layer) {
    if (layer < 0 || layer >= kLayerCount) throw std::out_of_range("physics layers run from 0 to 31");
}

// A pair of slot indices as one key, the same whichever way round they are given.
inline std::uint64_t pair_key(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}

inline bool same_pose(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

// What every slot holds, whichever the world. A world's slot derives from it.
struct SlotBase {
    VolumeDesc desc;
    std::uint32_t generation = 0;  // raised on removal, so the old ids stop naming the slot
    std::uint64_t serial = 0;      // order of creation; keeps reports in a stable order
    bool live = false;
};

template <class Slot>
struct VolumeTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;  // indices of dead slots, reused before new ones are made
    int live_count = 0;
    std::uint64_t next_serial = 0;

    // The live slot `id` names, or null for a stale or default id.
    Slot* get(VolumeId id) {
        if (!id.valid() || id.index >= slots.size()) return nullptr;
        Slot& s = slots[id.index];
        return s.live && s.generation == id.generation ? &s : nullptr;
    }
    const Slot* get(VolumeId id) const { return const_cast<VolumeTable*>(this)->get(id); }

    VolumeId id_of(std::uint32_t index) const { return VolumeId{index, slots[index].generation}; }

    // Takes a slot for a new volume and returns its index; the world then fills in its own part.
    std::uint32_t add(const VolumeDesc& desc) {
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        Slot& s = slots[index];
        s.desc = desc;
        s.serial = next_serial++;
        s.live = true;
        ++live_count;
        return index;
    }

    // Frees a live slot, after the world has let go of its own part.
    void remove(std::uint32_t index) {
        Slot& s = slots[index];
        s.live = false;
        ++s.generation;
        free.push_back(index);
        --live_count;
    }
};

// Which layers may be in contact with which: symmetric, every pair at first.
class LayerMatrix {
  public:
    LayerMatrix() { std::fill(std::begin(rows_), std::end(rows_), kAllLayers); }

    void set(int a, int b, bool collide) {
        check_layer(a);
        check_layer(b);
        if (collide) {
            rows_[a] |= layer_bit(b);
            rows_[b] |= layer_bit(a);
        } else {
            rows_[a] &= ~layer_bit(b);
            rows_[b] &= ~layer_bit(a);
        }
    }

    // Layers must be valid here; the public member checks them.
    bool collide(int a, int b) const { return (rows_[a] >> b) & 1u; }

  private:
    LayerMask rows_[kLayerCount];
};

// The rules a pair must pass before its shapes are even compared.
inline bool may_touch(const VolumeDesc& x, const VolumeDesc& y, const LayerMatrix& layers) {
    if (!(x.is_trigger || y.is_trigger) || !(x.has_body || y.has_body)) return false;
    if (x.owner && x.owner == y.owner) return false;
    return layers.collide(x.layer, y.layer);
}

// Whether a ray cast or an overlap with this mask and trigger choice looks at the volume.
inline bool query_accepts(const VolumeDesc& d, LayerMask mask, TriggerHits triggers) {
    if (!(mask & layer_bit(d.layer))) return false;
    return triggers == TriggerHits::include || !d.is_trigger;
}

// The pairs in contact, by the keys of their slots. A step hands in every pair it finds
// (begin(), found() for each, then finish()), and gets back what changed since the step before.
class ContactLedger {
  public:
    // Forgets every contact of the volume in slot `index`, without a report.
    void forget(std::uint32_t index) {
        std::erase_if(contacts_, [index](std::uint64_t k) {
            return static_cast<std::uint32_t>(k >> 32) == index || static_cast<std::uint32_t>(k) == index;
        });
    }

    void begin() { found_.clear(); }
    // A pair in contact now; the same pair may be handed in more than once.
    void found(std::uint32_t a, std::uint32_t b) { found_.push_back(pair_key(a, b)); }

    // Makes the pairs handed in since begin() the ones in contact, and returns the changes:
    // leaves first, then enters, each in the order of (older volume, newer volume). The list
    // stays valid until the next call.
    template <class Slot>
    const std::vector<ContactReport>& finish(const VolumeTable<Slot>& volumes) {
        std::sort(found_.begin(), found_.end());
        found_.erase(std::unique(found_.begin(), found_.end()), found_.end());

        // What changed: a walk through the two sorted key lists side by side.
        const std::vector<Slot>& slots = volumes.slots;
        reports_.clear();
        auto report = [&](std::uint64_t key, bool enter) {
            auto ia = static_cast<std::uint32_t>(key >> 32);
            auto ib = static_cast<std::uint32_t>(key);
            if (slots[ib].serial < slots[ia].serial) std::swap(ia, ib);
            reports_.push_back(
                {volumes.id_of(ia), volumes.id_of(ib), slots[ia].desc.user, slots[ib].desc.user, enter});
        };
        std::size_t i = 0, j = 0;
        while (i < contacts_.size() || j < found_.size()) {
            if (j == found_.size() || (i < contacts_.size() && contacts_[i] < found_[j])) {
                report(contacts_[i++], false);
            } else if (i == contacts_.size() || found_[j] < contacts_[i]) {
                report(found_[j++], true);
            } else {
                ++i;
                ++j;
            }
        }
        contacts_.swap(found_);

        std::sort(reports_.begin(), reports_.end(), [&](const ContactReport& x, const ContactReport& y) {
            if (x.enter != y.enter) return !x.enter;
            std::uint64_t xa = slots[x.a.index].serial, ya = slots[y.a.index].serial;
            if (xa != ya) return xa < ya;
            return slots[x.b.index].serial < slots[y.b.index].serial;
        });
        return reports_;
    }

    bool in_contact(std::uint32_t a, std::uint32_t b) const {
        return std::binary_search(contacts_.begin(), contacts_.end(), pair_key(a, b));
    }
    int count() const { return static_cast<int>(contacts_.size()); }

  private:
    std::vector<std::uint64_t> contacts_;  // sorted keys of the pairs in contact
    std::vector<std::uint64_t> found_;     // the pairs handed in since begin()
    std::vector<ContactReport> reports_;
};

}  // namespace engine::volume_table
