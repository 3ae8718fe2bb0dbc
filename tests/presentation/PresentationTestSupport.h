// Shared fixture of the presentation tests: an engine over a scratch assets folder made of the
// game's real screen templates plus a small scene of our own (a screen root, a subtitle label and
// the girlfriend with her animation controller), checked whole before each test; the core
// services in the state of a fresh run; a recorder of the events the screens post; presses.
#pragma once

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/EventSystem.h"
#include "core/GameManager.h"
#include "core/TimerMgr.h"
#include "platform/components/EngineComponents.h"
#include "platform/engine/Engine.h"
#include "platform/motion/Animator.h"
#include "platform/ui/Ui.h"
#include "presentation/GirdFriend.h"
#include "presentation/PresentationComponents.h"
#include "presentation/Screens.h"

namespace presentationtest {

// One event as a handler received it.
struct Received {
    std::string name;
    double time;
    Frame::EventData data;
};

// The screens' events.
inline const std::vector<std::string>& screenEvents() {
    static const std::vector<std::string> names{"BegainPlay", "GameStartPlay", "GameAgain", "NextLevel"};
    return names;
}

inline bool emptyData(const Frame::EventData& data) {
    return data.Num == 0 && data.Num2 == 0 && !data.m_Bool && data.str.empty() && data.CubeClass == Cubeclass::Beach;
}

class PresentationTest : public ::testing::Test {
protected:
    // Which content the scratch folder gets on top of the real screen templates.
    virtual const char* fixture() const { return "scene"; }

    void SetUp() override {
        engine::registerEngineComponents();
        registerPresentationComponents();
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("packitup-presentation-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(counter()++));
        fs::create_directories(root_ / "Prefabs" / "UIs");
        fs::copy(PACKITUP_UI_TEMPLATES, root_ / "Prefabs" / "UIs", fs::copy_options::recursive);
        fs::copy(fs::path(PRESENTATION_FIXTURES) / fixture(), root_,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);

        engine_ = std::make_unique<engine::Engine>(engine::onDiskConfig(root_.string(), 1));
        // Every screen template and the fixture scene must be well-formed content.
        auto error = engine_->loadContent();
        ASSERT_FALSE(error.has_value()) << error->text;

        for (const std::string& name : screenEvents())
            Frame::EventSystem::Instance().AddListener(Frame::Listener(
                Frame::EventType::GameStart,
                [this, name](Frame::EventData data) { received.push_back({name, engine::Time::time(), data}); }, name));
    }

    void TearDown() override {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }

    // Hands the screen root and a level table to the game manager, as the flow controller does.
    void initLevels(std::vector<float> thresholds) {
        std::vector<Level> levels;
        for (float threshold : thresholds) {
            Level level;
            level.clearancecondition = threshold;
            levels.push_back(level);
        }
        GameManager::Istance().Init({}, {}, scene().find("UIs"), std::move(levels));
    }

    // One frame, then the event dispatch that the flow controller's tick would run.
    void frame(float dt) {
        engine_->frame(dt);
        Frame::EventSystem::Instance().Update();
    }
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) frame(dt);
    }

    // A press and a release at the centre of a UI object, two frames.
    void press(const engine::GameObject& object, float dt) {
        auto rect = engine::uiScreenRect(object);
        ASSERT_TRUE(rect.has_value()) << object.name() << " is not under a canvas";
        pressAt(rect->center(), dt);
    }
    void pressAt(glm::vec2 at, float dt) {
        engine_->inputQueue().pointerMove(at);
        engine_->inputQueue().buttonDown();
        frame(dt);
        engine_->inputQueue().buttonUp();
        frame(dt);
    }

    // How many of the open screens carry that name.
    static int openCount(const std::string& name) {
        int count = 0;
        for (const auto& screen : GameManager::Istance().openScreens())
            if (screen && !screen->destroying() && screen->name() == name) ++count;
        return count;
    }
    static std::vector<std::string> openNames() {
        std::vector<std::string> names;
        for (const auto& screen : GameManager::Istance().openScreens())
            if (screen && !screen->destroying()) names.push_back(screen->name());
        return names;
    }
    static engine::GameObject* openScreen(const std::string& name) {
        for (const auto& screen : GameManager::Istance().openScreens())
            if (screen && !screen->destroying() && screen->name() == name) return screen.get();
        return nullptr;
    }
    // Takes every open screen off the stack (they go at the end of the next frame).
    static void closeAllScreens() {
        const auto open = GameManager::Istance().openScreens();
        for (const auto& screen : open) GameManager::Istance().ReMoveUI(screen);
    }
    int receivedCount(const std::string& name) const {
        int count = 0;
        for (const auto& event : received)
            if (event.name == name) ++count;
        return count;
    }

    std::vector<Received> received;

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path root_;
    std::unique_ptr<engine::Engine> engine_;
};

// The girlfriend of the fixture scene, after her first frame.
class GirlTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        if (HasFatalFailure()) return;
        initLevels({0.5f, 0.6f, 0.7f});
        frame(0.01f);
        engine::GameObject* her = scene().find("GirdFriend");
        ASSERT_NE(her, nullptr);
        girl = her->getComponent<GirdFriend>();
        anim = her->getComponent<engine::Animator>();
    }

    // The line label of the open talk screen; "" without one.
    static std::string shownLine() {
        engine::GameObject* screen = openScreen("TalkUI(Clone)");
        engine::GameObject* label = screen ? screen->transform().child(1) : nullptr;
        auto* rich = label ? label->getComponent<engine::RichText>() : nullptr;
        return rich ? rich->text : std::string();
    }
    std::string subtitle() { return scene().find("Subtitle")->getComponent<engine::Text>()->text; }
    // Whether the open talk screen still says "Tap to skip".
    static bool tapHintShown() {
        engine::GameObject* screen = openScreen("TalkUI(Clone)");
        const auto* skip = screen ? screen->getComponent<TalkSkip>() : nullptr;
        return skip && skip->hint && skip->hint->activeInHierarchy();
    }

    // Asks her to talk and runs the frame in which the talk begins; returns that frame's time.
    double beginTalk(float dt) {
        girl->m_State = GirlState::Talk;
        frame(dt);
        return engine::Time::time();
    }

    GirdFriend* girl = nullptr;
    engine::Animator* anim = nullptr;
};

}  // namespace presentationtest
