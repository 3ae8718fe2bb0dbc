// Field tables: each component type and each authored record declares its fields once (name and
// member pointer), and that one declaration loads the field from content, cooks it and reads it
// back, copies it when an object is instantiated and remaps its references to the copy. Also the
// registry of component types and their methods callable by name (delayed calls, buttons).
//
// A build with PACKITUP_COOKED_CONTENT_ONLY (the page) reads cooked content alone: its fields
// neither load from JSON nor cook, and the checks of loaded fields are left out, so that none of
// that code is in its download.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/objects/ComponentKind.h"
#include "platform/objects/Cooked.h"
#include "platform/objects/Ref.h"
#include "platform/text/Json.h"

namespace engine {

class Component;
class GameObject;

// --- loading context -----------------------------------------------------------------------

// The path of names that content errors give a field ("Main Camera/components/EnterScript/
// levelData/0/floorNum"), joined. Object names are not split again: a name may hold a '/'.
std::string joinFieldPath(const std::vector<std::string>& segments);

// What a field needs while it is read from a content file: reference resolution and error reporting.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The object at a path of names ("Box/Guides") among this file's objects, or nullptr.
    virtual GameObject* objectAtPath(const std::string& path) = 0;
    // The template at a resource path, or nullptr when there is none.
    virtual GameObject* templateAt(const std::string& path) = 0;

    // Records the first error only: where it is, which field, and why. Always returns false.
    bool fail(const Json& at, const std::string& message);
    // The same about one member of a component's fields: it points at that member's value and
    // names it in the path; when the member is absent, at the fields themselves.
    bool failAtField(const Json& fields, const char* key, const std::string& message);
    // The same about a value deeper in the fields ({"states", "2", "name"}): it points at the
    // deepest value of the path that is there and names the whole path.
    bool failAtPath(const Json& fields, const std::vector<std::string>& path, const std::string& message);
    bool failed() const { return failed_; }
    const std::string& errorMessage() const { return message_; }
    TextPosition errorPosition() const { return position_; }
    std::string errorFieldPath() const { return errorPath_; }

    // The path of the field being read, for messages: "Box/components/Box/unitLength".
    void push(std::string segment) { path_.push_back(std::move(segment)); }
    void pop() { path_.pop_back(); }
    std::string fieldPath() const;
    const std::vector<std::string>& pathSegments() const { return path_; }

    // Turns a reference object ({"ref": ...} or {"template": ...}) into an object; null gives none.
    bool resolveObject(const Json& value, GameObject*& out);

    // Something the content leaves to the game that plays as defined, but that its author should
    // know of: where (`at`, the field `path` below the one being read) and why. Loading goes on.
    struct Warning {
        TextPosition position;
        std::string fieldPath;
        std::string message;
    };
    void warn(const Json& at, const std::vector<std::string>& path, const std::string& message);
    const std::vector<Warning>& warnings() const { return warnings_; }

private:
    std::vector<Warning> warnings_;
    std::vector<std::string> path_;
    bool failed_ = false;
    std::string message_;
    std::string errorPath_;
    TextPosition position_;
};

// Maps objects and components of a copied hierarchy to their copies. Kept sorted: a copy is some
// dozens of objects, and a hash table would add more code to the page's download than it saves time.
class RemapTable {
public:
    void add(ObjectId from, ObjectId to) {
        const uint64_t k = key(from);
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), k, [](const auto& pair, uint64_t v) { return pair.first < v; });
        if (it != pairs_.end() && it->first == k) it->second = to;
        else pairs_.insert(it, {k, to});
    }
    ObjectId operator()(ObjectId id) const {
        const uint64_t k = key(id);
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), k, [](const auto& pair, uint64_t v) { return pair.first < v; });
        return it != pairs_.end() && it->first == k ? it->second : id;
    }

private:
    static uint64_t key(ObjectId id) { return (uint64_t(id.slot) << 32) | id.generation; }
    std::vector<std::pair<uint64_t, ObjectId>> pairs_;  // by key
};

// --- enums in content ------------------------------------------------------------------------

// Specialise with `static constexpr std::array names{"A", "B"}` (in value order from 0) to let an
// enumeration be authored by name.
template <class E>
struct EnumNames;

template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> : std::true_type {};

