/*
 * Keeps the tree of game objects with their transforms, activity and components. Local position,
 * rotation and scale are what is stored; world values are worked out through the parents when
 * asked for. The world matrix and the activity in the hierarchy are cached lazily: a change clears
 * the cached answer down the tree, and the next question fills it again. Setters that take world
 * values convert them to local ones through the parent.
 */
#include "platform/objects/GameObject.h"

#include <algorithm>
#include <cassert>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

#include "platform/objects/ComponentType.h"
#include "platform/objects/Scene.h"

namespace engine {

// --- euler angles ------------------------------------------------------------------------------

glm::quat quatFromEuler(const glm::vec3& degrees) {
    // The matrix is Y * X * Z, so a vector turns about z first, then x, then y. eulerFromQuat()
    // has to take the angles out in the same order.
    glm::vec3 r = glm::radians(degrees);
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

static float wrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -450 gives -90 here and 270 after the next step.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Values a rounding error below a full turn read as 0, as a designer would expect.
    if (wrapped > 360.0f - 1e-4f) wrapped = 0.0f;
    return wrapped;
}

glm::vec3 eulerFromQuat(const glm::quat& rotation) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

// --- transform ---------------------------------------------------------------------------------

const glm::mat4& Transform::localToWorld() const {
    if (worldKnown_) return world_;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    GameObject* p = parent();
    // Asking the parent fills its cache too, so a known world means that the worlds of all its
    // ancestors were known when it was computed. moved() relies on this.
    world_ = p ? p->transform().localToWorld() * local : local;
    worldKnown_ = true;
    return world_;
}

bool Transform::movedSince(uint64_t moment) const {
    // moved() stamps every transform below a change whose world is known, and stops only at
    // one whose world is unknown already, whose own world then is too.
    return !worldKnown_ || changedAt_ > moment;
}

void Transform::moved() {
    // The stamp comes before the early return, so a change is recorded even when the world is
    // already unknown.
    changedAt_ = ++changes_;
    // Nothing below an unknown world can hold a known one, so the walk can stop here. Repeated
    // changes between two reads therefore don't walk the whole subtree each time.
    if (!worldKnown_) return;
    worldKnown_ = false;
    for (GameObject* child : owner_.children_) child->transform().moved();
}

glm::vec3 Transform::position() const {
    GameObject* p = parent();
    return p ? p->transform().transformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    GameObject* p = parent();
    // Normalizing at each level keeps rounding errors from growing along a deep chain of parents.
    return p ? glm::normalize(p->transform().rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
    GameObject* p = parent();
    // Scales multiply axis by axis without regard to rotation, so the skew that a turned child
    // gets under an unevenly scaled parent doesn't show in the result.
    return p ? p->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& world) {
    GameObject* p = parent();
    setLocalPosition(p ? p->transform().inverseTransformPoint(world) : world);
}

void Transform::setRotation(const glm::quat& world) {
    GameObject* p = parent();
    // World rotation is parent * local, so the parent's inverse has to stand on the left to leave
    // the local part.
    setLocalRotation(p ? glm::inverse(p->transform().rotation()) * world : world);
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the point is turned, then added back: 90 degrees about y through the origin
    // takes (1, 0, 0) to (0, 0, -1).
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::setParent(GameObject* newParent, bool keepWorld) {
    // The world values must be read before the links change, since they are worked out through the
    // old parent.
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    if (GameObject* old = owner_.parent_) {
        auto& siblings = old->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &owner_));
    }
    owner_.parent_ = newParent;
    if (newParent) newParent->children_.push_back(&owner_);
    // Both cached answers depend on the parent, so they are cleared once the new link is in place,
    // for this object and those below it.
    moved();
    owner_.activityChanged();
    if (keepWorld) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        glm::vec3 parentScale = newParent ? newParent->transform().lossyScale() : glm::vec3(1.0f);
        glm::vec3 scale = localScale_;
        // A world scale of 6 under a parent scale of 2 needs a local scale of 3. On an axis where
        // the parent's scale is 0 no local value could restore the world scale, so the old local
        // one stays.
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] != 0.0f) scale[i] = worldScale[i] / parentScale[i];
        setLocalScale(scale);
    }
}

int Transform::childCount() const { return int(owner_.children_.size()); }

GameObject* Transform::child(int index) const {
    return index >= 0 && index < childCount() ? owner_.children_[size_t(index)] : nullptr;
}

// --- component and game object ---------------------------------------------------------------

Transform& Component::transform() const { return owner_->transform(); }

Scene& Component::scene() const {
    assert(owner_->scene() && "a template's component has no scene");
    return *owner_->scene();
}

Engine& Component::engine() const { return scene().engine(); }

GameObject::~GameObject() = default;

bool GameObject::findActiveInHierarchy() const {
    // An object that is off itself doesn't ask its parent, so its answer can be known while the
    // parent's is not.
    activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy());
    activeKnown_ = true;
    return activeInHierarchy_;
}

void GameObject::activityChanged() {
    // Stopping here is enough: a child whose answer is known under an unknown parent is off by its
    // own flag, whatever happens above it.
    if (!activeKnown_) return;
    activeKnown_ = false;
    for (GameObject* child : children_) child->activityChanged();
}

bool Component::isKind(const char* kind) const {
    return type_->is(kind);
}

void GameObject::attach(std::unique_ptr<Component> component, const ComponentType& type) {
    component->owner_ = this;
    component->type_ = &type;
    // The reference is taken before the move leaves the pointer empty. Owner and type are already
    // set, so the scene gets a component that can answer for both.
    Component& added = *component;
    components_.push_back(std::move(component));
    if (scene_) scene_->registerComponent(added);
}

Component& GameObject::addComponent(const ComponentType& type) {
    auto component = type.make();
    Component& added = *component;
    attach(std::move(component), type);
    return added;
}

// Searches depth first, starting with this object. When names repeat, a match deep under an
// earlier child wins over a later direct child.
GameObject* GameObject::findInHierarchy(const std::string& name) {
    if (name_ == name) return this;
    for (auto* child : children_)
        if (auto* found = child->findInHierarchy(name)) return found;
    return nullptr;
}

}  // namespace engine
