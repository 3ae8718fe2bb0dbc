// The class tag of a prop model: the tiny component every prop-model template carries, read when
// a piece is packed (the girlfriend's reaction) or thrown away.
#pragma once

#include "core/GameTypes.h"
#include "platform/objects/GameObject.h"

class Model : public engine::Component {
public:
    static constexpr const char* kTypeName = "Model";

    Cubeclass m_Class = Cubeclass::Beach;  // the class of this prop, authored with the template

    static void describe(engine::TypeBuilder<Model>& t) {
        t.absentFields(engine::WhenAbsent::Refused).field("m_Class", &Model::m_Class);
    }

    Cubeclass GetClass() const { return m_Class; }
};