template <class E>
const char* enumName(E value) {
    auto index = size_t(value);
    return index < EnumNames<E>::names.size() ? EnumNames<E>::names[index] : "?";
}

// --- field codecs ------------------------------------------------------------------------------

template <class T>
struct FieldTable;

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::describe(std::declval<FieldTable<T>&>()))>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
T* getComponentOf(GameObject& object);  // defined with GameObject
Component* findComponentByName(GameObject& object, const std::string& typeName);
// Whether there is a component and its class is the kind tagged or derives from it (Kinds).
bool isComponentOfKind(const Component* component, const char* kind);

template <class V>
struct Codec {
    static bool load(V& out, const Json& json, LoadContext& ctx);
    static void cook(const V& value, CookedWriter& out);
    static void read(V& out, CookedReader& in);
    static void remap(V& value, const RemapTable& table);
};

bool loadFloats(float* out, int count, const Json& json, LoadContext& ctx);

template <class V>
bool Codec<V>::load(V& out, const Json& json, LoadContext& ctx) {
    if constexpr (std::is_same_v<V, bool>) {
        if (!json.isBool()) return ctx.fail(json, "expected a boolean");
        out = json.asBool();
        return true;
    } else if constexpr (std::is_enum_v<V>) {
        static_assert(HasEnumNames<V>::value, "declare EnumNames<E> to author this enumeration");
        if (!json.isString()) return ctx.fail(json, "expected a name");
        const auto& names = EnumNames<V>::names;
        for (size_t i = 0; i < names.size(); ++i)
            if (json.asString() == names[i]) {
                out = static_cast<V>(i);
                return true;
            }
        return ctx.fail(json, "unknown value \"" + json.asString() + "\"");
    } else if constexpr (std::is_integral_v<V>) {
        if (!json.isNumber()) return ctx.fail(json, "expected a number");
        double number = json.asNumber();
        if (number != std::floor(number) || number < double(std::numeric_limits<V>::min()) ||
            number > double(std::numeric_limits<V>::max()))
            return ctx.fail(json, "expected a whole number in range");
        out = static_cast<V>(number);
        return true;
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!json.isNumber()) return ctx.fail(json, "expected a number");
        if (std::fabs(json.asNumber()) > double(std::numeric_limits<V>::max()))
            return ctx.fail(json, "number out of range for a float");
        out = static_cast<V>(json.asNumber());
        return true;
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!json.isString()) return ctx.fail(json, "expected a string");
        out = json.asString();
        return true;
    } else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                         std::is_same_v<V, glm::vec4>) {
        return loadFloats(&out[0], V::length(), json, ctx);
    } else if constexpr (IsVector<V>::value) {
        if (!json.isArray()) return ctx.fail(json, "expected an array");
        V items(json.items().size());
        for (size_t i = 0; i < items.size(); ++i) {
            ctx.push(std::to_string(i));
            bool ok = Codec<typename V::value_type>::load(items[i], json.items()[i], ctx);
            ctx.pop();
            if (!ok) return false;
        }
        out = std::move(items);
        return true;
    } else if constexpr (IsRef<V>::value) {
        using Target = std::remove_pointer_t<decltype(std::declval<V>().get())>;
        GameObject* object = nullptr;
        if (!ctx.resolveObject(json, object)) return false;
        if constexpr (std::is_same_v<Target, GameObject>) {
            out = V(object);
        } else {
            if (!object) {
                out = V();
                return true;
            }
            // resolveObject has made sure that a component it names is there.
            const Json* typeName = json.find("component");
            Component* component = typeName ? findComponentByName(*object, typeName->asString()) : getComponentOf<Target>(*object);
            const bool fits = std::is_same_v<Target, Component> ? component != nullptr : isComponentOfKind(component, &componentKind<Target>);
            if (!fits)
                return ctx.fail(json, typeName ? "the component named is not of the kind this field holds"
                                               : "the referenced object has no such component");
            out = V(static_cast<Target*>(component));
        }
        return true;
    } else if constexpr (IsRecord<V>::value) {
        return FieldTable<V>::instance().loadAll(out, json, ctx);
    } else {
        static_assert(sizeof(V) == 0, "this field type cannot be authored");
    }
}

