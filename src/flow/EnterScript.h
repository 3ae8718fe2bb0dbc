// The level flow controller on "Main Camera": builds a level, waits for the talk and the start
// button, starts play, reacts to each packed piece, ends a passed level and builds the next, and
// rebuilds a level on restart. It drives the game state holder's tick once per frame. Its
// authored fields are the scene's setup (SceneSetup); the cycle joins them here.
#pragma once

#include "core/EventSystem.h"
#include "core/SceneSetup.h"

class Box;
class SlectCubes;

class EnterScript : public SceneSetup {
public:
    static constexpr const char* kTypeName = "EnterScript";
    // The screen that covers the scene while a level is built.
    static constexpr const char* kLoadingScreen = "Prefabs/UIs/Pel_FakeLoad";
    using ComponentKinds = engine::Kinds<EnterScript, SceneSetup>;
    static void describe(engine::TypeBuilder<EnterScript>& t) {
        // The scene sets every one of them: the game has no value of its own for any.
        t.absentFields(engine::WhenAbsent::Refused);
        describeSceneFields(t);
        t.method("RemoveUIs", &EnterScript::RemoveUIs).method("BackFunc", &EnterScript::BackFunc);
    }

    GameState gameState = GameState::Set;  // a copy of the holder's state; nothing reads it

    void awake() override;
    void start() override;
    void update() override;

    // Listeners, called from the event dispatch with a copy of the event's data.
    void SetCube(Frame::EventData data);
    void CanclePut(Frame::EventData data);
    void GameStart(Frame::EventData data);
    void GameStartPlay(Frame::EventData data);
    void NextLevel(Frame::EventData data);
    void GameAgain(Frame::EventData data);
    void BegainPlay(Frame::EventData data);
    void SetCubeReact(Frame::EventData data);

    // Takes the fill bar, the next-level screen and the restart button off the screen stack.
    void RemoveUIs();

private:
    // Two seconds after the next-level button: the next level is built. Reached by a delayed call.
    void BackFunc();

    Box& box() const;
    SlectCubes& tray() const;
    void findLidAndForword();
    void fadeLidAndForword(float alpha);
    void stopParticles();
    void fireGirlTrigger(const char* trigger);

    engine::Ref<engine::GameObject> lip;      // the lid, "lid"
    engine::Ref<engine::GameObject> ForWord;  // "Forword", which fades with the lid
    engine::Ref<engine::GameObject> Scene;    // the copy of the current level's scene
    engine::Ref<engine::GameObject> BoyFriend;
    engine::Ref<engine::GameObject> GirLFriend;
};
