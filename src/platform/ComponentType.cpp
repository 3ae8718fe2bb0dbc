#include "platform/GameObject.h"

#include <map>

namespace engine {

namespace {
// A local static is built on first use, so a type may register during static initialisation,
// whatever the order of source files.
std::map<std::string, const ComponentType*, std::less<>>& registry() {
    static std::map<std::string, const ComponentType*, std::less<>> types;
    return types;
}
}  // namespace

const ComponentType* ComponentRegistry::find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

// emplace keeps the first type registered under a name and ignores a second one. Only the pointer
// is stored, so the record must stay alive.
void ComponentRegistry::add(const ComponentType* type) { registry().emplace(type->name, type); }

std::unique_ptr<Component> ComponentType::make() const {
    auto component = create();
    component->type_ = this;
    return component;
}

const char* componentTypeNameOf(const Component& component) { return component.type().name.c_str(); }

Component* findComponentByName(GameObject& object, const std::string& typeName) {
    for (const auto& c : object.components())
        if (c->type().name == typeName) return c.get();
    return nullptr;
}

}  // namespace engine
