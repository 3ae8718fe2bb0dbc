// The shipped content packed for the page plays the very game the folder plays: a replay played
// from the archive gives the trace it gives from the assets folder, frame for frame.
#include <filesystem>

#include <gtest/gtest.h>

#include "PlayedTrace.h"
#include "platform/content/ContentArchive.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplay = fs::path(PACKITUP_DOCS) / "replays" / "held-piece.replay";

TEST(PackedContentTest, TheArchivePlaysAsTheFolderDoes) {
    std::optional<engine::ContentError> error;
    std::optional<std::string> packed = engine::packContent(PACKITUP_ASSETS, *engine::diskContentFiles(PACKITUP_ASSETS), error);
    ASSERT_TRUE(packed) << error->text;
    std::string why;
    auto archive = engine::ContentArchive::unpack(PACKITUP_ASSETS, *packed, why);
    ASSERT_TRUE(archive) << why;

    // One game at a time, each in its own app.
    std::vector<std::string> fromFolder, fromArchive;
    {
        GameApp game;
        fromFolder = playedTrace(game, kReplay);
    }
    {
        GameApp game;
        fromArchive = playedTrace(game, kReplay, archive);
    }
    ASSERT_FALSE(fromFolder.empty());
    for (size_t i = 0; i < std::min(fromFolder.size(), fromArchive.size()); ++i)
        ASSERT_EQ(fromArchive[i], fromFolder[i]) << "frame " << i + 1;
    EXPECT_EQ(fromArchive.size(), fromFolder.size());
}

}  // namespace
