#include "pieces/TextCube.h"

#include "pieces/Model.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"

namespace {
constexpr const char* kPropModelFolder = "Prefabs/PropModel/";
}  // namespace

void TextCube::LoadModel() {
    // The model is loaded once, right after the piece is copied; a template never shows one.
    if (Model || !gameObject().scene()) return;
    // No kind, no model.
    if (whichKindModel == "") return;
    // The tray piece loaded this very path; should it name nothing after all, the piece simply
    // shows no model (and reads as General).
    engine::GameObject* prop = engine::Resources::load(kPropModelFolder + whichKindModel);
    if (!prop) return;
    engine::GameObject* copy = scene().instantiate(*prop);
    engine::Transform& piece = transform();
    copy->transform().setParent(&gameObject(), true);
    copy->transform().setPosition(piece.position());
    copy->transform().setLocalScale(glm::vec3(10.0f, 10.0f, 10.0f));
    Model = copy;
}

void TextCube::Radius(bool isClockwise) {
    // Turning about the vertical axis carries the model, a child of the piece, with it.
    glm::vec3 euler = transform().localEulerAngles();
    if (isClockwise)
        transform().setLocalEulerAngles(glm::vec3(euler.x, euler.y + 90.0f, euler.z));
    else
        transform().setLocalEulerAngles(glm::vec3(euler.x, euler.y - 90.0f, euler.z));
    RadiusEachPos(isClockwise);
}

void TextCube::RadiusEachPos(bool isClockwise) {
    // Seen from above, clockwise carries +x to -z and +z to +x; the height of a cell never changes.
    for (glm::vec3& offset : EachCubePos) {
        const float x = offset.x;
        const float z = offset.z;
        if (isClockwise) {
            offset.x = z;
            offset.z = -x;
        } else {
            offset.x = -z;
            offset.z = x;
        }
    }
}

Cubeclass TextCube::getObjectClass() const {
    // The loaded model's own class; a piece without a model, or whose model carries no class,
    // counts as General so that packing it leaves her mood alone.
    engine::GameObject* shown = Model.get();
    if (!shown) return Cubeclass::General;
    const ::Model* tag = shown->getComponent<::Model>();
    return tag ? tag->GetClass() : Cubeclass::General;
}
