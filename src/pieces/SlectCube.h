// The tray piece: one entry of the scrolling tray. It owns its choice of prop model (made on its
// first frame), its quarter turns about its pivot, its footprint's extents and its fall into the trash.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "core/GameTypes.h"
#include "platform/objects/GameObject.h"

class SlectCube : public engine::Component {
public:
    static constexpr const char* kTypeName = "SlectCube";

    // Every field starts with the template's value.
    int whichCube = 0;        // index of the matching box-piece template
    int HowMonyRadius = 0;    // clockwise quarter turns so far, 0 to 3
    float Length_1 = 0.0f;    // footprint's extent along x, in cells; swapped with Length_2 on a turn
    float Length_2 = 0.0f;    // footprint's extent along z, in cells
    double t1 = 0.0;          // authored with the template; nothing reads it
    double t2 = 0.0;          // authored with the template; nothing reads it
    // Before the first frame the model kind folder below "Prefabs/PropModel/" ("" for no model);
    // afterwards the path of the model actually shown, below that folder ("" when none could be shown).
    std::string whichKindModel;
    int HowManyModel = 0;     // authored with the template; nothing reads it
    engine::Ref<engine::GameObject> RadiusPoint;  // the pivot the piece turns about
    Cubeclass m_CubeClass = Cubeclass::Beach;      // chooses the model's class folder

    static void describe(engine::TypeBuilder<SlectCube>& t) {
        // Every field starts at zero or empty where the template leaves it; only those the piece reads
        // are worth a word when left out.
        t.absentFields(engine::WhenAbsent::Warns)
            .field("whichCube", &SlectCube::whichCube)
            .field("HowMonyRadius", &SlectCube::HowMonyRadius)
            .field("Length_1", &SlectCube::Length_1)
            .field("Length_2", &SlectCube::Length_2)
            .absentFields(engine::WhenAbsent::KeepsDefault)
            .field("t1", &SlectCube::t1)
            .field("t2", &SlectCube::t2)
            .absentFields(engine::WhenAbsent::Warns)
            .field("whichKindModel", &SlectCube::whichKindModel)
            .absentFields(engine::WhenAbsent::KeepsDefault)
            .field("HowManyModel", &SlectCube::HowManyModel)
            .absentFields(engine::WhenAbsent::Warns)
            .field("RadiusPoint", &SlectCube::RadiusPoint)
            .field("m_CubeClass", &SlectCube::m_CubeClass)
            .method("Radius", &SlectCube::Radius)
            .method("DropFunc", &SlectCube::DropFunc)
            .method("Destroy", &SlectCube::Destroy);
    }

    // The model is chosen on the piece's first frame.
    void start() override { LoadModel(); }

    // Draws a model number of the piece's class, falls back to lower numbers and then to the
    // kind's general model, shows the copy under the piece and rewrites whichKindModel to its path.
    // Runs once per piece; later calls change nothing.
    void LoadModel();
    // Shows the model at `modelPath` (below "Prefabs/PropModel/"), of class `modelClass`, instead
    // of drawing one on the first frame: a piece taken back out of the box comes back with the
    // prop it went in with. A path naming no template changes nothing. Before the first frame only.
    void KeepModel(const std::string& modelPath, Cubeclass modelClass);
    // One clockwise quarter turn (seen from above) about the pivot, counted in HowMonyRadius.
    void Radius();
    // The pivot that the footprint's extents give: 0.45 back along -x and -z per cell of extent.
    glm::vec3 GetRadiusPoint() const;
    // Sinks to height -1 and shrinks to 0.05 over 3 seconds, then the piece destroys itself.
    void DropFunc();

    // The model copy the piece shows, or nullptr.
    engine::GameObject* shownModel() const { return shownModel_.get(); }

private:
    // Destroys the piece with its model and pivot; reached through DropFunc's delayed call.
    void Destroy();
    // Shows a copy of the model template `loaded`, found at `path`, under the piece.
    void showModel(const engine::GameObject& loaded, const std::string& path);

    bool modelChosen_ = false;
    engine::Ref<engine::GameObject> shownModel_;
};
