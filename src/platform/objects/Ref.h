// Weak handles to engine objects (game objects and components): a slot index plus a generation.
// A handle to an object whose destruction has taken effect reads as none instead of dangling.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t slot = 0;  // 0 is never handed out: it means none
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object;

// The table behind every handle. Slots are reused; the generation tells old handles apart.
class ObjectRegistry {
public:
    static ObjectId add(Object* object);
    static void remove(ObjectId id);
    // Inline, without the table's first-use check: every handle read in a frame comes here.
    static Object* lookup(ObjectId id) {
        if (id.slot == 0 || id.slot >= slotCount_) return nullptr;
        const Slot& slot = slots_[id.slot];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Made on first use, so that an object made at any moment finds it; slot 0, the none handle,
    // stays empty.
    static std::vector<Slot>& table();
    static std::vector<uint32_t>& freeSlots();
    // Where the table's slots are and how many, as add() last left them: plain values, set
    // before anything runs.
    static inline const Slot* slots_ = nullptr;
    static inline uint32_t slotCount_ = 0;
};

// Base of everything a Ref can name. Registers itself on construction, leaves on destruction.
class Object {
public:
    Object() : id_(ObjectRegistry::add(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectRegistry::remove(id_); }
    ObjectId objectId() const { return id_; }

private:
    ObjectId id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->objectId() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    // The object, or nullptr once its destruction has taken effect.
    T* get() const { return static_cast<T*>(ObjectRegistry::lookup(id_)); }
    T* operator->() const {
        T* object = get();
        assert(object && "dereferenced a Ref that reads as none");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    ObjectId id() const { return id_; }
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // For the engine's field tables only: a handle to the same slot typed as T.
    static Ref fromId(ObjectId id) {
        Ref ref;
        ref.id_ = id;
        return ref;
    }

private:
    ObjectId id_;
};

}  // namespace engine
