// The shipped content packed for the page plays the very game the folder plays: a replay played
// from the archive gives the trace it gives from the assets folder, frame for frame.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/ContentArchive.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplay = fs::path(PACKITUP_DOCS) / "replays" / "held-piece.replay";

std::vector<std::string> traceOf(std::shared_ptr<const engine::ContentFiles> files) {
    std::vector<std::string> trace;
    std::string error;
    auto script = readReplayScript(kReplay.string(), error);
    EXPECT_TRUE(script) << error;
    GameApp app;
    auto contentError = app.init({.assets = PACKITUP_ASSETS, .contentFiles = std::move(files), .seed = 7,
                                  .screenWidth = 1080, .screenHeight = 1920, .replay = std::move(script),
                                  .trace = [&trace](const std::string& line) { trace.push_back(line); }});
    EXPECT_FALSE(contentError) << contentError->text;
    if (contentError) return trace;
    GameApp::FrameResult result;
    while ((result = app.frame(0.0)) == GameApp::FrameResult::Ran) {}
    EXPECT_EQ(result, GameApp::FrameResult::ReplayDone) << app.replayError();
    return trace;
}

TEST(PackedContentTest, TheArchivePlaysAsTheFolderDoes) {
    std::optional<engine::ContentError> error;
    std::optional<std::string> packed = engine::packContent(PACKITUP_ASSETS, *engine::diskContentFiles(PACKITUP_ASSETS), error);
    ASSERT_TRUE(packed) << error->text;
    std::string why;
    auto archive = engine::ContentArchive::unpack(PACKITUP_ASSETS, *packed, why);
    ASSERT_TRUE(archive) << why;

    const std::vector<std::string> fromFolder = traceOf(nullptr);
    const std::vector<std::string> fromArchive = traceOf(archive);
    ASSERT_FALSE(fromFolder.empty());
    for (size_t i = 0; i < std::min(fromFolder.size(), fromArchive.size()); ++i)
        ASSERT_EQ(fromArchive[i], fromFolder[i]) << "frame " << i + 1;
    EXPECT_EQ(fromArchive.size(), fromFolder.size());
}

}  // namespace
