// The box piece: the piece the player holds over the box and drops into it. It owns its cell
// offsets (which turn with it), the copy of its prop model and, through that model, its class.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/GameTypes.h"
#include "platform/objects/GameObject.h"

class TextCube : public engine::Component {
public:
    static constexpr const char* kTypeName = "TextCube";

    // One entry per cell: the cell's offset from the piece's anchor in whole cells (x and z
    // horizontal, y up). Each copy owns its own list, so turning a copy leaves the template alone.
    std::vector<glm::vec3> EachCubePos;
    std::vector<Cubeclass> m_Types;  // authored with the template; nothing reads it
    // The model's path below "Prefabs/PropModel/", as the tray piece resolved it; "" means no model.
    std::string whichKindModel;
    double t1 = 0.0;  // authored with the template; nothing reads it
    double t2 = 0.0;  // authored with the template; nothing reads it

    static void describe(engine::TypeBuilder<TextCube>& t) {
        // The cells come with the template; nothing reads the rest, and the box writes the model's path.
        t.absentFields(engine::WhenAbsent::Refused)
            .field("EachCubePos", &TextCube::EachCubePos)
            .absentFields(engine::WhenAbsent::KeepsDefault)
            .field("m_Types", &TextCube::m_Types)
            .field("whichKindModel", &TextCube::whichKindModel)
            .field("t1", &TextCube::t1)
            .field("t2", &TextCube::t2)
            .method("LoadModel", &TextCube::LoadModel);
    }

    // Copies the prop model named by whichKindModel under the piece, at the piece's position and
    // ten times its own scale. Does nothing for an empty whichKindModel or a path naming no template.
    void LoadModel();
    // A quarter turn of the piece about its vertical axis (clockwise seen from above when
    // isClockwise), its offsets turned with it.
    void Radius(bool isClockwise);
    // Turns the offsets alone: clockwise (x, z) -> (z, -x), counter-clockwise (x, z) -> (-z, x).
    void RadiusEachPos(bool isClockwise);
    // The class carried by the loaded model; General when the piece has no model, or its model
    // carries no class.
    Cubeclass getObjectClass() const;

    // The loaded model's copy, or nullptr before LoadModel or when there is none.
    engine::GameObject* loadedModel() const { return Model.get(); }

private:
    engine::Ref<engine::GameObject> Model;  // the copy LoadModel made; empty until then
};
