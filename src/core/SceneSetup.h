// The authored fields of the level flow controller on "Main Camera": the level table, the level
// scenes, the box-piece templates, the camera placements, the particles and the objects the
// flow works on. The box and the tray read them too, so they live here, below the flow itself;
// the flow controller's component derives from this one and adds the behaviour.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/GameTypes.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/objects/GameObject.h"

// Where the camera stands for one of its two views.
struct Placement {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // world Euler angles, degrees

    static void describe(engine::FieldTable<Placement>& t) {
        t.absentFields(engine::WhenAbsent::Refused).field("position", &Placement::position).field("rotation", &Placement::rotation);
    }
};

class SceneSetup : public engine::Component {
public:
    using ComponentKinds = engine::Kinds<SceneSetup>;  // the flow's component derives from it
    // Set with the scene; the code never assigns them.
    engine::Ref<engine::GameObject> theBox;             // the box, carrying Box
    engine::Ref<engine::GameObject> Cubes;              // the tray, carrying SlectCubes
    engine::Ref<engine::GameObject> zeroPos;            // handed to the game state holder
    std::vector<engine::Ref<engine::GameObject>> Cube;  // box-piece templates, by a tray piece's whichCube
    engine::Ref<engine::GameObject> mUIs;               // the screen root, parent of all screens
    std::vector<Level> levelData;                       // the level table
    engine::Ref<engine::GameObject> GirdFriend;         // the girlfriend
    engine::Ref<engine::GameObject> Camera;             // the camera that moves between the two views
    Placement CameraPamorama;                           // the wide view, while a level is built and she talks
    Placement CameraClose_up;                           // the close view, during play
    std::vector<engine::Ref<engine::GameObject>> m_Levels;  // one level scene per level, at whichLevel - 1
    std::vector<glm::vec3> ZeroPoss;                    // the box's grid origin marker per level, at whichLevel - 1
    std::vector<engine::Ref<engine::ParticleSystem>> Particles;  // played when a level is passed

    // The fields in declaration order, for the component that carries them.
    template <class C>
    static void describeSceneFields(engine::TypeBuilder<C>& t) {
        t.field("theBox", &SceneSetup::theBox)
            .field("Cubes", &SceneSetup::Cubes)
            .field("zeroPos", &SceneSetup::zeroPos)
            .field("Cube", &SceneSetup::Cube)
            .field("mUIs", &SceneSetup::mUIs)
            .field("levelData", &SceneSetup::levelData)
            .field("GirdFriend", &SceneSetup::GirdFriend)
            .field("Camera", &SceneSetup::Camera)
            .field("CameraPamorama", &SceneSetup::CameraPamorama)
            .field("CameraClose_up", &SceneSetup::CameraClose_up)
            .field("m_Levels", &SceneSetup::m_Levels)
            .field("ZeroPoss", &SceneSetup::ZeroPoss)
            .field("Particles", &SceneSetup::Particles);
    }

    // The one on the scene's "Main Camera", or nullptr when it has none.
    static SceneSetup* find(engine::Scene& scene);
};