template <class V>
void Codec<V>::cook(const V& value, CookedWriter& out) {
    if constexpr (std::is_same_v<V, bool>) {
        out.byte(value ? 1 : 0);
    } else if constexpr (std::is_enum_v<V>) {
        out.count(uint64_t(value));
    } else if constexpr (std::is_integral_v<V>) {
        out.integer(int64_t(value));
    } else if constexpr (std::is_floating_point_v<V>) {
        out.number(value);
    } else if constexpr (std::is_same_v<V, std::string>) {
        out.text(value);
    } else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                         std::is_same_v<V, glm::vec4>) {
        for (int i = 0; i < V::length(); ++i) out.number(value[i]);
    } else if constexpr (IsVector<V>::value) {
        out.count(value.size());
        for (const auto& item : value) Codec<typename V::value_type>::cook(item, out);
    } else if constexpr (IsRef<V>::value) {
        using Target = std::remove_pointer_t<decltype(std::declval<V>().get())>;
        if constexpr (std::is_same_v<Target, GameObject>) out.object(value.get());
        else out.component(value.get());
    } else if constexpr (IsRecord<V>::value) {
        FieldTable<V>::instance().cookAll(value, out);
    } else {
        static_assert(sizeof(V) == 0, "this field type cannot be cooked");
    }
}

template <class V>
void Codec<V>::read(V& out, CookedReader& in) {
    if constexpr (std::is_same_v<V, bool>) {
        const uint8_t value = in.byte();
        if (value > 1) in.fail("expected a boolean");
        out = value == 1;
    } else if constexpr (std::is_enum_v<V>) {
        const uint64_t index = in.count();
        if (index >= EnumNames<V>::names.size()) in.fail("no such value");
        else out = static_cast<V>(index);
    } else if constexpr (std::is_integral_v<V>) {
        const int64_t value = in.integer();
        if (value < int64_t(std::numeric_limits<V>::min()) || uint64_t(std::max<int64_t>(value, 0)) > uint64_t(std::numeric_limits<V>::max()))
            in.fail("a whole number out of range");
        else out = static_cast<V>(value);
    } else if constexpr (std::is_same_v<V, float>) {
        out = in.numberFloat();
    } else if constexpr (std::is_same_v<V, double>) {
        out = in.numberDouble();
    } else if constexpr (std::is_same_v<V, std::string>) {
        out = in.text();
    } else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                         std::is_same_v<V, glm::vec4>) {
        for (int i = 0; i < V::length(); ++i) out[i] = in.numberFloat();
    } else if constexpr (IsVector<V>::value) {
        V items(in.items());
        for (auto& item : items) Codec<typename V::value_type>::read(item, in);
        out = std::move(items);
    } else if constexpr (IsRef<V>::value) {
        using Target = std::remove_pointer_t<decltype(std::declval<V>().get())>;
        if constexpr (std::is_same_v<Target, GameObject>) {
            out = V(in.object());
        } else {
            const char* kind = std::is_same_v<Target, Component> ? nullptr : &componentKind<Target>;
            out = V(static_cast<Target*>(in.component(kind)));
        }
    } else if constexpr (IsRecord<V>::value) {
        FieldTable<V>::instance().readAll(out, in);
    } else {
        static_assert(sizeof(V) == 0, "this field type cannot be read cooked");
    }
}

template <class V>
void Codec<V>::remap(V& value, const RemapTable& table) {
    if constexpr (IsRef<V>::value) {
        value = V::fromId(table(value.id()));
    } else if constexpr (IsVector<V>::value) {
        for (auto& item : value) Codec<typename V::value_type>::remap(item, table);
    } else if constexpr (IsRecord<V>::value) {
        FieldTable<V>::instance().remapAll(value, table);
    }
}

// --- field tables ------------------------------------------------------------------------------

// A number as messages about content show it: "100", "0.6", "1e+30".
std::string numberText(double value);

// What loading makes of a field that the content leaves out.
enum class WhenAbsent {
    KeepsDefault,  // the engine's own fields: the default their declaration documents, quietly
    Warns,         // a game field with an initial value of its own: played with it, and a warning names it
    Refused,       // a game field that only the content sets: a content error
};

