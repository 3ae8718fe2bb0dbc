// packitup-headless --draw-list: the file holds the draw list of the run's last frame (the end of a
// replay, or --frames N), the very list the same game builds in this process, and the content
// reader reads it back with every instance and the frame's draw calls.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/content/ContentFiles.h"
#include "platform/render/DrawListJson.h"
#include "platform/text/Json.h"

namespace {

namespace fs = std::filesystem;

// Compares two routes to the same draw list. For each case a shell command runs the headless
// program, which writes its list to a temporary file, and the fixture's own GameApp plays the same
// seed, screen size, replay and frame count in this process. The two JSON texts must match
// character for character, and the file's text is then parsed to check its instance and draw call
// counts against the list in memory.
const fs::path kHeldPiece = fs::path(PACKITUP_DOCS) / "replays" / "held-piece.replay";

class DrawListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing one file.
        file_ = fs::temp_directory_path() / ("packitup-draw-list-" + std::to_string(::getpid()) + ".json");
    }
    void TearDown() override { fs::remove(file_); }

    // What packitup-headless writes with `arguments`.
    std::string writtenByTheRunner(const std::string& arguments) {
        const std::string command = std::string(PACKITUP_HEADLESS) + " --assets " + PACKITUP_ASSETS +
                                    " --seed 7 --screen 780 1688 " + arguments + " --draw-list " + file_.string() +
                                    " > /dev/null";
        // std::system returns once the shell has finished, so the file is read only after the run.
        // A failed run is reported here, but the read below still happens.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The same game played here: `replay` (if any) to its end, then frames until `frames` in all.
    engine::render::DrawList& playedHere(const fs::path& replay, long frames) {
        std::optional<engine::ReplayScript> script;
        if (!replay.empty()) {
            std::string error;
            script = readReplayScript(replay.string(), error);
            EXPECT_TRUE(script) << error;
        }
        auto contentError =
            app_.init({.assets = PACKITUP_ASSETS, .contentFiles = engine::diskContentFiles(PACKITUP_ASSETS), .seed = 7, .screenWidth = 780, .screenHeight = 1688, .replay = std::move(script)});
        EXPECT_FALSE(contentError) << contentError->text;
        if (!contentError) {
            // Stops at the first result other than Ran, so a replay that fails cannot loop
            // forever.
            while (app_.replaying() && app_.frame(0.0) == GameApp::FrameResult::Ran) {}
            while (engine::Time::frameCount() < frames) app_.frame(0.0);
            engine::render::buildDrawList(engine::render::drawSourceOf(app_.engine()), list_);
        }
        return list_;
    }

    fs::path file_;
    GameApp app_;
    // Outlives playedHere, which returns a reference to it; the next call builds into the same
    // list.
    engine::render::DrawList list_;
};

TEST_F(DrawListFileTest, TheFileHoldsTheLastFramesDrawListWithEveryInstanceAndItsDrawCalls) {
    struct Case {
        const char* what;
        fs::path replay;
        long frames;
    } cases[] = {
        {"a replay that ends holding a piece over the box", kHeldPiece, 0},
        {"a replay with frames after it", kHeldPiece, 400},
        {"frames with no input, the talk screen up", {}, 60},
    };
    for (const Case& c : cases) {
        std::string arguments = c.replay.empty() ? "" : "--replay " + c.replay.string();
        // Zero leaves the option out, so the replay alone decides where the run ends.
        if (c.frames) arguments += " --frames " + std::to_string(c.frames);
        const std::string written = writtenByTheRunner(arguments);
        const engine::render::DrawList& list = playedHere(c.replay, c.frames);
        EXPECT_EQ(written, engine::render::drawListJson(list)) << c.what;

        engine::JsonError error;
        std::optional<engine::Json> json = engine::parseJson(written, error);
        ASSERT_TRUE(json) << c.what << ": " << error.position.line << ":" << error.position.column << ": " << error.message;
        const engine::Json* meshes = json->find("meshes");
        ASSERT_TRUE(meshes && meshes->isArray()) << c.what;
        EXPECT_EQ(meshes->items().size(), list.meshInstanceCount()) << c.what;
        // Two nearly empty lists would also agree, so this demands a scene with real content.
        EXPECT_GT(list.meshInstanceCount(), 100u) << c.what << ": the box, the tray and her";
        ASSERT_TRUE(json->find("drawCalls")) << c.what;
        EXPECT_EQ(json->find("drawCalls")->asNumber(), list.drawCalls()) << c.what;
    }
}

}  // namespace
