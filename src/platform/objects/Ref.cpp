/*
 * Hands out and takes back the slots behind object handles, and keeps the static pointer and count
 * that lookup() reads in step with the table in use.
 */
#include "platform/objects/Ref.h"

#include <cstddef>

namespace engine {

ObjectRegistry& ObjectRegistry::inUse() {
    if (!inUse_) use(nullptr);
    return *inUse_;
}

void ObjectRegistry::use(ObjectRegistry* registry) {
    static ObjectRegistry processOwn;  // made on first use, so that an object made at any moment finds it
    inUse_ = registry ? registry : &processOwn;
    inUse_->publish();
}

void ObjectRegistry::publish() const {
    slotsInUse_ = slots_.data();
    slotCount_ = uint32_t(slots_.size());
}

ObjectId ObjectRegistry::add(Object* object, ObjectRegistry*& joined) {
    ObjectRegistry& registry = inUse();
    joined = &registry;
    uint32_t index;
    if (!registry.free_.empty()) {
        index = registry.free_.back();
        registry.free_.pop_back();
    } else {
        index = uint32_t(registry.slots_.size());
        registry.slots_.emplace_back();
        // Growing the vector may move its slots, so lookup() needs the new address and count.
        // Reusing a free slot changes neither.
        registry.publish();
    }
    if (++lastGeneration_ == 0) ++lastGeneration_;  // 0 is a free slot's
    Slot& slot = registry.slots_[index];
    slot = {object, lastGeneration_};
    return {index, slot.generation};
}

void ObjectRegistry::remove(ObjectId id, const Object* object) {
    if (id.slot == 0 || id.slot >= slots_.size()) return;
    Slot& slot = slots_[id.slot];
    // The slot is freed only for the very object and generation it holds, so a stale id cannot
    // evict a later occupant.
    if (slot.generation != id.generation || slot.object != object) return;
    slot = {};
    free_.push_back(id.slot);
}

}  // namespace engine
