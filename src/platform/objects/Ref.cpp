#include "platform/objects/Ref.h"

#include <cstddef>

namespace engine {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::table() {
    static std::vector<Slot> slots(1);  // slot 0 stays empty: it is the none handle
    return slots;
}

std::vector<uint32_t>& ObjectRegistry::freeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

ObjectId ObjectRegistry::add(Object* object) {
    auto& slots = table();
    auto& free = freeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.emplace_back();
        slots_ = slots.data();
        slotCount_ = uint32_t(slots.size());
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void ObjectRegistry::remove(ObjectId id) {
    auto& slots = table();
    if (id.slot == 0 || id.slot >= slots.size() || slots[id.slot].generation != id.generation) return;
    slots[id.slot].object = nullptr;
    ++slots[id.slot].generation;
    freeSlots().push_back(id.slot);
}

}  // namespace engine