// A field's value as a warning shows it: "100", "true", "Idle", "\"\"", "none", "empty".
template <class V>
std::string valueText(const V& value) {
    if constexpr (std::is_same_v<V, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_enum_v<V>) {
        return enumName(value);
    } else if constexpr (std::is_arithmetic_v<V>) {
        return numberText(double(value));
    } else if constexpr (std::is_same_v<V, std::string>) {
        return "\"" + value + "\"";
    } else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                         std::is_same_v<V, glm::vec4>) {
        std::string text = "(";
        for (int i = 0; i < V::length(); ++i) text += (i ? ", " : "") + numberText(double(value[i]));
        return text + ")";
    } else if constexpr (IsVector<V>::value) {
        return value.empty() ? "empty" : std::to_string(value.size()) + " entries";
    } else if constexpr (IsRef<V>::value) {
        return value ? "an object" : "none";
    } else {
        return "its initial fields";
    }
}

// Whether a field of type V can hold references that a copied hierarchy remaps.
template <class V>
constexpr bool holdsReferences() {
    if constexpr (IsRef<V>::value || IsRecord<V>::value) return true;
    else if constexpr (IsVector<V>::value) return holdsReferences<typename V::value_type>();
    else return false;
}

// The fields of one owner type, without the type: the table's work is done here once for every
// owner, so that registering hundreds of fields costs a call each and no code per owner.
class FieldList {
public:
    using Member = std::array<unsigned char, sizeof(int FieldList::*)>;  // a member pointer's bytes
    // One field: its name, its member pointer kept as plain bytes, and plain functions made once
    // per owner and member type that turn the bytes back into the member pointer.
    struct Field {
        const char* name;  // a literal of the type's describe
        Member member;
        void (*read)(const Field&, void* owner, CookedReader&);
        void (*copy)(const Field&, void* to, const void* from);
        void (*remap)(const Field&, void* owner, const RemapTable&);  // null when the type holds no references
#ifndef PACKITUP_COOKED_CONTENT_ONLY
        bool (*load)(const Field&, void* owner, const Json&, LoadContext&) = nullptr;
        void (*cook)(const Field&, const void* owner, CookedWriter&) = nullptr;
        std::string (*value)(const Field&, const void* owner) = nullptr;  // the value, as a warning shows it
        WhenAbsent whenAbsent = WhenAbsent::KeepsDefault;
#endif
    };
    std::vector<Field> fields;

    // Adds the field, which loads as absentFields last said. Out of line: every field of every
    // type is added by a call of its own.
    [[gnu::noinline]] void add(const Field& field);
    // How the fields added from now on load when the content leaves them out.
    void absentFields(WhenAbsent whenAbsent) { whenAbsent_ = whenAbsent; }
    const Field* find(std::string_view name) const;
#ifndef PACKITUP_COOKED_CONTENT_ONLY
    // Reads a JSON object into `owner`: every member must name a field; an absent field keeps its
    // initial value, with a warning or a content error as its WhenAbsent says.
    bool loadAll(void* owner, const Json& json, LoadContext& ctx) const;
    // Writes every field, in the order they were added, for readAll.
    void cookAll(const void* owner, CookedWriter& out) const;
#endif
    void readAll(void* owner, CookedReader& in) const;
    void copyAll(void* to, const void* from) const;
    void remapAll(void* owner, const RemapTable& table) const;

private:
    WhenAbsent whenAbsent_ = WhenAbsent::KeepsDefault;
};

template <class Owner>
struct FieldTable : FieldList {
    // `member` may belong to a base class of Owner, so a component can share authored fields.
    template <class V, class Base, class = std::enable_if_t<std::is_base_of_v<Base, Owner>>>
    FieldTable& field(const char* name, V Base::*member) {
        V Owner::*own = member;
        static_assert(sizeof own == sizeof(Member), "member pointers of every type have one size");
        Field made{name, {}, &readMember<V>, &copyMember<V>, holdsReferences<V>() ? &remapMember<V> : nullptr};
        std::memcpy(made.member.data(), &own, sizeof own);
#ifndef PACKITUP_COOKED_CONTENT_ONLY
        made.load = &loadMember<V>;
        made.cook = &cookMember<V>;
        made.value = &memberValue<V>;
#endif
        add(made);
        return *this;
    }
    FieldTable& absentFields(WhenAbsent whenAbsent) {
        FieldList::absentFields(whenAbsent);
        return *this;
    }

#ifndef PACKITUP_COOKED_CONTENT_ONLY
    bool loadAll(Owner& owner, const Json& json, LoadContext& ctx) const { return FieldList::loadAll(&owner, json, ctx); }
    void cookAll(const Owner& owner, CookedWriter& out) const { FieldList::cookAll(&owner, out); }
#endif
    void readAll(Owner& owner, CookedReader& in) const { FieldList::readAll(&owner, in); }
    void copyAll(Owner& to, const Owner& from) const { FieldList::copyAll(&to, &from); }
    void remapAll(Owner& owner, const RemapTable& table) const { FieldList::remapAll(&owner, table); }

