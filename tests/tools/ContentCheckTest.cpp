// The content checker on the small fixture content: clean as it is, and each way of breaking it
// in one place gives a line that names the fault, and exit code 1.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "app/ContentRules.h"
#include "app/Registration.h"
#include "tools/ContentCheck.h"
#include "tools/LoadedContent.h"

using toolstest::ScratchContent;

namespace {

// Runs the content checker in process on throwaway copies of the fixture and compares its exit
// code and printed text with what is expected. The tests edit a ScratchContent on disk first, then
// hand its root to check, which passes it on as command-line arguments would be. The table of
// broken places also sends the same root through startUpError, which loads it as the game does, so
// that the checker and the game are held to the same first complaint. Exit code 0 stands for good
// content, 1 for bad content and 2 for a wrong command line.
int check(const std::string& root, std::string& out) { return tools::runCheckContent({"--assets", root}, out); }

// What a front end says when it reads this content before its first frame ("" when it starts).
std::string startUpError(const std::string& root) {
    // Content names its components by text, so the names have to be registered before anything is
    // loaded. This runs again for each broken case, so registration must bear being repeated.
    registerAllComponents();
    engine::Engine engine({.assetsRoot = root, .seed = 1});
    // Loading stops at one error, while the checker may print several lines. That is why the
    // caller compares this text with the checker's first line only.
    std::optional<engine::ContentError> error = loadGameContent(engine);
    return error ? error->text : "";
}

}  // namespace

// This is the baseline for the table below: if the untouched fixture had a fault of its own, exit
// code 1 there would prove nothing about the edit.
TEST(ContentCheck, TheFixtureIsClean) {
    ScratchContent content;
    std::string out;
    EXPECT_EQ(check(content.root(), out), 0) << out;
    // The counts tie this line to the fixture: pieces 1 and 2 are the templates, and Model_1 under
    // Kit/Beach and Kit/General are the models. Adding to the fixture means changing the numbers
    // here.
    EXPECT_NE(out.find("content ok: 3 levels, 2 piece templates, 2 prop models"), std::string::npos) << out;
}

