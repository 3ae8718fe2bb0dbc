/*
 * Takes objects and their components from creation to removal. New components wait in
 * notOrderedYet_ until orderNewComponents() sorts them into the start and update lists, so an
 * awake() that adds components leaves those two lists alone. Destruction also has two steps:
 * destroy() only marks, and sweepDestroyed() later takes the pointers out of the lists before it
 * frees what they point to.
 */
#include "platform/objects/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    // Components go before any object, so no component outlives the object it points at.
    for (auto& object : objects_) object->components_.clear();
    objects_.clear();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& created = *object;
    created.scene_ = this;
    objects_.push_back(std::move(object));
    // With keepWorld false the local values stay, so the new object sits at its parent's origin.
    if (parent) created.transform().setParent(parent, false);
    return created;
}

GameObject* Scene::find(const std::string& name) const {
    for (const auto& object : objects_)
        if (object->name() == name && object->activeInHierarchy()) return object.get();
    return nullptr;
}

void Scene::track(Component& component) {
    component.createdInFrame_ = frameCount;
    notOrderedYet_.push_back(&component);
}

namespace {
// At the end, then back past every component of a higher rank.
void insertByRank(std::vector<Component*>& ordered, Component* component) {
    const int rank = component->type().updateRank;
    ordered.push_back(component);
    // Stops at an equal rank, which keeps creation order within a rank: a new 2 put into 1, 2, 3,
    // 3 moves past both 3s and lands after the old 2.
    for (size_t at = ordered.size() - 1; at > 0 && ordered[at - 1]->type().updateRank > rank; --at)
        std::swap(ordered[at], ordered[at - 1]);
}
}  // namespace

void Scene::orderNewComponents() {
    for (Component* component : notOrderedYet_) {
        insertByRank(toStart_, component);
        if (component->type().updates) insertByRank(toUpdate_, component);
    }
    notOrderedYet_.clear();
}

void Scene::registerComponent(Component& component) {
    track(component);
    component.awake();
}

void Scene::awakeAll(const std::vector<Component*>& components) {
    // The whole batch is tracked first, so components that an awake() adds come after it in
    // creation order.
    for (Component* c : components) track(*c);
    // Every copy is in place and remapped before the first awake runs.
    for (Component* c : components) c->awake();
}

void Scene::adopt(std::vector<std::unique_ptr<GameObject>> objects) {
    // Collected in a list of its own, because awake() may create objects and so grow objects_. No
    // component wakes until all the objects are in the scene.
    std::vector<Component*> components;
    for (auto& object : objects) {
        object->scene_ = this;
        for (auto& c : object->components_) components.push_back(c.get());
        objects_.push_back(std::move(object));
    }
    awakeAll(components);
}

GameObject* Scene::copyTree(const GameObject& original, GameObject* parent, RemapTable& remap,
                            std::vector<std::pair<Component*, const Component*>>& copiedComponents) {
    GameObject& copy = createObject(original.name(), parent);
    copy.setLayer(original.layer());
    copy.setActive(original.activeSelf());
    copy.transform().setLocalPosition(original.transform().localPosition());
    copy.transform().setLocalRotation(original.transform().localRotation());
    copy.transform().setLocalScale(original.transform().localScale());
    remap.add(original.objectId(), copy.objectId());
    for (const auto& component : original.components()) {
        auto made = component->type().make();
        remap.add(component->objectId(), made->objectId());
        // These raw pointers stay valid when the owning unique_ptr is moved into the copy below,
        // since the component itself does not move.
        copiedComponents.emplace_back(made.get(), component.get());
        made->owner_ = &copy;
        made->type_ = &component->type();
        copy.components_.push_back(std::move(made));
    }
    for (const GameObject* child : original.children_) copyTree(*child, &copy, remap, copiedComponents);
    return &copy;
}

GameObject* Scene::instantiate(const GameObject& original, GameObject* parent) {
    RemapTable remap;
    std::vector<std::pair<Component*, const Component*>> copied;
    GameObject* root = copyTree(original, parent, remap, copied);
    root->setName(original.name() + "(Clone)");
    std::vector<Component*> components;
    // Runs only once the whole tree is copied: a field may refer to an object further down, and
    // the remap table has to hold that one as well. Fields are copied before they are remapped, as
    // the remapping works on the copied handles.
    for (auto [copy, source] : copied) {
        copy->type().copyFields(*copy, *source);
        copy->type().remapFields(*copy, remap);
        components.push_back(copy);
    }
    awakeAll(components);
    return root;
}

void Scene::markDestroyed(GameObject& object) {
    if (!object.destroying_) {
        object.destroying_ = true;
        pendingDestroy_.push_back(&object);
    }
    // Goes down even when this object was already marked, so children attached since then are
    // reached.
    for (GameObject* child : object.children_) markDestroyed(*child);
}

void Scene::destroy(GameObject* object) {
    // An object of another scene, or a template, whose scene is null, is left alone.
    if (object && object->scene_ == this) markDestroyed(*object);
}

void Scene::sweepDestroyed() {
    if (pendingDestroy_.empty()) return;
    // Children given to a doomed parent after the request go with it too.
    for (size_t i = 0, marked = pendingDestroy_.size(); i < marked; ++i) markDestroyed(*pendingDestroy_[i]);
    const auto doomed = [](Component* c) { return c->gameObject().destroying(); };
    // The test reads each component's object, so the lists must be filtered while the components
    // still exist.
    std::erase_if(toStart_, doomed);
    std::erase_if(toUpdate_, doomed);
    std::erase_if(notOrderedYet_, doomed);
    for (GameObject* object : pendingDestroy_) {
        GameObject* parent = object->parent_;
        // A parent that is going too needs no tidying. It can still be read here, because the
        // objects themselves are freed only at the end.
        if (parent && !parent->destroying_) std::erase(parent->children_, object);
        object->components_.clear();
    }
    pendingDestroy_.clear();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroying_; });
}

void Scene::keepAcrossLoads(GameObject* object) {
    // Keeps the id, not the pointer, and adds it once however often this is called.
    if (object && !keptAcrossLoads(object)) kept_.push_back(object->objectId());
}

bool Scene::keptAcrossLoads(const GameObject* object) const {
    return object && std::find(kept_.begin(), kept_.end(), object->objectId()) != kept_.end();
}

}  // namespace engine