    // Records describe themselves with `static void describe(FieldTable<T>&)`.
    static const FieldTable& instance() {
        static const FieldTable table = [] {
            FieldTable t;
            Owner::describe(t);
            return t;
        }();
        return table;
    }

private:
    template <class V>
    static V Owner::*memberOf(const Field& f) {
        V Owner::*member;
        std::memcpy(&member, f.member.data(), sizeof member);
        return member;
    }
    template <class V>
    static bool loadMember(const Field& f, void* owner, const Json& j, LoadContext& c) {
        return Codec<V>::load(static_cast<Owner*>(owner)->*memberOf<V>(f), j, c);
    }
    template <class V>
    static void cookMember(const Field& f, const void* owner, CookedWriter& out) {
        Codec<V>::cook(static_cast<const Owner*>(owner)->*memberOf<V>(f), out);
    }
    template <class V>
    static void readMember(const Field& f, void* owner, CookedReader& in) {
        Codec<V>::read(static_cast<Owner*>(owner)->*memberOf<V>(f), in);
    }
    template <class V>
    static void copyMember(const Field& f, void* to, const void* from) {
        const auto member = memberOf<V>(f);
        static_cast<Owner*>(to)->*member = static_cast<const Owner*>(from)->*member;
    }
    template <class V>
    static void remapMember(const Field& f, void* owner, const RemapTable& t) {
        Codec<V>::remap(static_cast<Owner*>(owner)->*memberOf<V>(f), t);
    }
    template <class V>
    static std::string memberValue(const Field& f, const void* owner) {
        return valueText(static_cast<const Owner*>(owner)->*memberOf<V>(f));
    }
};

// --- component types ---------------------------------------------------------------------------

// What the engine knows of one component type: how to make it, its authored fields and the
// methods that content and delayed calls may name.
// A method of a component type that content and delayed calls may name: the member function
// pointer kept as bytes beside one plain function, made per component type, that calls it.
struct ComponentMethod {
    using Member = std::array<unsigned char, sizeof(void (Component::*)())>;
    const char* name;  // a literal of the type's describe
    Member member;
    void (*invoke)(const ComponentMethod&, Component&);

    void operator()(Component& component) const { invoke(*this, component); }
};

struct ComponentType {
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;
    const FieldList* fields = nullptr;
#ifndef PACKITUP_COOKED_CONTENT_ONLY
    // Loads the fields from JSON, then holds them to the type's check.
    bool (*loadFields)(Component&, const Json&, LoadContext&) = nullptr;
    void (*cookFields)(const Component&, CookedWriter&) = nullptr;
#endif
    void (*readFields)(Component&, CookedReader&) = nullptr;
    void (*copyFields)(Component&, const Component&) = nullptr;
    void (*remapFields)(Component&, const RemapTable&) = nullptr;
    std::vector<ComponentMethod> methods;
    // The tags of the classes a component of this type is: its own, then those of the component
    // classes it derives from (see Kinds).
    std::vector<const char*> kinds;
    bool is(const char* kind) const;
    // Whether the class has an update() of its own. The frame calls no other: the base's does
    // nothing, and most components (meshes, colliders) would only cost a walk up their parents.
    bool updates = true;
    // Where components of this type start and update in a frame: lowest rank first, and in the
    // order they were made within a rank. ComponentRegistry::setUpdateOrder sets it.
    int updateRank = kUnranked;
    static constexpr int kUnranked = 1 << 20;

    const ComponentMethod* findMethod(std::string_view method) const;
    void addMethod(const char* name, const ComponentMethod::Member& member, decltype(ComponentMethod::invoke) invoke);
    // Makes a component of this type; it is not attached to any object yet.
    std::unique_ptr<Component> make() const;
};

