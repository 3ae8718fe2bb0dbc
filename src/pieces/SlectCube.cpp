#include "pieces/SlectCube.h"

#include "core/GameEvents.h"
#include "core/GameSounds.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/motion/Tween.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kPropModelFolder = "Prefabs/PropModel/";
constexpr int kMaxRetries = 6;
constexpr int kFirstFallbackRetry = 4;  // from this retry on, the kind's general model is loaded instead
constexpr float kDropSeconds = 3.0f;

}  // namespace

void SlectCube::LoadModel() {
    if (modelChosen_) return;
    modelChosen_ = true;

    const std::string kind = whichKindModel;
    // No kind folder: the piece shows no model.
    if (kind == "") return;
    const std::string className = engine::enumName(m_CubeClass);
    auto classModel = [&](int n) { return kind + "/" + className + "/Model_" + std::to_string(n); };

    // A first draw of 1, 2 or 3.
    int n = engine::Random::range(1, 4);
    std::string candidate = classModel(n);
    engine::GameObject* loaded = engine::Resources::load(kPropModelFolder + candidate);

    // While nothing loaded: draw again below the last number (1 once it is 1), and from the
    // fourth retry on take the kind's general model instead.
    for (int retry = 1; !loaded && retry <= kMaxRetries; ++retry) {
        n = engine::Random::range(1, n);
        candidate = classModel(n);
        loaded = engine::Resources::load(kPropModelFolder + candidate);
        if (retry >= kFirstFallbackRetry) {
            candidate = kind + "/General/Model_1";
            loaded = engine::Resources::load(kPropModelFolder + candidate);
        }
    }

    // Even the general model is missing: the piece shows none, and neither will its box piece.
    if (!loaded) {
        whichKindModel = "";
        return;
    }
    showModel(*loaded, candidate);
}

void SlectCube::KeepModel(const std::string& modelPath, Cubeclass modelClass) {
    if (modelChosen_ || modelPath == "") return;
    const engine::GameObject* loaded = engine::Resources::load(kPropModelFolder + modelPath);
    if (!loaded) return;
    modelChosen_ = true;
    m_CubeClass = modelClass;
    showModel(*loaded, modelPath);
}

void SlectCube::showModel(const engine::GameObject& loaded, const std::string& path) {
    whichKindModel = path;
    engine::GameObject* copy = scene().instantiate(loaded);
    copy->transform().setParent(&gameObject(), true);
    copy->transform().setLocalPosition(glm::vec3(0.0f));
    shownModel_ = copy;
}

void SlectCube::Radius() {
    // The turn count cycles 0, 1, 2, 3, 0 (an authored value outside that range is brought into it).
    HowMonyRadius = (HowMonyRadius % 4 + 4) % 4;
    HowMonyRadius = (HowMonyRadius + 1) % 4;
    std::swap(Length_1, Length_2);
    // A quarter turn about the pivot around the world's vertical axis: clockwise seen from above.
    // A piece without a pivot turns about its own position.
    const glm::vec3 pivot = RadiusPoint ? RadiusPoint->transform().position() : transform().position();
    transform().rotateAround(pivot, glm::vec3(0.0f, 1.0f, 0.0f), 90.0f);
    playSound(engine(), GameSound::Turn);
    // The tray lays its row out again for the new footprint.
    events::post<events::SetCubePos>();
}

glm::vec3 SlectCube::GetRadiusPoint() const {
    const glm::vec3 p = transform().position();
    return glm::vec3(p.x - (0.45f + (Length_1 - 1.0f) * 0.45f), p.y, p.z - (0.45f + (Length_2 - 1.0f) * 0.45f));
}

void SlectCube::DropFunc() {
    // Only a piece in the scene can fall; a template stays as it is.
    if (!gameObject().scene()) return;
    engine::tween::moveHeight(gameObject(), -1.0f, kDropSeconds);
    engine::tween::scale(gameObject(), glm::vec3(0.05f, 0.05f, 0.05f), kDropSeconds);
    engine::invoke(*this, "Destroy", kDropSeconds);
}

void SlectCube::Destroy() {
    if (engine::Scene* scene = gameObject().scene()) scene->destroy(&gameObject());
}
