// The level solver as a program on the fixture content: every level passable as it stands, and a
// level whose pieces cannot reach its condition is named and fails the run.
#include <string>

#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "tools/LoadedContent.h"
#include "tools/SolveLevels.h"

using toolstest::ScratchContent;

namespace {

int solve(const std::string& root, std::string& out) { return tools::runSolveLevels({"--assets", root}, out); }

}  // namespace

TEST(SolveLevels, TheFixtureLevelsCanBePassed) {
    ScratchContent content;
    std::string out;
    EXPECT_EQ(solve(content.root(), out), 0) << out;
    EXPECT_NE(out.find("all 3 levels can be passed"), std::string::npos) << out;
    // Level 3 needs both corners and the single cell: 7 of 12 cells.
    EXPECT_NE(out.find("level 3: 1x3x4 grid, 3 pieces: best fill 0.5833 (7 of 12 cells), needs more than 0.5: passable"),
              std::string::npos)
        << out;
}

TEST(SolveLevels, ALevelItsPiecesCannotPassFailsTheRun) {
    ScratchContent content;
    // Without the single cell, the two corners fill 6 of 12 cells: exactly the condition, not above it.
    content.replace("Scene.json", R"({"index": 1, "Whichclass": "Party"})", R"({"index": 9, "Whichclass": "Party"})");
    std::string out;
    EXPECT_EQ(solve(content.root(), out), 1) << out;
    EXPECT_NE(out.find("level 3: piece 9 left out: no box template"), std::string::npos) << out;
    EXPECT_NE(out.find("level 3: 1x3x4 grid, 2 pieces: best fill 0.5000 (6 of 12 cells), needs more than 0.5: "
                       "CANNOT BE PASSED"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("level 1: 1x3x3 grid, 2 pieces"), std::string::npos) << out;
    EXPECT_NE(out.find("1 of 3 levels cannot be passed"), std::string::npos) << out;
}

TEST(SolveLevels, ReadsTheLevelsAsTheBoxTemplatesShapeThem) {
    ScratchContent content;
    tools::LoadedContent loaded(content.root());
    std::string problem;
    std::vector<tools::ContentLevel> levels = tools::levelsOf(loaded, problem);
    ASSERT_EQ(problem, "");
    ASSERT_EQ(levels.size(), 3u);
    const tools::PackingLevel& second = levels[1].level;
    EXPECT_EQ(second.floors, 2);
    EXPECT_EQ(second.columns, 3);
    EXPECT_EQ(second.rows, 3);
    EXPECT_FLOAT_EQ(second.clearanceCondition, 0.25f);
    ASSERT_EQ(second.pieces.size(), 3u);
    EXPECT_EQ(second.pieces[0], (tools::Shape{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}));
    EXPECT_EQ(second.pieces[2], (tools::Shape{{0, 0, 0}}));
}

TEST(SolveLevels, ContentThatCannotBeReadIsNoPass) {
    ScratchContent content;
    content.write("Prefabs/Levels/Plain.json", "{\"name\": ");
    std::string out;
    EXPECT_EQ(solve(content.root(), out), 1);
    EXPECT_NE(out.find("/Prefabs/Levels/Plain.json:1:10: unexpected end of file"), std::string::npos) << out;

    out.clear();
    EXPECT_EQ(solve("/nonexistent/packitup-assets", out), 1);
    out.clear();
    EXPECT_EQ(tools::runSolveLevels({"--assets"}, out), 2);
    EXPECT_NE(out.find("usage: packitup-solve-levels --assets DIR"), std::string::npos);
}
