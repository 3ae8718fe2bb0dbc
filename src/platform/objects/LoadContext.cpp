// What a field reports to while it loads from JSON: where the first fault is and which field,
// the warnings, and references resolved through the file being read.
#include "platform/objects/GameObject.h"

namespace engine {

// Joins segments with slashes, so {"a", "2", "b"} becomes "a/2/b" and an empty list gives "". The
// separator depends on whether any text has been written yet, which keeps a slash off the front.
std::string joinFieldPath(const std::vector<std::string>& segments) {
    std::string joined;
    for (const auto& segment : segments) {
        if (!joined.empty()) joined += '/';
        joined += segment;
    }
    return joined;
}

// --- load context ------------------------------------------------------------------------------

bool LoadContext::fail(const Json& at, const std::string& message) {
    // Only the first fault is kept, with the field path as it stood then. Later calls change
    // nothing but still return false, so a caller can write `return fail(...)` at any depth.
    if (!failed_) {
        failed_ = true;
        position_ = at.position();
        message_ = message;
        errorPath_ = fieldPath();
    }
    return false;
}

// A key that is absent has no position of its own, so the fault is put on the enclosing value and
// the path ends there too.
bool LoadContext::failAtField(const Json& fields, const char* key, const std::string& message) {
    if (!fields.find(key)) return fail(fields, message);
    return failAtPath(fields, {key}, message);
}

std::string LoadContext::fieldPath() const { return joinFieldPath(path_); }

void LoadContext::warn(const Json& at, const std::vector<std::string>& path, const std::string& message) {
    // Works on a copy, so the current path stays as it was. A warning does not set failed_, and
    // loading goes on.
    std::vector<std::string> segments = path_;
    segments.insert(segments.end(), path.begin(), path.end());
    warnings_.push_back({at.position(), joinFieldPath(segments), message});
}

bool LoadContext::failAtPath(const Json& fields, const std::vector<std::string>& path, const std::string& message) {
    // Walks down as far as the JSON goes. For the path {"a", "b"} where "a" exists without a "b",
    // the position reported is that of "a", while the field path still ends in "a/b".
    const Json* at = &fields;
    for (const auto& segment : path) {
        const Json* next = at->memberOrItem(segment);
        if (!next) break;
        at = next;
    }
    for (const auto& segment : path) push(segment);
    fail(*at, message);
    // Takes off as many segments as were pushed, so the caller's path is the same after the call.
    for (size_t i = 0; i < path.size(); ++i) pop();
    return false;
}

// A JSON null is a valid reference to nothing: true with `out` null. Callers must go by the return
// value, since `out` is already set when the component check further down fails.
bool LoadContext::resolveObject(const Json& value, GameObject*& out) {
    out = nullptr;
    if (value.isNull()) return true;
    if (!value.isObject()) return fail(value, "expected a reference ({\"ref\": ...} or {\"template\": ...})");
    for (const auto& [key, member] : value.members())
        if (key != "ref" && key != "template" && key != "component")
            return fail(member, "unknown key \"" + key + "\" in a reference");
    const Json* ref = value.find("ref");
    const Json* tmpl = value.find("template");
    // Equal truth values mean that both keys are present or neither is.
    if (bool(ref) == bool(tmpl)) return fail(value, "a reference names either \"ref\" or \"template\"");
    const Json& target = ref ? *ref : *tmpl;
    if (!target.isString()) return fail(target, "expected a path");
    out = ref ? objectAtPath(target.asString()) : templateAt(target.asString());
    if (failed_) return false;  // the template itself was malformed
    if (!out) return fail(target, std::string(ref ? "no object at \"" : "no template at \"") + target.asString() + "\"");
    // A component named is a promise about the object, whatever the field keeps of it.
    if (const Json* component = value.find("component")) {
        if (!component->isString()) return fail(*component, "expected a component name");
        const std::string& typeName = component->asString();
        if (!ComponentRegistry::find(typeName)) return fail(*component, "no component type is named \"" + typeName + "\"");
        if (!findComponentByName(*out, typeName))
            return fail(*component, "\"" + target.asString() + "\" carries no " + typeName + " component");
    }
    return true;
}

// Needs exactly `count` items. They are written to `out` one by one, so when item 1 is refused,
// out[0] has already been overwritten.
bool loadFloats(float* out, int count, const Json& json, LoadContext& ctx) {
    if (!json.isArray() || int(json.items().size()) != count)
        return ctx.fail(json, "expected an array of " + std::to_string(count) + " numbers");
    for (int i = 0; i < count; ++i) {
        const Json& item = json.items()[size_t(i)];
        if (!Codec<float>::load(out[i], item, ctx)) return false;
    }
    return true;
}

}  // namespace engine
