#include "flow/EnterScript.h"

#include "box/Box.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/GameSounds.h"
#include "platform/engine/Engine.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tween.h"
#include "platform/world/MeshRenderer.h"
#include "presentation/GirdFriend.h"
#include "tray/SlectCubes.h"

using engine::GameObject;
using engine::Ref;

namespace {

constexpr glm::vec3 kLidOpen{0.0f, -90.0f, 104.0f};
constexpr glm::vec3 kLidClosed{0.0f, -90.0f, 0.0f};
constexpr glm::vec3 kBoyFriendStep{0.0f, 0.0f, 2.0f};
constexpr float kCameraGlideSeconds = 0.9f;
constexpr float kLidTurnSeconds = 1.0f;
constexpr float kLidFadeSeconds = 2.0f;
// Most of the fade happens while the lid swings (its first second): a lid or front panel still
// half there after it has opened hangs as a see-through slab behind the box and shows its label
// over the box's floor; one still half gone after it has closed leaves the box looking empty.
constexpr engine::Ease kLidFadeEase = engine::Ease::OutQuint;
constexpr float kNextLevelDelay = 2.0f;
constexpr int32_t kLevelCount = 3;

}  // namespace

// --- creation and frames -----------------------------------------------------------------------

void EnterScript::awake() {
    GameManager::Istance().Init(theBox, zeroPos, mUIs, levelData);
    scene().keepAcrossLoads(mUIs.get());
    scene().keepAcrossLoads(theBox.get());
    scene().keepAcrossLoads(Cubes.get());
    BoyFriend = scene().find("BoyFriend");
    GirLFriend = scene().find("GirdFriend");
    scene().keepAcrossLoads(GirLFriend.get());
    scene().keepAcrossLoads(BoyFriend.get());
    stopParticles();

    // Handlers reach this component through a handle, so a bus that outlives it stays harmless.
    auto bind = [self = Ref<EnterScript>(this)](void (EnterScript::*handler)(Frame::EventData)) {
        return [self, handler](Frame::EventData data) {
            if (EnterScript* flow = self.get()) (flow->*handler)(data);
        };
    };
    events::listen<events::SetCube>(bind(&EnterScript::SetCube));
    events::listen<events::CanclePut>(bind(&EnterScript::CanclePut));
    events::listen<events::GameStart>(bind(&EnterScript::GameStart));
    events::listen<events::GameStartPlay>(bind(&EnterScript::GameStartPlay));
    events::listen<events::NextLevel>(bind(&EnterScript::NextLevel));
    events::listen<events::GameAgain>(bind(&EnterScript::GameAgain));
    events::listen<events::BegainPlay>(bind(&EnterScript::BegainPlay));
    events::listen<events::SetCubeReact>(bind(&EnterScript::SetCubeReact));
}

void EnterScript::start() {
    findLidAndForword();
    GameManager::Istance().gameState = GameState::Dontoperate;
    GameStart({});
}

void EnterScript::update() {
    GameManager& game = GameManager::Istance();
    if (game.gameState != GameState::Dontoperate) {
        game.gameState = box().m_cube ? GameState::Set : GameState::select;
        gameState = game.gameState;
    }
    game.Update();  // timers, the event dispatch, the pass check: handlers run here
}

// --- the level cycle ---------------------------------------------------------------------------

void EnterScript::GameStart(Frame::EventData) {
    GameManager& game = GameManager::Istance();
    if (Scene) scene().destroy(Scene.get());
    Scene = nullptr;
    if (const auto* level = game.ForCurrentLevel(m_Levels); level && *level) Scene = scene().instantiate(**level);
    findLidAndForword();
    box().Init();
    game.nowHowMuchFull = 0.0f;
    game.addUI(kLoadingScreen);
    tray().ClearChild();
    if (Camera) {
        Camera->transform().setPosition(CameraPamorama.position);
        Camera->transform().setEulerAngles(CameraPamorama.rotation);
    }
    stopParticles();
    game.gameState = GameState::Dontoperate;
    game.moodOfGirgFriend = 0;
}

void EnterScript::GameStartPlay(Frame::EventData) {
    if (auto* girl = GirdFriend ? GirdFriend->getComponent<::GirdFriend>() : nullptr) girl->m_State = GirlState::Talk;
}

void EnterScript::BegainPlay(Frame::EventData) {
    GameManager& game = GameManager::Istance();
    if (Camera) {
        engine::tween::move(*Camera, CameraClose_up.position, kCameraGlideSeconds);
        engine::tween::rotate(*Camera, CameraClose_up.rotation, kCameraGlideSeconds);
    }
    findLidAndForword();
    game.gameState = GameState::select;
    tray().ReStart();
    game.addUI("Prefabs/UIs/Pel_HowMuchFull");
    game.addUI("Prefabs/UIs/Pel_GameReStart");
    game.ReMoveUI(scene().find("TalkUI(Clone)"));
    if (lip) engine::tween::rotate(*lip, kLidOpen, kLidTurnSeconds);
    fadeLidAndForword(0.0f);
    if (BoyFriend) BoyFriend->transform().setLocalPosition(BoyFriend->transform().localPosition() + kBoyFriendStep);
}

