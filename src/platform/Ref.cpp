#include "platform/Ref.h"

#include <cstddef>

namespace engine {

ObjectId ObjectRegistry::add(Object* object) {
    auto& slots = slots_;
    auto& free = freeSlots_;
    if (slots.empty()) slots.emplace_back();  // the none handle's
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void ObjectRegistry::remove(ObjectId id) {
    auto& slots = slots_;
    if (id.slot == 0 || id.slot >= slots.size() || slots[id.slot].generation != id.generation) return;
    slots[id.slot].object = nullptr;
    ++slots[id.slot].generation;
    freeSlots_.push_back(id.slot);
}

}  // namespace engine
