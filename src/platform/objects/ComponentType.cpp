/*
 * Keeps the by-name table of component types and does the type-independent work on their fields.
 * Types enter the registry as they are first used, and make() then creates components stamped with
 * their type. A FieldList applies the same stored functions to whichever owner it is given:
 * loading from JSON goes by name, while cooking and reading go by position and so depend on the
 * order of declaration. Copying an owner's fields comes before remapping, which redirects the
 * copied references.
 */
#include "platform/objects/GameObject.h"

#include <algorithm>
#include <map>

#include "platform/text/Decimal.h"

namespace engine {

namespace {
std::map<std::string, ComponentType*, std::less<>>& registry() {
    // Built at the first call, so a type may register even during static initialization. The map
    // holds pointers it does not own, and std::less<> lets a string_view be looked up without
    // making a string.
    static std::map<std::string, ComponentType*, std::less<>> types;
    return types;
}
}  // namespace

const ComponentType* ComponentRegistry::find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

// emplace() leaves an existing entry alone: the first type under a name stays.
void ComponentRegistry::add(ComponentType* type) { registry().emplace(type->name, type); }

uint64_t ComponentRegistry::fieldsFingerprint() {
    // FNV-1a over every type's name and its fields' names, in the registry's order (by name).
    uint64_t hash = 0xcbf29ce484222325u;
    auto mix = [&](std::string_view text) {
        for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3u;
        hash = (hash ^ 0xff) * 0x100000001b3u;  // the end of a name: "ab","c" is not "a","bc"
    };
    // Fields go in by table order, so swapping two of them changes the number, as it changes the
    // cooked layout.
    for (const auto& [name, type] : registry()) {
        mix(name);
        if (type->fields)
            for (const auto& field : type->fields->fields) mix(field.name);
    }
    return hash;
}

void ComponentRegistry::setUpdateOrder(std::initializer_list<std::string_view> first) {
    // Cleared first, so a type missing from the new list falls back behind the ranked ones.
    for (auto& [name, type] : registry()) type->updateRank = ComponentType::kUnranked;
    // The rank grows only when a name is found: for a list of A, an unknown name and B, A gets 0
    // and B gets 1.
    int rank = 0;
    for (std::string_view listed : first)
        if (auto it = registry().find(listed); it != registry().end()) it->second->updateRank = rank++;
}

const ComponentMethod* ComponentType::findMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (std::string_view(m.name) == method) return &m;
    return nullptr;
}

void ComponentType::addMethod(const char* methodName, const ComponentMethod::Member& member,
                              decltype(ComponentMethod::invoke) invoke) {
    methods.push_back({methodName, member, invoke});
}

std::unique_ptr<Component> ComponentType::make() const {
    auto component = create();
    // create() only constructs; type() and the kind checks depend on what is filled in here.
    component->type_ = this;
    // The first tag is the class's own; any further ones are bases.
    component->ownKind_ = kinds.empty() ? nullptr : kinds.front();
    component->hasBaseKinds_ = kinds.size() > 1;
    return component;
}

std::string numberText(double value) { return significantDigits(value, 6); }

void FieldList::add(const Field& field) {
    fields.push_back(field);
#ifndef PACKITUP_COOKED_CONTENT_ONLY
    // Stamped on the stored copy, so a later absentFields() call does not alter fields already
    // added.
    fields.back().whenAbsent = whenAbsent_;
#endif
}

const FieldList::Field* FieldList::find(std::string_view name) const {
    for (const auto& f : fields)
        if (std::string_view(f.name) == name) return &f;
    return nullptr;
}

#ifndef PACKITUP_COOKED_CONTENT_ONLY
bool FieldList::loadAll(void* owner, const Json& json, LoadContext& ctx) const {
    if (!json.isObject()) return ctx.fail(json, "expected an object");
    for (const auto& [name, value] : json.members()) {
        const Field* f = find(name);
        // Pushed around the load so that an error names this field, and popped before the early
        // return so the path stays balanced.
        ctx.push(name);
        bool ok = f ? f->load(*f, owner, value, ctx) : ctx.fail(value, "unknown field");
        ctx.pop();
        if (!ok) return false;
    }
    // Runs after every given member has loaded. An absent field was not touched, so the warning
    // can show its initial value straight from the owner.
    for (const Field& f : fields) {
        if (f.whenAbsent == WhenAbsent::KeepsDefault || json.find(f.name)) continue;
        if (f.whenAbsent == WhenAbsent::Refused)
            return ctx.failAtPath(json, {f.name}, "missing: the game gives it no initial value, so the content sets it");
        ctx.warn(json, {f.name}, "missing: plays with its initial value, " + f.value(f, owner));
    }
    return true;
}

void FieldList::cookAll(const void* owner, CookedWriter& out) const {
    // No names are written, so readAll() must visit the same fields in the same order.
    for (const auto& f : fields) f.cook(f, owner, out);
}
#endif

void FieldList::readAll(void* owner, CookedReader& in) const {
    for (const auto& f : fields) f.read(f, owner, in);
}

void FieldList::copyAll(void* to, const void* from) const {
    // References are copied as they are and still point at the originals until remapAll() runs.
    for (const auto& f : fields) f.copy(f, to, from);
}

void FieldList::remapAll(void* owner, const RemapTable& table) const {
    for (const auto& f : fields)
        if (f.remap) f.remap(f, owner, table);
}

Component* findComponentByName(GameObject& object, const std::string& typeName) {
    // Matches the exact type name, so a derived class is not found under its base's name; the
    // first match wins.
    for (const auto& c : object.components())
        if (c->type().name == typeName) return c.get();
    return nullptr;
}

bool ComponentType::is(const char* kind) const {
    // Compares tag addresses, not text; each component class has a tag of its own.
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool isComponentOfKind(const Component* component, const char* kind) {
    // A null component is of no kind.
    return component && component->type().is(kind);
}

}  // namespace engine