TEST(ContentCheck, EachBrokenPlaceIsNamed) {
    struct Case {
        const char* what;
        std::function<void(const ScratchContent&)> breakIt;
        // Paths begin at the slash after the scratch root, so the text does not depend on where
        // the copy lies. The numbers after a file name are line and column, so an edit to the
        // fixture ahead of that spot shifts them.
        const char* expected;  // a piece of the line that must name the fault
    };
    const Case cases[] = {
        {"the tray shows a different shape than the box packs",
         [](const ScratchContent& c) {
             // The third cell moves from x 0 to x 0.14, one pitch along, so (0,0,1) becomes
             // (1,0,1). The edit is in the tray template, yet the complaint points into
             // Scene.json, at the box template's offsets.
             c.replace("Prefabs/SelectCube/TextCube_2.json", R"("position": [0, 0.015, 0.14])",
                       R"("position": [0.14, 0.015, 0.14])");
         },
         "/Scene.json:48:49: Templates/TextCube_2/components/TextCube/EachCubePos: piece 2: the shapes differ: the tray "
         "template shows (0,0,0) (1,0,0) (1,0,1), the box template packs (0,0,0) (0,0,1) (1,0,0)"},
        {"the box packs a cell the tray does not show",
         [](const ScratchContent& c) {
             // The middle number is the height, so the third cell goes from beside the first to on
             // top of it. The tray template keeps its flat shape, and the two no longer agree.
             c.replace("Scene.json", "[[0, 0, 0], [1, 0, 0], [0, 0, 1]]", "[[0, 0, 0], [1, 0, 0], [0, 1, 0]]");
         },
         "/Scene.json:48:49: Templates/TextCube_2/components/TextCube/EachCubePos: piece 2: the shapes differ: the tray "
         "template shows (0,0,0) (0,0,1) (1,0,0), the box template packs (0,0,0) (0,1,0) (1,0,0)"},
        {"the footprint the tray spaces by is wrong",
         [](const ScratchContent& c) {
             // The cells stand at x 0 and 1 and at z 0 and 1, so they span 2 by 2; a Length_1 of 3
             // contradicts them though the shape itself is unchanged.
             c.replace("Prefabs/SelectCube/TextCube_2.json", R"("Length_1": 2)", R"("Length_1": 3)");
         },
         "TextCube_2/components/SlectCube/Length_1: Length_1/Length_2 are 3/2 but the cells span 2/2"},
        {"a tray cell off the tray's pitch",
         [](const ScratchContent& c) {
             // 0.2 / 0.14 is about 1.43, which is no whole number of cells.
             c.replace("Prefabs/SelectCube/TextCube_2.json", R"("position": [0.14, 0.015, 0])",
                       R"("position": [0.2, 0.015, 0])");
         },
         "off the tray's 0.14 cell pitch"},
        {"a box offset that is not a whole cell",
         [](const ScratchContent& c) { c.replace("Scene.json", "[[0, 0, 0]]", "[[0.5, 0, 0]]"); },
         "/Scene.json:45:49: Templates/TextCube_1/components/TextCube/EachCubePos: the offset (0.5, 0, 0) is not a whole cell"},
        {"a model in the wrong class folder",
         [](const ScratchContent& c) {
             // The original stays in Beach, so the copy in Work is the only thing wrong: its
             // m_Class still says Beach.
             c.write("Prefabs/PropModel/Kit/Work/Model_1.json", c.read("Prefabs/PropModel/Kit/Beach/Model_1.json"));
         },
         "/Prefabs/PropModel/Kit/Work/Model_1.json:1:83: Ball/components/Model/m_Class: says Beach but the model lies in the "
         "Work folder"},
        {"a model that carries no class",
         [](const ScratchContent& c) {
             c.replace("Prefabs/PropModel/Kit/Beach/Model_1.json", R"("components": {"Model": {"m_Class": "Beach"}},)", "");
         },
         "/Prefabs/PropModel/Kit/Beach/Model_1.json:1:1: carries no Model component with its class"},
        {"a class folder that is no class",
         [](const ScratchContent& c) {
             c.write("Prefabs/PropModel/Kit/Holiday/Model_1.json", c.read("Prefabs/PropModel/Kit/Beach/Model_1.json"));
         },
         "/Prefabs/PropModel/Kit/Holiday/Model_1.json:1:1: \"Holiday\" is no class"},
        {"a model number that is never drawn",
         [](const ScratchContent& c) {
             c.write("Prefabs/PropModel/Kit/Beach/Model_4.json", c.read("Prefabs/PropModel/Kit/Beach/Model_1.json"));
         },
         "/Prefabs/PropModel/Kit/Beach/Model_4.json:1:1: only Model_1, Model_2 and Model_3 are ever drawn"},
        {"a kind without its fallback model",
         [](const ScratchContent& c) { c.remove("Prefabs/PropModel/Kit/General/Model_1.json"); },
         "the model kind \"Kit\" has no fallback Prefabs/PropModel/Kit/General/Model_1"},
        {"a level names a piece that has neither template",
         [](const ScratchContent& c) {
             // Places in the reported path count from 0: levelData/0/haveWhichCubes/1 is the
             // second piece of level 1.
             c.replace("Scene.json", R"({"index": 1, "Whichclass": "General"})", R"({"index": 3, "Whichclass": "General"})");
         },
         "/Scene.json:11:77: Main Camera/components/EnterScript/levelData/0/haveWhichCubes/1/index: piece 3: no tray "
         "template Prefabs/SelectCube/TextCube_3"},
        {"a tray template without its box template",
         [](const ScratchContent& c) {
             // whichCube agrees with the file's number, so this template does not also break the
             // rule that the next case tests.
             c.write("Prefabs/SelectCube/TextCube_5.json",
                     R"({"name": "TextCube_5", "layer": 7, "components": {"SlectCube": {"whichCube": 5}}})");
         },
         "/Prefabs/SelectCube/TextCube_5.json:1:1: piece 5: no box template in EnterScript.Cube[5]"},
        {"a tray template that hands the box another template",
         [](const ScratchContent& c) {
             c.replace("Prefabs/SelectCube/TextCube_1.json", R"("whichCube": 1)", R"("whichCube": 2)");
         },
         "/Prefabs/SelectCube/TextCube_1.json:2:44: TextCube_1/components/SlectCube/whichCube: is 2 in the tray "
         "template of piece 1"},
        {"a box template whose name the box cannot read back",
         [](const ScratchContent& c) {
             // The name and the reference to it change together. With the name alone changed, the
             // reference would lead nowhere and a different fault would be reported.
             c.replace("Scene.json", R"("name": "TextCube_1")", R"("name": "Single")");
             c.replace("Scene.json", R"({"ref": "Templates/TextCube_1"})", R"({"ref": "Templates/Single"})");
         },
         "/Scene.json:7:23: Main Camera/components/EnterScript/Cube/1: names \"Single\", not \"TextCube_1\", as the box "
         "template of piece 1"},
        {"a tray template whose shape sits on a grandchild",
         [](const ScratchContent& c) {
             // The same collider is kept but hung one level deeper, under Deep, so only its place
             // in the tree is at fault.
             c.replace("Prefabs/SelectCube/TextCube_1.json",
                       R"({"name": "Hit", "layer": 7, "components": {"BoxCollider": {"size": [0.14, 0.12, 0.14]}}})",
                       R"({"name": "Hit", "layer": 7, "children": [{"name": "Deep", "layer": 7,)"
                       R"( "components": {"BoxCollider": {"size": [0.14, 0.12, 0.14]}}}]})");
         },
         "no collision shape on a direct child"},
        {"only two levels",
         [](const ScratchContent& c) {
             // Cuts from the end of the second level through the end of the third. The comma
             // between them goes too, which keeps the array well formed with two entries.
             c.replaceSpan("Scene.json", R"({"index": 1, "Whichclass": "BadItem"}]},)",
                           R"({"index": 1, "Whichclass": "Party"}]})", R"({"index": 1, "Whichclass": "BadItem"}]})");
         },
         "/Scene.json:9:21: Main Camera/components/EnterScript/levelData: has 2 entries; the game needs 3"},
        {"two grid origins for three levels",
         [](const ScratchContent& c) {
             c.replace("Scene.json", "[[0.2, 0, 0.2], [0.2, 0, 0.1], [0.3, 0, 0.2]]", "[[0.2, 0, 0.2], [0.2, 0, 0.1]]");
         },
         "/Scene.json:24:20: Main Camera/components/EnterScript/ZeroPoss: has 2 entries; the game needs 3"},
        {"a level scene missing",
         [](const ScratchContent& c) {
             // A null holds the second place, so the list still has three entries and its length
             // is not what fails.
             c.replace("Scene.json", R"([{"template": "Prefabs/Levels/Plain"}, {"template": "Prefabs/Levels/Plain"},)",
                       R"([{"template": "Prefabs/Levels/Plain"}, null,)");
         },
         "/Scene.json:22:59: Main Camera/components/EnterScript/m_Levels/1: names no level scene"},
        {"a reference to a template that is not there",
         [](const ScratchContent& c) {
             c.replace("Scene.json", R"([{"template": "Prefabs/Levels/Plain"}, {"template": "Prefabs/Levels/Plain"},)",
                       R"([{"template": "Prefabs/Levels/Plain"}, {"template": "Prefabs/Levels/Gone"},)");
         },
         "EnterScript/m_Levels/1: no template at \"Prefabs/Levels/Gone\""},
        {"an empty line for a level",
         [](const ScratchContent& c) { c.replace("Scene.json", R"(["One.", "Two.", "Three."])", R"(["One.", "", "Three."])"); },
         "/Scene.json:40:80: GirdFriend/components/GirdFriend/Talkcontent/1: the line for level 2 is empty"},
        {"no line for the last level",
         [](const ScratchContent& c) { c.replace("Scene.json", R"(["One.", "Two.", "Three."])", R"(["One.", "Two."])"); },
         "/Scene.json:40:71: GirdFriend/components/GirdFriend/Talkcontent: has no line for level 3"},
        {"the flow's box is not the object named Box",
         [](const ScratchContent& c) { c.replace("Scene.json", R"("theBox": {"ref": "Box"})", R"("theBox": {"ref": "UIs"})"); },
         "/Scene.json:6:18: Main Camera/components/EnterScript/theBox: must name the active object \"Box\""},
        {"no lid in the scene",
         [](const ScratchContent& c) {
             // As with the box template's name, the reference is renamed along with the object,
             // leaving the missing name "lid" as the fault.
             c.replace("Scene.json", R"({"name": "lid", "rotation")", R"({"name": "Lid", "rotation")");
             c.replace("Scene.json", R"("lid": {"ref": "Box/Shell/lid"})", R"("lid": {"ref": "Box/Shell/Lid"})");
         },
         "no active object named \"lid\""},
        {"packed pieces out of reach of the put-back",
         [](const ScratchContent& c) { c.replace("Scene.json", R"("SetMask": 64)", R"("SetMask": 128)"); },
         "/Scene.json:38:114: Cubes/components/SlectCubes/SetMask: leaves out layer 6"},
        {"a condition no fill can exceed",
         [](const ScratchContent& c) { c.replace("Scene.json", R"("clearancecondition": 0.5)", R"("clearancecondition": 1)"); },
         "/Scene.json:15:77: Main Camera/components/EnterScript/levelData/2/clearancecondition: 1 is no threshold"},
        {"a malformed model file",
         [](const ScratchContent& c) { c.write("Prefabs/PropModel/Kit/Beach/Model_2.json", R"({"name": "Broken", )"); },
         "/Prefabs/PropModel/Kit/Beach/Model_2.json:1:20: expected a member name in quotes"},
        {"an unknown component",
         [](const ScratchContent& c) {
             c.replace("Prefabs/Levels/Plain.json", R"({"MeshRenderer": {"mesh": "Cube"}})", R"({"Mystery": {}})");
         },
         "unknown component"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case's damage cannot show up in the next one's
        // output.
        ScratchContent content;
        c.breakIt(content);
        // A fatal assertion inside a helper leaves only that helper. Without this stop, an edit
        // that failed that way would let the case go on with content that was not broken as meant.
        if (::testing::Test::HasFatalFailure()) return;
        std::string out;
        EXPECT_EQ(check(content.root(), out), 1) << c.what << "\n" << out;
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.what << ": expected \"" << c.expected << "\" in\n" << out;
        EXPECT_EQ(out.find("content ok"), std::string::npos) << c.what;
        // The game holds its content to the same rules at start: it stops at the checker's first line.
        std::string startError = startUpError(content.root());
        // Needed beside the comparison below: if the checker printed nothing and the game started,
        // two empty texts would match.
        EXPECT_FALSE(startError.empty()) << c.what;
        // With no line break in the output, find gives npos and substr takes the whole text, so a
        // single unterminated line compares correctly too.
        EXPECT_EQ(out.substr(0, out.find('\n')), startError) << c.what;
    }
}

TEST(ContentCheck, FolderProblemsAndCommandLine) {
    std::string out;
    EXPECT_EQ(check("/nonexistent/packitup-assets", out), 1);
    EXPECT_NE(out.find("no assets folder at /nonexistent/packitup-assets"), std::string::npos) << out;

    ScratchContent content;
    content.remove("Scene.json");
    // Emptied between runs so that a message left from the run before cannot satisfy the next
    // search.
    out.clear();
    EXPECT_EQ(check(content.root(), out), 1);
    EXPECT_NE(out.find("has no Scene.json"), std::string::npos) << out;

    // No arguments, a flag without its folder, a misspelt flag and one argument too many. The
    // first list spells out its type because the bare braces after it give the loop no element
    // type to deduce.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--assets"}, {"--asset", "x"}, {"--assets", "x", "extra"}}) {
        out.clear();
        EXPECT_EQ(tools::runCheckContent(args, out), 2);
        EXPECT_NE(out.find("usage: packitup-check-content --assets DIR"), std::string::npos);
    }
}

// The tray template's cells as the checker reads them: on the tray's pitch, floors from the lowest.
TEST(ContentCheck, ReadsTrayCellsOnTheTrayPitch) {
    ScratchContent content;
    // Lifts the third cell over the first: 0.155 - 0.015 = 0.14, one pitch above the lowest cell,
    // which makes it floor 1. The 0.015 all cells share must not count as height.
    content.replace("Prefabs/SelectCube/TextCube_2.json", R"("position": [0, 0.015, 0.14])",
                    R"("position": [0, 0.155, 0])");
    tools::LoadedContent loaded(content.root());
    // Fatal, because the lines below dereference a template that is there only if loading worked.
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    std::string problem;
    tools::Shape cells = trayTemplateCells(*loaded.templateAt("Prefabs/SelectCube/TextCube_2"), problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(cells, (tools::Shape{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
}
