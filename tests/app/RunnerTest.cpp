// The headless runner over a small scene: a button clicked through a replay calls its method once,
// @PATH targets land where a tap would hit, and the trace says what the game holds.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "app/ReplayHooks.h"
#include "core/GameManager.h"
#include "platform/content/ContentFiles.h"
#include "platform/engine/Engine.h"
#include "platform/text/Json.h"
#include "platform/text/Utf8.h"
#include "platform/world/Camera.h"

namespace {

struct Counter : engine::Component {
    static constexpr const char* kTypeName = "Counter";
    static void describe(engine::TypeBuilder<Counter>& t) { t.method("Press", &Counter::Press); }
    static inline std::vector<std::string> pressLog;  // the lines a press writes to the log
    int presses = 0;
    void Press() {
        ++presses;
        for (const std::string& line : pressLog) engine::Log::line(line);
    }
};

constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": {"Camera": {}}},
  {"name": "Crate", "position": [3, 0, 0], "children": [
    {"name": "Lid", "position": [0, 2, 0], "components": {"BoxCollider": {"size": [1, 1, 1]}}}]},
  {"name": "Counter", "components": {"Counter": {}}},
  {"name": "UIs", "layer": 5, "components": {"Canvas": {}}, "children": [
    {"name": "Start", "components": {
      "RectTransform": {"anchor": [0.5, 0.25], "size": [400, 200]},
      "Button": {"target": {"ref": "Counter", "component": "Counter"}, "method": "Press"}}}]}
]})";

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("packitup-runner-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        std::ofstream(root_ / "Scene.json") << kScene;
        engine::componentType<Counter>();
        auto error = app_.init({.assets = root_.string(), .contentFiles = engine::diskContentFiles(root_.string()), .seed = 1, .screenWidth = 540, .screenHeight = 960,
                                .trace = [this](const std::string& line) { trace_.push_back(line); }});
        ASSERT_FALSE(error) << error->text;
    }
    void TearDown() override {
        Counter::pressLog.clear();
        app_.shutdown();
        std::filesystem::remove_all(root_);
    }
    bool play(const std::string& text, std::string& error) {
        auto script = engine::ReplayScript::parse(text, error);
        if (!script) return false;
        app_.play(std::move(*script));
        GameApp::FrameResult result;
        while ((result = app_.frame(0.0)) == GameApp::FrameResult::Ran) {}
        error = app_.replayError();
        return result == GameApp::FrameResult::ReplayDone;
    }
    Counter& counter() { return *app_.engine().scene().find("Counter")->getComponent<Counter>(); }

    std::filesystem::path root_;
    GameApp app_;
    std::vector<std::string> trace_;
};

TEST_F(RunnerTest, AClickCallsTheButtonsMethodOnce) {
    std::string error;
    ASSERT_TRUE(play("wait 1\nclick Start\nwait 3", error)) << error;
    EXPECT_EQ(counter().presses, 1);
    // A press and release elsewhere calls nothing.
    ASSERT_TRUE(play("mouse down 10 900\nmouse up 10 900", error)) << error;
    EXPECT_EQ(counter().presses, 1);
    // A tap on the button's place, by touch, presses it too.
    ASSERT_TRUE(play("touch down @Start\ntouch up @Start", error)) << error;
    EXPECT_EQ(counter().presses, 2);
}

TEST_F(RunnerTest, APathTargetsTheFirstColliderInItsHierarchy) {
    std::string error;
    ASSERT_TRUE(play("wait 1", error)) << error;
    auto point = gameReplayHooks(engine::Engine::current())->resolve("Crate");
    ASSERT_TRUE(point);
    glm::vec3 lid = app_.engine().scene().find("Lid")->transform().position();
    glm::vec3 expected = engine::Camera::main()->worldToScreen(lid);
    EXPECT_NEAR(point->x, expected.x, 1e-3);
    EXPECT_NEAR(point->y, expected.y, 1e-3);
    EXPECT_GT(point->y, 480);  // the lid stands above the camera's axis
    EXPECT_FALSE(gameReplayHooks(engine::Engine::current())->resolve("Crate/5"));
    EXPECT_FALSE(gameReplayHooks(engine::Engine::current())->resolve("Crate/x"));
    EXPECT_TRUE(gameReplayHooks(engine::Engine::current())->resolve("Crate/0"));
}

// A scene without the box, the tray or her: those parts of the trace read as empty.
TEST_F(RunnerTest, TheTraceHasAJsonObjectPerFrame) {
    GameManager::Istance().whichLevel = 2;
    GameManager::Istance().nowHowMuchFull = 0.0625f;
    std::string error;
    ASSERT_TRUE(play("wait 2", error)) << error;
    ASSERT_EQ(trace_.size(), 2u);
    EXPECT_EQ(trace_[1],
              "{\"frame\":2,\"t\":0.0333333351,\"state\":\"Set\",\"level\":2,\"fill\":0.0625,\"mood\":0,"
              "\"screens\":[],\"tray\":[],\"held\":null,\"box\":null,"
              "\"girl\":{\"state\":\"\",\"anim\":\"\",\"line\":\"\"},\"log\":[],\"sounds\":[]}");
}

// Text reaches the trace from content and from log lines. Whatever bytes it holds, every trace line
// is valid UTF-8 and valid JSON: a bad byte is written as the U+FFFD it reads as, and well-formed
// text, ASCII or not, is written as it is.
TEST_F(RunnerTest, EveryTraceLineIsValidUtf8AndJsonWhateverTheTextHolds) {
    struct Case {
        std::string logged;
        std::string written;  // as it stands in the trace line
        std::string readBack;
    } cases[] = {
        {"女朋友开心", "\"女朋友开心\"", "女朋友开心"},
        {"tab\tquote\"", "\"tab\\u0009quote\\\"\"", "tab\tquote\""},
        {"bad \xff byte", "\"bad \\ufffd byte\"", "bad \uFFFD byte"},
        {"cut \xe5\xa5", "\"cut \\ufffd\\ufffd\"", "cut \uFFFD\uFFFD"},
        {"over\xc0\xafl", "\"over\\ufffd\\ufffdl\"", "over\uFFFD\uFFFDl"},
        {"half \xed\xa0\x80", "\"half \\ufffd\\ufffd\\ufffd\"", "half \uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) Counter::pressLog.push_back(c.logged);
    std::string error;
    ASSERT_TRUE(play("wait 1\nclick Start\nwait 1", error)) << error;
    ASSERT_EQ(counter().presses, 1);
    auto pressed = std::find_if(trace_.begin(), trace_.end(),
                                [](const std::string& frame) { return frame.find("\"log\":[]") == std::string::npos; });
    ASSERT_NE(pressed, trace_.end());
    const std::string& line = *pressed;
    EXPECT_EQ(engine::utf8::firstBadByte(line), std::nullopt) << line;
    engine::JsonError jsonError;
    auto json = engine::parseJson(line, jsonError);
    ASSERT_TRUE(json) << jsonError.message << "\n" << line;
    const auto& log = json->find("log")->items();
    ASSERT_EQ(log.size(), std::size(cases));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_NE(line.find(cases[i].written), std::string::npos) << cases[i].written << " in " << line;
        EXPECT_EQ(log[i].asString(), cases[i].readBack);
    }
}

}  // namespace
