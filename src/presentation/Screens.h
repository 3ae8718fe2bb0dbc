// The five small screens that frame a level: the start button, the loading screen, the fill bar,
// the restart button and the next-level screen. Each sits on its screen template, talks to the
// level flow only through the event bus and a few fields of the game manager, and most of them
// take themselves off the screen stack.
#pragma once

#include "platform/engine/Routine.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/UiWidgets.h"

// On "Prefabs/UIs/Btn_GameStart": offered when her talk ends; pressing it starts play.
class GameStart : public engine::Component {
public:
    static constexpr const char* kTypeName = "GameStart";
    static void describe(engine::TypeBuilder<GameStart>& t) { t.method("GameStartBtn", &GameStart::GameStartBtn); }

    // Posts "BegainPlay" and closes the button.
    void GameStartBtn();
};

// On "Prefabs/UIs/Pel_FakeLoad": shown while a level is built, gone half a second later.
class Panel_FakeLoad : public engine::Component {
public:
    static constexpr const char* kTypeName = "Panel_FakeLoad";
    static void describe(engine::TypeBuilder<Panel_FakeLoad>& t) { t.method("Remove", &Panel_FakeLoad::Remove); }

    static constexpr float kShowSeconds = 0.5f;

    void start() override;
    // Closes the loading screen and posts "GameStartPlay", which sets her talking.
    void Remove();
};

// On "Prefabs/UIs/Pel_GameReStart": rebuilds the current level.
class Panel_GameRestart : public engine::Component {
public:
    static constexpr const char* kTypeName = "Panel_GameRestart";
    static void describe(engine::TypeBuilder<Panel_GameRestart>& t) {
        t.method("GameRestart", &Panel_GameRestart::GameRestart);
    }

    // Posts "GameAgain" and closes the button.
    void GameRestart();
};

// On "Prefabs/UIs/Pel_HowMuchFull": a bar that climbs after the box's fill ratio, never down, and
// a mark at the share the level asks for.
class Panel_HowMuchFull : public engine::Component {
public:
    static constexpr const char* kTypeName = "Panel_HowMuchFull";
    static void describe(engine::TypeBuilder<Panel_HowMuchFull>& t) {
        t.absentFields(engine::WhenAbsent::Refused)
            .field("m_Slider", &Panel_HowMuchFull::m_Slider)
            .field("Cue_bar", &Panel_HowMuchFull::Cue_bar);
    }

    engine::Ref<engine::Slider> m_Slider;  // the fill bar, a fill ratio from 0 to 1
    engine::Ref<engine::Slider> Cue_bar;   // the mark of the level's clearance condition

    // How far the bar climbs a sixtieth of a second while it is behind the fill ratio.
    static constexpr float kStep = 0.001f;

    void start() override;
    void update() override;

    // Puts the mark at the current level's clearance condition.
    void GetBarPos();
    // Lifts the bar one step a sixtieth of a second until it has passed the fill ratio. Runs
    // under "Add".
    engine::Routine Add();

private:
    bool isRun = false;  // while Add runs
};

// On "Prefabs/UIs/Pel_NextLevel": open while the level is passed; pressing it ends the level.
class Panel_NextLevel : public engine::Component {
public:
    static constexpr const char* kTypeName = "Panel_NextLevel";
    static void describe(engine::TypeBuilder<Panel_NextLevel>& t) { t.method("NextLevel", &Panel_NextLevel::NextLevel); }

    // Closes the screen again once the fill ratio drops below the level's clearance condition.
    void update() override;
    // Zeroes the fill ratio, posts "NextLevel" and closes the screen.
    void NextLevel();
};