class ComponentRegistry {
public:
    static const ComponentType* find(std::string_view name);
    static void add(ComponentType* type);
    // What the registered types and their fields are, in one number: cooked content is read by
    // the build whose types wrote it, as the order of its fields is theirs.
    static uint64_t fieldsFingerprint();
    // The update order: the types named start and update first, in the order listed, then those
    // of every other type. Replaces the order set before; components already made keep their
    // places. A name no type has is passed over.
    static void setUpdateOrder(std::initializer_list<std::string_view> first);
};

// What a component class hands to its `describe`: its fields and its methods callable by name.
template <class C>
struct TypeBuilder {
    using FieldsTest = bool (*)(C&, const Json& fields, LoadContext& ctx);
    FieldTable<C>& fields;
    ComponentType& type;
    FieldsTest& test;
    template <class V, class Base>
    TypeBuilder& field(const char* name, V Base::*member) {
        fields.field(name, member);
        return *this;
    }
    // How the fields declared from now on load when the content leaves them out (the engine's
    // own keep their defaults quietly unless they say otherwise).
    TypeBuilder& absentFields(WhenAbsent whenAbsent) {
        fields.absentFields(whenAbsent);
        return *this;
    }
    TypeBuilder& method(const char* name, void (C::*fn)()) {
        static_assert(sizeof fn == sizeof(ComponentMethod::Member), "member function pointers of every class have one size");
        ComponentMethod::Member bytes;
        std::memcpy(bytes.data(), &fn, sizeof fn);
        type.addMethod(name, bytes, &invokeMethod);
        return *this;
    }
    // A test of the loaded fields as a whole (a button's method must exist on its target, say).
    // It reports through ctx.fail(json, ...) and returns false on a content error. Cooked content
    // passed it when it was cooked.
    TypeBuilder& check(FieldsTest fieldsTest) {
#ifndef PACKITUP_COOKED_CONTENT_ONLY
        test = fieldsTest;
#else
        (void)fieldsTest;
#endif
        return *this;
    }

private:
    static void invokeMethod(const ComponentMethod& method, Component& component) {
        void (C::*fn)();
        std::memcpy(&fn, method.member.data(), sizeof fn);
        (static_cast<C&>(component).*fn)();
    }
};

template <class C, class = void>
struct HasDescribe : std::false_type {};
template <class C>
struct HasDescribe<C, std::void_t<decltype(C::describe(std::declval<TypeBuilder<C>&>()))>> : std::true_type {};

// The type record of component class C, built and registered on first use. C names itself with
// `static constexpr const char* kTypeName` and may declare `static void describe(TypeBuilder<C>&)`.
template <class C>
const ComponentType& componentType() {
    static const ComponentType* type = [] {
        static FieldTable<C> fields;
        static ComponentType made;
        static typename TypeBuilder<C>::FieldsTest test = nullptr;
        made.name = C::kTypeName;
        // A class that inherits its base's ComponentKinds would pass for its base alone.
        static_assert(kKindsStartWithSelf<C, typename KindsOf<C>::type>, "a class deriving from a component class names its own ComponentKinds");
        made.kinds = KindsOf<C>::type::tags();
        made.create = [] { return std::unique_ptr<Component>(new C()); };
        // &C::update names the class that declares it: Component's own unless C or a base overrides it.
        made.updates = !std::is_same_v<decltype(&C::update), void (Component::*)()>;
        TypeBuilder<C> builder{fields, made, test};
        if constexpr (HasDescribe<C>::value) C::describe(builder);
        made.fields = &fields;
#ifndef PACKITUP_COOKED_CONTENT_ONLY
        made.loadFields = [](Component& c, const Json& j, LoadContext& ctx) {
            return fields.loadAll(static_cast<C&>(c), j, ctx) && (!test || test(static_cast<C&>(c), j, ctx));
        };
        made.cookFields = [](const Component& c, CookedWriter& out) { fields.cookAll(static_cast<const C&>(c), out); };
#endif
        made.readFields = [](Component& c, CookedReader& in) { fields.readAll(static_cast<C&>(c), in); };
        made.copyFields = [](Component& to, const Component& from) {
            fields.copyAll(static_cast<C&>(to), static_cast<const C&>(from));
        };
        made.remapFields = [](Component& c, const RemapTable& t) { fields.remapAll(static_cast<C&>(c), t); };
        ComponentRegistry::add(&made);
        return &made;
    }();
    return *type;
}

}  // namespace engine
