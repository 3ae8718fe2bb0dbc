// The level flow controller on "Main Camera": builds a level, waits for the talk and the start
// button, starts play, reacts to each packed piece, ends a passed level and builds the next.
// Its authored fields are the scene's setup; the cycle itself joins them here.
#pragma once

#include "core/SceneSetup.h"

class EnterScript : public SceneSetup {
public:
    static constexpr const char* kTypeName = "EnterScript";
    static void describe(engine::TypeBuilder<EnterScript>& t) { describeSceneFields(t); }
};
