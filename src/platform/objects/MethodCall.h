// A component's method called by the name content gives it: what a button does on a click and a
// press trigger on a press, and how their content checks word a name the target does not declare.
#pragma once

#include <string>

#include "platform/objects/GameObject.h"

namespace engine {

// Calls `method` on `target`. Nothing when the target is gone, when its object is about to be
// destroyed, or when its type declares no method of that name.
void callMethodByName(Component* target, const std::string& method);

// "" when the target's type declares `method`; else the content error for it, worded for `use`:
// Box has no method "Pack" a button can call (it declares Init, SetCube).
std::string missingMethod(const Component& target, const std::string& method, const std::string& use);

}  // namespace engine
