/*
 * Drives the per-frame tick of the game state and keeps the stack of open screens. The tick ends
 * in the pass check, which opens the next-level screen through addUI. addUI first asks CheckIsTop,
 * which goes through GetTopUI, and that drops closed screens before it looks. Until Init has
 * supplied a screen root and levels, no screen opens and no level passes.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <string_view>

#include "core/EventSystem.h"
#include "core/GameSounds.h"
#include "core/TimerMgr.h"
#include "platform/engine/Engine.h"

namespace {
constexpr const char* kNextLevelScreen = "Prefabs/UIs/Pel_NextLevel";
}  // namespace

GameManager& GameManager::Istance() { return engine::Engine::current().service<GameManager>(); }

void GameManager::Init(engine::Ref<engine::GameObject> box, engine::Ref<engine::GameObject> ZeroPos,
                       engine::Ref<engine::GameObject> mUIs, std::vector<Level> level) {
    // `mUIs` here is the screen root handed over, not the stack of the same name.
    m_Box = box;
    zeroPos = ZeroPos;
    mUIRoot = mUIs;
    levels = std::move(level);
    whichLevel = 1;
    moodOfGirgFriend = 0;
}

// The check comes last so that it reads the fill ratio as this frame's callbacks left it.
void GameManager::Update() {
    TimerMgr::Instance().Update();
    Frame::EventSystem::Instance().Update();
    LevelPassCheck();
}

void GameManager::LevelPassCheck() {
    // The table must cover every level the flow reaches; a number outside it passes nothing.
    const Level* level = CurrentLevel();
    if (!level) return;
    // The ratio may stay above this for many frames; addUI refuses while the next-level screen is
    // on top, so the sound plays only when one really opened. With 0.5 here, a fill of exactly 0.5
    // does not pass.
    const float threshold = level->clearancecondition;
    // Strictly more than the threshold; a comparison with not-a-number is false, so it never passes.
    if (nowHowMuchFull > threshold && addUI(kNextLevelScreen)) playSound(engine(), GameSound::LevelPassed);
}

bool GameManager::addUI(const std::string& uiPath) {
    const auto slash = uiPath.rfind('/');
    // "Prefabs/UIs/Pel_NextLevel" gives "Pel_NextLevel"; a path without a slash is used whole.
    const std::string name = slash == std::string::npos ? uiPath : uiPath.substr(slash + 1);
    if (CheckIsTop(name)) return false;

    engine::GameObject* root = mUIRoot.get();
    if (!root) return false;
    const engine::GameObject* tmpl = engine::Resources::load(uiPath);
    if (!tmpl) return false;
    engine::GameObject* screen = engine().scene().instantiate(*tmpl, root);
    mUIs.emplace_back(screen);
    return true;
}

bool GameManager::ReMoveUI(engine::Ref<engine::GameObject> obj) {
    if (auto it = std::find(mUIs.begin(), mUIs.end(), obj); it != mUIs.end()) mUIs.erase(it);
    if (engine::GameObject* object = obj.get()) engine().scene().destroy(object);
    return true;
}

bool GameManager::CheckIsTop(const std::string& uiName) {
    engine::Ref<engine::GameObject> top = GetTopUI();
    if (!top) return false;
    return std::string_view(top->name()).starts_with(uiName);
}

engine::Ref<engine::GameObject> GameManager::GetTopUI() {
    dropClosedScreens();
    return mUIs.empty() ? engine::Ref<engine::GameObject>() : mUIs.back();
}

void GameManager::dropClosedScreens() {
    std::erase_if(mUIs, [](const engine::Ref<engine::GameObject>& screen) {
        // A destroyed object can still be reached until the frame ends, so a null test alone would
        // keep it as the top.
        const engine::GameObject* object = screen.get();
        return !object || object->destroying();
    });
}
