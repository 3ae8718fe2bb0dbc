// The scene: owns every live game object, keeps its components in the frame's update order (by
// their type's rank, then in creation order), copies templates and sweeps destroyed objects at
// the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/objects/GameObject.h"

namespace engine {

class Engine;

class Scene {
public:
    // The scene of `engine`, which its components reach through it.
    explicit Scene(Engine& engine) : engine_(engine) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // A new empty object, the last child of `parent` (top level when nullptr).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);

    // The first active object of that name, in creation order; nullptr when none. Objects marked
    // for destruction are still found until the end of the frame.
    GameObject* find(const std::string& name) const;

    // A deep copy of `original` (a template or any object), named original's name + "(Clone)", as
    // the last child of `parent` (top level when nullptr) at the original's local placement.
    // References inside the copied hierarchy point at the copy; those outside it are kept.
    // The copies' components awake at once and first update on the next frame.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Marks the object and its children; they go at the end of the frame. A second call is a no-op.
    void destroy(GameObject* object);
    // Some object is marked and waits for the end of the frame.
    bool destroysPending() const { return !pendingDestroy_.empty(); }

    // Recorded only: the game loads one scene and never replaces it.
    void keepAcrossLoads(GameObject* object);
    bool keptAcrossLoads(const GameObject* object) const;

    // --- used by the engine's frame and the content loader ---
    // Puts the components made since the last call into the two lists below, each after every
    // component of its rank or a lower one. The frame calls it before it starts and updates, so
    // that components made while it walks the lists wait, unmoved, for the next frame.
    void orderNewComponents();
    // The components that have not started yet, in the update order: the frame starts them and
    // then drops the ones it started from this list.
    std::vector<Component*>& componentsToStart() { return toStart_; }
    // The components whose class has an update of its own, in the update order; the frame
    // updates no others (the base's update does nothing).
    const std::vector<Component*>& componentsToUpdate() const { return toUpdate_; }
    // Takes over objects built outside the scene (by the content loader), listed in creation
    // order, and wakes their components in that order.
    void adopt(std::vector<std::unique_ptr<GameObject>> objects);
    // Puts a component added to a live object into the frame order and wakes it.
    void registerComponent(Component& component);
    void sweepDestroyed();
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    Engine& engine() const { return engine_; }
    long frameCount = 0;

private:
    void markDestroyed(GameObject& object);
    GameObject* copyTree(const GameObject& original, GameObject* parent, RemapTable& remap,
                         std::vector<std::pair<Component*, const Component*>>& copiedComponents);
    void awakeAll(const std::vector<Component*>& components);
    // Puts a new component into the frame's lists.
    void track(Component& component);

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Component*> toStart_;                   // update order
    std::vector<Component*> toUpdate_;                  // update order
    std::vector<Component*> notOrderedYet_;             // creation order
    std::vector<GameObject*> pendingDestroy_;
    std::vector<ObjectId> kept_;
};

}  // namespace engine
