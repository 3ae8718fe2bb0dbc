// The shipped content cooked for the page plays the very game the folder plays: every replay
// played from the cooked archive gives the trace it gives from the JSON, frame for frame.
#include <filesystem>

#include <gtest/gtest.h>

#include "PlayedTrace.h"
#include "app/Registration.h"
#include "platform/content/CookedContent.h"

namespace {

namespace fs = std::filesystem;

TEST(PackedContentTest, TheCookedArchivePlaysAsTheFolderDoes) {
    registerAllComponents();
    std::optional<engine::ContentError> error;
    std::optional<std::string> cooked = engine::cookContent(PACKITUP_ASSETS, engine::diskContentFiles(PACKITUP_ASSETS), error);
    ASSERT_TRUE(cooked) << error->text;
    std::string why;
    auto archive = engine::CookedArchive::unpack(PACKITUP_ASSETS, *cooked, why);
    ASSERT_TRUE(archive) << why;

    int played = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(PACKITUP_DOCS) / "replays")) {
        if (entry.path().extension() != ".replay") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++played;
        // One game at a time, each in its own app.
        std::vector<std::string> fromFolder, fromArchive;
        {
            GameApp game;
            fromFolder = playedTrace(game, entry.path());
        }
        {
            GameApp game;
            fromArchive = playedTrace(game, entry.path(), archive);
        }
        ASSERT_FALSE(fromFolder.empty());
        for (size_t i = 0; i < std::min(fromFolder.size(), fromArchive.size()); ++i)
            ASSERT_EQ(fromArchive[i], fromFolder[i]) << "frame " << i + 1;
        EXPECT_EQ(fromArchive.size(), fromFolder.size());
    }
    EXPECT_GT(played, 0);
}

}  // namespace