void EnterScript::NextLevel(Frame::EventData) {
    GameManager& game = GameManager::Istance();
    box().EmptyGrid();  // with an empty grid the fill ratio reads 0, so the pass check stops
    RemoveUIs();
    if (lip) engine::tween::rotate(*lip, kLidClosed, kLidTurnSeconds);
    fadeLidAndForword(1.0f);
    if (game.moodOfGirgFriend >= 1) fireGirlTrigger("Clap");
    else if (game.moodOfGirgFriend <= -1) fireGirlTrigger("UnHappy");
    for (auto& particles : Particles)
        if (particles) particles->play();
    engine::invoke(*this, "BackFunc", kNextLevelDelay);
}

void EnterScript::BackFunc() {
    GameManager& game = GameManager::Istance();
    if (BoyFriend) BoyFriend->transform().setLocalPosition(BoyFriend->transform().localPosition() - kBoyFriendStep);
    game.whichLevel += 1;
    if (game.whichLevel > kLevelCount) game.whichLevel = 1;
    GameStart({});
    game.nowHowMuchFull = 0.0f;
}

void EnterScript::GameAgain(Frame::EventData) {
    if (BoyFriend) BoyFriend->transform().setLocalPosition(BoyFriend->transform().localPosition() - kBoyFriendStep);
    RemoveUIs();
    GameStart({});
}

void EnterScript::RemoveUIs() {
    GameManager& game = GameManager::Istance();
    game.ReMoveUI(scene().find("Pel_HowMuchFull(Clone)"));
    game.ReMoveUI(scene().find("Pel_NextLevel(Clone)"));
    game.ReMoveUI(scene().find("Pel_GameReStart(Clone)"));
}

// --- pieces --------------------------------------------------------------------------------------

void EnterScript::SetCube(Frame::EventData data) {
    // The tray sends the template index; one the table does not hold picks nothing, and the tray
    // gets its piece back (the state has just been refreshed to select, so it shows again).
    if (data.Num < 0 || size_t(data.Num) >= Cube.size() || !Cube[size_t(data.Num)]) {
        tray().CancelPut();
        return;
    }
    box().SetCube(Cube[size_t(data.Num)].get(), data.Num2, data.str);
    playSound(engine(), GameSound::Pick);
}

void EnterScript::CanclePut(Frame::EventData) {
    playSound(engine(), GameSound::Refused);
    box().CancelPut();
    tray().CancelPut();
}

void EnterScript::SetCubeReact(Frame::EventData data) {
    GameManager& game = GameManager::Istance();
    playSound(engine(), GameSound::Pack);  // the piece lands first, then she reacts
    // The favoured class is asked first, so a level that favoured bad items would count them +1.
    // A level number outside the table favours no class.
    const Level* level = game.CurrentLevel();
    if (level && data.CubeClass == level->LevelClass) {
        engine::Log::line("女朋友开心");
        fireGirlTrigger("Clap");
        game.moodOfGirgFriend += 1;
    } else if (data.CubeClass != Cubeclass::BadItem) {
        engine::Log::line("女朋友平常");
    } else {
        engine::Log::line("女朋友生气");
        fireGirlTrigger("UnHappy");
        game.moodOfGirgFriend -= 1;
    }
}

// --- helpers -------------------------------------------------------------------------------------

Box& EnterScript::box() const { return *theBox->getComponent<Box>(); }
SlectCubes& EnterScript::tray() const { return *Cubes->getComponent<SlectCubes>(); }

void EnterScript::findLidAndForword() {
    lip = scene().find("lid");
    ForWord = scene().find("Forword");
}

// Every material of each direct child of the lid, then of "Forword", tweens to `alpha`.
void EnterScript::fadeLidAndForword(float alpha) {
    for (const Ref<GameObject>& holder : {lip, ForWord}) {
        if (!holder) continue;
        for (int i = 0; i < holder->transform().childCount(); ++i) {
            GameObject& child = *holder->transform().child(i);
            auto* renderer = child.getComponent<engine::MeshRenderer>();
            if (!renderer) continue;
            for (int m = 0; m < int(renderer->materials.size()); ++m)
                engine::tween::fade(child, m, alpha, kLidFadeSeconds, kLidFadeEase);
        }
    }
}

void EnterScript::stopParticles() {
    for (auto& particles : Particles)
        if (particles) particles->stop();
}

void EnterScript::fireGirlTrigger(const char* trigger) {
    if (auto* animator = GirdFriend ? GirdFriend->getComponent<engine::Animator>() : nullptr) animator->setTrigger(trigger);
}
