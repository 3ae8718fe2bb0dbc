/*
 * Both functions look the name up with findMethod() on the target's own type, so a name that
 * missingMethod() passes with "" is one that callMethodByName() finds.
 */
#include "platform/objects/MethodCall.h"

namespace engine {

void callMethodByName(Component* target, const std::string& method) {
    // The null test has to come first, because the other one reads through the pointer.
    if (!target || target->gameObject().destroying()) return;
    if (const auto* call = target->type().findMethod(method)) (*call)(*target);
}

std::string missingMethod(const Component& target, const std::string& method, const std::string& use) {
    const ComponentType& type = target.type();
    if (type.findMethod(method)) return "";
    std::string known;
    for (const auto& entry : type.methods) known += (known.empty() ? "" : ", ") + std::string(entry.name);
    return type.name + " has no method \"" + method + "\" " + use + " (it declares " +
           (known.empty() ? std::string("none") : known) + ")";
}

}  // namespace engine
