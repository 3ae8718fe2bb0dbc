#include "presentation/Screens.h"

#include <cstddef>
#include <string>

#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "platform/engine/Engine.h"

namespace {

// Every screen closes the same way: off the screen stack, and its object destroyed.
void removeScreen(engine::Component& screen) {
    GameManager::Istance().ReMoveUI(engine::Ref<engine::GameObject>(&screen.gameObject()));
}

// The level being played, or nullptr when the level number lies outside the table.
const Level* currentLevel() { return GameManager::Istance().CurrentLevel(); }

}  // namespace

// --- start button --------------------------------------------------------------------------------

void GameStart::GameStartBtn() {
    events::post<events::BegainPlay>();
    removeScreen(*this);
}

// --- loading screen ------------------------------------------------------------------------------

void Panel_FakeLoad::start() { engine::invoke(*this, "Remove", kShowSeconds); }

void Panel_FakeLoad::Remove() {
    removeScreen(*this);
    events::post<events::GameStartPlay>();
}

// --- restart button ------------------------------------------------------------------------------

void Panel_GameRestart::GameRestart() {
    events::post<events::GameAgain>();
    removeScreen(*this);
}

// --- fill bar ------------------------------------------------------------------------------------

void Panel_HowMuchFull::start() { GetBarPos(); }

void Panel_HowMuchFull::GetBarPos() {
    const Level* level = currentLevel();
    engine::Slider* cue = Cue_bar.get();
    if (level && cue) cue->setValue(level->clearancecondition);
}

void Panel_HowMuchFull::update() {
    const float full = GameManager::Istance().nowHowMuchFull;
    engine::Slider* bar = m_Slider.get();
    // The bar never climbs down, but an empty box shows an empty bar: its fill is out of sight
    // until the box holds something again, and the bar goes on from where it stood.
    if (bar && bar->fill) bar->fill->setActive(full != 0.0f);
    // An empty box moves nothing, not even a bar that stands at zero.
    if (full == 0.0f) return;
    if (bar && bar->value() <= full && !isRun) {
        isRun = true;
        engine::startRoutine(*this, "Add", Add());
    }
}

engine::Routine Panel_HowMuchFull::Add() {
    engine::Slider* bar = m_Slider.get();
    // One step a sixtieth of a second while the bar has not passed the fill ratio, so it climbs
    // as fast at any frame rate; a bar that has gone stops it.
    while (bar) {
        bar->setValue(bar->value() + kStep * engine::Time::sixtieths());
        co_yield engine::NextFrame{};
        bar = m_Slider.get();
        if (bar && bar->value() > GameManager::Istance().nowHowMuchFull) break;
    }
    isRun = false;
}

// --- next-level screen ---------------------------------------------------------------------------

void Panel_NextLevel::update() {
    const Level* level = currentLevel();
    // Only a drop below the condition closes it; exactly at the condition it stays.
    if (level && GameManager::Istance().nowHowMuchFull < level->clearancecondition) removeScreen(*this);
}

void Panel_NextLevel::NextLevel() {
    GameManager::Istance().nowHowMuchFull = 0.0f;
    events::post<events::NextLevel>();
    removeScreen(*this);
}
