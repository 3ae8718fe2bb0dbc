// Game objects, their transforms and the component base. A game object owns its components;
// the scene (or, for templates, the resource cache) owns the game objects.
// Does not run anything: the frame order lives in Engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/objects/ComponentKind.h"
#include "platform/objects/Ref.h"

namespace engine {

class GameObject;
class Engine;
class Scene;
struct ComponentType;

// Euler angles in degrees, applied z first, then x, then y (so yaw is outermost).
glm::quat quatFromEuler(const glm::vec3& degrees);
// The inverse of quatFromEuler, each angle in [0, 360).
glm::vec3 eulerFromQuat(const glm::quat& rotation);

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        moved();
    }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        moved();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        moved();
    }
    void setLocalEulerAngles(const glm::vec3& degrees) {
        localRotation_ = quatFromEuler(degrees);  // already normalised: once more would move its last bits
        moved();
    }
    // The local placement as it was written down, the rotation to the bit: normalising it again
    // could move its last bits (cooked content).
    void restoreLocalPlacement(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
        localPosition_ = position;
        localRotation_ = rotation;
        localScale_ = scale;
        moved();
    }

    // Every change to any transform's placement or parent counts one: a moment to compare with.
    static uint64_t changesSoFar() { return changes_; }
    // Whether this transform or one above it has changed since that moment, when its world
    // matrix was known then (localToWorld() had been asked since its last change). A change
    // above a known world reaches this transform at once, so no walk up the parents is needed;
    // an unknown world answers yes. A new transform has changed.
    bool movedSince(uint64_t moment) const;

    // World-space values, derived through the parents.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    // Worked out once and kept until this transform or one above it changes: most of a scene
    // stands still from frame to frame, and the renderer and the physics ask for it every frame.
    const glm::mat4& localToWorld() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

    // Turns about a world point and axis; degrees follow the right-hand rule.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    GameObject* parent() const;
    // Moves under `parent` (nullptr: top level) as its last child. With keepWorld the world
    // placement stays; without it the local values stay.
    void setParent(GameObject* parent, bool keepWorld = true);
    int childCount() const;
    GameObject* child(int index) const;  // nullptr outside [0, childCount)

    GameObject& gameObject() const { return owner_; }

private:
    // This transform, or one above it, changed: the world matrix of this one and of everything
    // under it must be worked out again. One that is not known yet has nothing known under it.
    void moved();

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldKnown_ = false;
    static inline uint64_t changes_ = 0;
    uint64_t changedAt_ = ++changes_;
};

class Component : public Object {
public:
    // When the component is created in a live scene (after its whole hierarchy is in place).
    virtual void awake() {}
    // On the first frame the component sees, before its first update.
    virtual void start() {}
    // Every frame while its object is active in the hierarchy.
    virtual void update() {}
    // Another collider began or stopped overlapping one on this object.
    virtual void onCollisionEnter(GameObject& /*other*/) {}
    virtual void onCollisionExit(GameObject& /*other*/) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    // The scene and the engine of the component's object; only for one in a live scene, not a
    // template's.
    Scene& scene() const;
    Engine& engine() const;
    const ComponentType& type() const { return *type_; }
    // Whether this component is of class T, or of a class that names T among its kinds.
    template <class T>
    bool is() const {
        // Inline for the usual answer: most classes are of their own kind alone.
        return ownKind_ == &componentKind<T> || (hasBaseKinds_ && isKind(&componentKind<T>));
    }
    bool started() const { return started_; }

private:
    bool isKind(const char* kind) const;
    friend class GameObject;
    friend class Scene;
    friend struct ComponentType;
    friend class Engine;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    const char* ownKind_ = nullptr;  // the first of type_'s kinds
    bool hasBaseKinds_ = false;      // whether type_ has more
    bool started_ = false;
    long createdInFrame_ = -1;
};

class GameObject : public Object {
public:
    explicit GameObject(std::string name) : name_(std::move(name)) {}
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    bool activeSelf() const { return active_; }
    // Kept until this object or one above it is switched or moves to another parent: the frame
    // asks it of every component and collider.
    bool activeInHierarchy() const { return activeKnown_ ? activeInHierarchy_ : findActiveInHierarchy(); }
    void setActive(bool active) {
        active_ = active;
        activityChanged();
    }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // The scene this object lives in, or nullptr for a template.
    Scene* scene() const { return scene_; }
    // Marked for destruction; it goes at the end of the frame.
    bool destroying() const { return destroying_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (c->is<T>()) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const;
    template <class T>
    T& addComponent();
    Component& addComponent(const ComponentType& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first child (depth first) whose name matches, or this object; nullptr when none.
    GameObject* findInHierarchy(const std::string& name);

private:
    friend class Transform;
    friend class Scene;
    void attach(std::unique_ptr<Component> component, const ComponentType& type);
    bool findActiveInHierarchy() const;
    // This object, or one above it, was switched or moved to another parent.
    void activityChanged();

    std::string name_;
    int layer_ = 0;
    bool active_ = true;
    mutable bool activeKnown_ = false;  // activeInHierarchy_ holds the answer; none under an unknown one does
    mutable bool activeInHierarchy_ = true;
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Inline: the frame asks it of every collider and every mesh, up their parents.
inline GameObject* Transform::parent() const { return owner_.parent_; }

}  // namespace engine

#include "platform/objects/ComponentType.h"

namespace engine {

template <class T>
T* getComponentOf(GameObject& object) {
    return object.getComponent<T>();
}

template <class T>
T& GameObject::addComponent() {
    return static_cast<T&>(addComponent(componentType<T>()));
}

template <class T>
T* GameObject::getComponentInChildren() const {
    if (auto* own = getComponent<T>()) return own;
    for (auto* child : children_)
        if (auto* found = child->getComponentInChildren<T>()) return found;
    return nullptr;
}

}  // namespace engine
