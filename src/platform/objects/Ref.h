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

// The table behind every handle. An engine has its own, which objects join and handles are read
// in while that engine runs; objects made outside any engine join the process's own. Slots are
// reused, and every object in the process gets a generation of its own, so that a handle to an
// object that is gone, of this engine or of an earlier one, never reads as another.
class ObjectRegistry {
public:
    ObjectRegistry() = default;
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    // The table that objects join and handles are read in from now on; nullptr for the
    // process's own.
    static void use(ObjectRegistry* registry);
    // Puts the object in the table in use, which it reports in `joined`.
    static ObjectId add(Object* object, ObjectRegistry*& joined);
    // Frees the object's slot in the table it joined, wherever that is in use or not.
    void remove(ObjectId id, const Object* object);
    // Inline: every handle read in a frame comes here.
    static Object* lookup(ObjectId id) {
        if (id.slot == 0 || id.slot >= slotCount_) return nullptr;
        const Slot& slot = slotsInUse_[id.slot];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;  // 0 while free: no handle has it
    };
    static ObjectRegistry& inUse();
    // Where the slots of the table in use are and how many, as use() and add() last left them.
    void publish() const;

    std::vector<Slot> slots_{1};  // slot 0 stays empty: it is the none handle
    std::vector<uint32_t> free_;
    static inline ObjectRegistry* inUse_ = nullptr;
    static inline uint32_t lastGeneration_ = 0;
    static inline const Slot* slotsInUse_ = nullptr;
    static inline uint32_t slotCount_ = 0;
};

// Base of everything a Ref can name. Registers itself on construction, leaves on destruction.
class Object {
public:
    Object() : id_(ObjectRegistry::add(this, registry_)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { registry_->remove(id_, this); }
    ObjectId objectId() const { return id_; }

private:
    ObjectRegistry* registry_ = nullptr;  // the table it joined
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
