// What class a component is, without run-time type information, which the phone build leaves
// out: one tag per component class, and the classes a component class names itself as.
#pragma once

#include <type_traits>
#include <vector>

namespace engine {

// One address per component class; a component's type holds the tags of the classes it is.
template <class T>
inline char componentKind = 0;

// The component classes a class is, itself first. A class that derives from a component class
// other than Component names them all, `using ComponentKinds = Kinds<RichText, Text>;`, so that
// getComponent<Text>() finds a RichText; any other class is of its own kind alone. A class made
// to be derived from names itself (`Kinds<Text>`): a class deriving from it that names nothing
// then inherits kinds that do not start with itself, which componentType() refuses to build.
template <class Self, class... Bases>
struct Kinds {
    static std::vector<const char*> tags() {
        static_assert((std::is_base_of_v<Bases, Self> && ...), "a component class's kinds are itself, then classes it derives from");
        return {&componentKind<Self>, &componentKind<Bases>...};
    }
};

template <class C, class = void>
struct KindsOf {
    using type = Kinds<C>;
};
template <class C>
struct KindsOf<C, std::void_t<typename C::ComponentKinds>> {
    using type = typename C::ComponentKinds;
};
// Whether a class's kinds start with itself: a class that inherited its base's ComponentKinds
// would pass for its base alone.
template <class C, class Declared>
constexpr bool kKindsStartWithSelf = false;
template <class C, class... Bases>
constexpr bool kKindsStartWithSelf<C, Kinds<C, Bases...>> = true;

}  // namespace engine
