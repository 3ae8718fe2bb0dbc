// The app tests' way of playing a replay to its end through a GameApp: the trace it wrote, line by
// line, as the front ends hand it on (seed 7, 1080 x 1920, as the golden traces are played).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/content/ContentFiles.h"

// `files` is where the content is read from; none means the assets folder itself, on disk.
inline std::vector<std::string> playedTrace(GameApp& app, const std::filesystem::path& replay,
                                            std::shared_ptr<const engine::ContentFiles> files = nullptr) {
    if (!files) files = engine::diskContentFiles(PACKITUP_ASSETS);
    std::vector<std::string> trace;
    std::string error;
    auto script = readReplayScript(replay.string(), error);
    EXPECT_TRUE(script) << error;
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
