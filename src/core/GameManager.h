// The game-wide state holder: the interaction state, the level table, the current level, the box's
// fill ratio, her mood and the stack of open screens. Its tick runs the timers, the event dispatch
// and the level pass check. Other parts read and write its public fields directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"

class GameManager : public engine::Service {
public:
    // The state holder of the current engine's game, made on first use; a new engine starts anew.
    static GameManager& Istance();

    engine::Ref<engine::GameObject> m_Box;    // the box object, handed over by Init
    engine::Ref<engine::GameObject> zeroPos;  // the zero-position object, handed over by Init
    GameState gameState = GameState::Set;
    std::vector<Level> levels;
    float nowHowMuchFull = 0.0f;   // filled cells divided by all cells of the box grid
    int32_t whichLevel = 0;        // counted from 1: the current level is levels[whichLevel - 1]
    int32_t moodOfGirgFriend = 0;  // her mood over the current level

    // Takes the box, the zero-position object, the screen root and the level table; sets the level
    // to 1 and the mood to 0. Leaves the state, the fill ratio and the screen stack alone.
    void Init(engine::Ref<engine::GameObject> box, engine::Ref<engine::GameObject> ZeroPos,
              engine::Ref<engine::GameObject> mUIs, std::vector<Level> level);

    // The tick, once per frame: the timer sweep, then the event dispatch, then the pass check.
    void Update();

    // The current level's entry in a table kept one entry a level, level 1 first (the level
    // table, her lines, the level scenes, the grid origins): table[whichLevel - 1], or nullptr
    // when the level number names no entry of it. The one place a level number is checked.
    template <class T>
    const T* ForCurrentLevel(const std::vector<T>& table) const {
        if (whichLevel < 1 || size_t(whichLevel) > table.size()) return nullptr;
        return &table[size_t(whichLevel) - 1];
    }
    // The current level of the level table; nullptr when the number names none.
    const Level* CurrentLevel() const { return ForCurrentLevel(levels); }

    // Asks for the next-level screen while the fill ratio is strictly above the current level's
    // clearance condition (never for a not-a-number value, never for a level number outside the table).
    void LevelPassCheck();

    // Pushes a copy of the screen template at `uiPath` as the last child of the screen root, unless
    // the top screen's name already begins with the path's last segment. False, with nothing
    // created, for that duplicate, for a path that names no template and when there is no screen root.
    bool addUI(const std::string& uiPath);

    // Takes the first occurrence of `obj` off the stack, wherever it lies, and destroys `obj` at the
    // end of the frame, on the stack or not. Nothing (none) changes nothing. Always true.
    bool ReMoveUI(engine::Ref<engine::GameObject> obj);

    // Whether the top screen's name begins with `uiName`; false with no screen open.
    bool CheckIsTop(const std::string& uiName);

    // The top screen, or none with no screen open.
    engine::Ref<engine::GameObject> GetTopUI();

    // The stack as it stands, oldest first, for the trace and tests; the game itself reads it only
    // through the operations above.
    const std::vector<engine::Ref<engine::GameObject>>& openScreens() const { return mUIs; }

private:
    friend class engine::Engine;
    GameManager() = default;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // Screens destroyed by someone else (gone, or marked to go at the end of this frame) leave the
    // stack here, so the top is always a screen that is still open.
    void dropClosedScreens();

    engine::Ref<engine::GameObject> mUIRoot;            // every screen is made as a child of it
    std::vector<engine::Ref<engine::GameObject>> mUIs;  // the screen stack, oldest first
};
