// The content checker on the small fixture content: clean as it is, and each way of breaking it
// in one place gives a line that names the fault, and exit code 1.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "app/Registration.h"
#include "flow/ContentRules.h"
#include "tools/ContentCheck.h"
#include "tools/LoadedContent.h"

using toolstest::ScratchContent;

namespace {

// Runs the checker inside the test process on one content folder and returns its exit code, with
// the printed lines in out. The two table tests edit a scratch copy of the fixture, then run this
// and startUp over the same folder and compare the texts, so the checker and the game are held to
// the same rules. Here 0 goes with content that plays, warnings included, and 1 with content or a
// folder that is refused; 2, for a wrong command line, is tested by calling the tool directly.
int check(const std::string& root, std::string& out) { return tools::runCheckContent({"--assets", root}, out); }

// What a front end says when it reads this content before its first frame: its error ("" when it
// starts) and its warnings.
struct StartUp {
    std::string error;
    // Copies of the texts, because the engine that gathered them is gone when startUp returns.
    std::vector<std::string> warnings;
};
// Builds a new engine on the folder, loads the game's content into it and only then collects the
// warnings, so nothing carries over from one case to the next. No frame is run.
StartUp startUp(const std::string& root) {
    // Runs again on each call, and the table tests call this once per case, so registering the
    // same components repeatedly in one process has to keep working.
    registerAllComponents();
    engine::Engine engine(engine::onDiskConfig(root, 1));
    std::optional<engine::ContentError> error = loadGameContent(engine);
    StartUp said{error ? error->text : "", {}};
    // Read after an error too, and kept in the order the engine holds them, which the warnings
    // test compares.
    for (const engine::ContentError& warning : engine.resources().warnings()) said.warnings.push_back(warning.text);
    return said;
}
std::string startUpError(const std::string& root) { return startUp(root).error; }

}  // namespace

// The baseline for the tables below: were the untouched fixture to give an error or a warning, a
// case could no longer tie what it sees to its own edit.
TEST(ContentCheck, TheFixtureIsClean) {
    ScratchContent content;
    std::string out;
    EXPECT_EQ(check(content.root(), out), 0) << out;
    // The whole output is compared, so a warning line ahead of the summary fails this too. The
    // counts are the fixture's own and change with it.
    EXPECT_EQ(out, "content ok: 3 levels, 2 piece templates, 2 prop models in 1 kind\n");
    EXPECT_EQ(startUp(content.root()).warnings, std::vector<std::string>{});
}

TEST(ContentCheck, EachBrokenPlaceIsNamed) {
    struct Case {
        const char* what;
        std::function<void(const ScratchContent&)> breakIt;
        const char* expected;  // a piece of the line that must name the fault
    };
    // The line and column numbers in the expected texts are places in the fixture's files after
    // the edit, so a change to the fixture's layout moves them even when the rules stay the same.
    // Level and list numbers within a path count from 0, while "level 3" and "piece 2" in the
    // wording are the game's own numbers.
    const Case cases[] = {
        {"the tray shows a different shape than the box packs",
         [](const ScratchContent& c) {
             // The tray's pitch is 0.14, so the moved cell goes from (0, 0, 1) to (1, 0, 1) while
             // the box template still packs (0, 0, 1). The message lists both shapes sorted, not
             // as the file writes them: the box's offsets stand in the scene as (0,0,0) (1,0,0)
             // (0,0,1).
             c.replace("Prefabs/SelectCube/TextCube_2.json", R"("position": [0, 0.015, 0.14])",
                       R"("position": [0.14, 0.015, 0.14])");
         },
         "/Scene.json:48:49: Templates/TextCube_2/components/TextCube/EachCubePos: piece 2: the shapes differ: the tray "
         "template shows (0,0,0) (1,0,0) (1,0,1), the box template packs (0,0,0) (0,0,1) (1,0,0)"},
        {"the box packs a cell the tray does not show",
         [](const ScratchContent& c) {
             // The same disagreement made from the box's side: the third offset goes up a floor
             // instead of along z. It is reported at the box template's EachCubePos again,
             // whichever side was edited.
             c.replace("Scene.json", "[[0, 0, 0], [1, 0, 0], [0, 0, 1]]", "[[0, 0, 0], [1, 0, 0], [0, 1, 0]]");
         },
         "/Scene.json:48:49: Templates/TextCube_2/components/TextCube/EachCubePos: piece 2: the shapes differ: the tray "
         "template shows (0,0,0) (0,0,1) (1,0,0), the box template packs (0,0,0) (0,1,0) (1,0,0)"},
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
        {"a model that carries no class",
         [](const ScratchContent& c) {
             // The comma goes with the member, so the file remains valid JSON and the fault is the
             // missing class, not a parse error. With no member left to point at, the message
             // gives the start of the file.
             c.replace("Prefabs/PropModel/Kit/Beach/Model_1.json", R"("components": {"Model": {"m_Class": "Beach"}},)", "");
         },
         "/Prefabs/PropModel/Kit/Beach/Model_1.json:1:1: carries no Model component with its class"},
        {"a level names a piece that has neither template",
         [](const ScratchContent& c) {
             // Only the second piece of the first level is General in this text, hence
             // levelData/0/haveWhichCubes/1 in the path.
             c.replace("Scene.json", R"({"index": 1, "Whichclass": "General"})", R"({"index": 3, "Whichclass": "General"})");
         },
         "/Scene.json:11:77: Main Camera/components/EnterScript/levelData/0/haveWhichCubes/1/index: piece 3: no tray "
         "template Prefabs/SelectCube/TextCube_3"},
        {"a tray template without its box template",
         [](const ScratchContent& c) {
             // No level names piece 5, yet it is reported: a tray template is checked because it
             // lies in the folder, not because a level uses it.
             c.write("Prefabs/SelectCube/TextCube_5.json",
                     R"({"name": "TextCube_5", "layer": 7, "components": {"SlectCube": {"whichCube": 5}}})");
         },
         "/Prefabs/SelectCube/TextCube_5.json:1:1: piece 5: no box template in EnterScript.Cube[5]"},
        {"a tray template that hands the box another template",
         [](const ScratchContent& c) {
             // Piece 2 has both its templates, so the number itself is valid; what is wrong is
             // that it differs from the number in the tray template's name.
             c.replace("Prefabs/SelectCube/TextCube_1.json", R"("whichCube": 1)", R"("whichCube": 2)");
         },
         "/Prefabs/SelectCube/TextCube_1.json:2:44: TextCube_1/components/SlectCube/whichCube: is 2 in the tray "
         "template of piece 1"},
        {"a box template whose name the box cannot read back",
         [](const ScratchContent& c) {
             // The name and the reference to it change together. With only one of them changed the
             // reference would lead nowhere, and that would be the fault found instead of the
             // name.
             c.replace("Scene.json", R"("name": "TextCube_1")", R"("name": "Single")");
             c.replace("Scene.json", R"({"ref": "Templates/TextCube_1"})", R"({"ref": "Templates/Single"})");
         },
         "/Scene.json:7:23: Main Camera/components/EnterScript/Cube/1: names \"Single\", not \"TextCube_1\", as the box "
         "template of piece 1"},
        {"a tray template whose shape sits on a grandchild",
         [](const ScratchContent& c) {
             // The collider keeps its size and layer and only moves one level down, from Hit to a
             // new child Deep, which shows that only the template's direct children count.
             c.replace("Prefabs/SelectCube/TextCube_1.json",
                       R"({"name": "Hit", "layer": 7, "components": {"BoxCollider": {"size": [0.14, 0.12, 0.14]}}})",
                       R"({"name": "Hit", "layer": 7, "children": [{"name": "Deep", "layer": 7,)"
                       R"( "components": {"BoxCollider": {"size": [0.14, 0.12, 0.14]}}}]})");
         },
         "no collision shape on a direct child"},
        {"only two levels",
         [](const ScratchContent& c) {
             // Cuts from the last piece of level 2 to the last piece of level 3 and puts back the
             // level 2 part without its comma, leaving a valid list of two levels.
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
             // A null keeps the list at its full length, so the fault is the empty entry and not
             // the count.
             c.replace("Scene.json", R"([{"template": "Prefabs/Levels/Plain"}, {"template": "Prefabs/Levels/Plain"},)",
                       R"([{"template": "Prefabs/Levels/Plain"}, null,)");
         },
         "/Scene.json:22:59: Main Camera/components/EnterScript/m_Levels/1: names no level scene"},
        {"a reference to a template that is not there",
         [](const ScratchContent& c) {
             // Unlike the null above, this entry is a well-formed reference whose path leads to no
             // file.
             c.replace("Scene.json", R"([{"template": "Prefabs/Levels/Plain"}, {"template": "Prefabs/Levels/Plain"},)",
                       R"([{"template": "Prefabs/Levels/Plain"}, {"template": "Prefabs/Levels/Gone"},)");
         },
         "EnterScript/m_Levels/1: no template at \"Prefabs/Levels/Gone\""},
        {"no line for the last level",
         [](const ScratchContent& c) { c.replace("Scene.json", R"(["One.", "Two.", "Three."])", R"(["One.", "Two."])"); },
         "/Scene.json:40:71: GirdFriend/components/GirdFriend/Talkcontent: has no line for level 3"},
        {"the flow's box is not the object named Box",
         [](const ScratchContent& c) { c.replace("Scene.json", R"("theBox": {"ref": "Box"})", R"("theBox": {"ref": "UIs"})"); },
         "/Scene.json:6:18: Main Camera/components/EnterScript/theBox: must name the active object \"Box\""},
        {"no lid in the scene",
         [](const ScratchContent& c) {
             // Names are matched by case, so "Lid" is not "lid". The reference in the next edit
             // follows the rename and still resolves, which leaves the missing name as the fault.
             c.replace("Scene.json", R"({"name": "lid", "rotation")", R"({"name": "Lid", "rotation")");
             c.replace("Scene.json", R"("lid": {"ref": "Box/Shell/lid"})", R"("lid": {"ref": "Box/Shell/Lid"})");
         },
         "no active object named \"lid\""},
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
        // A new copy for each case, so that edits do not add up.
        ScratchContent content;
        c.breakIt(content);
        // A fatal failure inside a helper leaves only that helper, so it has to be asked for here;
        // otherwise the case would go on with content that was not edited as meant. The return
        // ends the remaining cases as well.
        if (::testing::Test::HasFatalFailure()) return;
        std::string out;
        EXPECT_EQ(check(content.root(), out), 1) << c.what << "\n" << out;
        // Searched for as a part of the output, since the expected texts leave out the assets root
        // and the checker may list further faults.
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.what << ": expected \"" << c.expected << "\" in\n" << out;
        EXPECT_EQ(out.find("content ok"), std::string::npos) << c.what;
        // The game holds its content to the same rules at start: it stops at the checker's first line.
        std::string startError = startUpError(content.root());
        // Asked separately because two empty texts would pass the comparison below.
        EXPECT_FALSE(startError.empty()) << c.what;
        // The checker can list several faults while the game stops at one, so both must come upon
        // the same fault first. Without a line break, find gives npos and the whole output is
        // compared.
        EXPECT_EQ(out.substr(0, out.find('\n')), startError) << c.what;
    }
}

// Content the game plays as it defines, though not as its author may have meant: the game starts
// and says so before its first frame, the checker lists it and passes, and --strict refuses it.
TEST(ContentCheck, WhatPlaysAsDefinedIsAWarning) {
    struct Case {
        const char* what;
        std::function<void(const ScratchContent&)> edit;
        // Complete and in order. An empty list means the edit must cause no warning at all.
        std::vector<std::string> expected;  // the warnings, each after the assets root
    };
    // The edit keeps the two pointers, not copies of the texts, and runs later in the loop. That
    // works for string literals, which live as long as the program; the buffer of a temporary
    // string would be gone by then.
    auto inScene = [](const char* from, const char* to) {
        return [=](const ScratchContent& c) { c.replace("Scene.json", from, to); };
    };
    const char* kit = "Prefabs/PropModel/Kit/";
    // The pass rule behind the condition cases is a strict "more than": at 0 one packed cell is
    // enough, and at 1 even a full box, ratio 1, does not pass. For too few pieces, four floors of
    // 3 x 4 make 48 cells, while the pieces hold 3 + 3 + 1 = 7, a ratio of about 0.15 against the
    // 0.5 that must be exceeded.
    const Case cases[] = {
        {"an empty line for a level", inScene(R"(["One.", "Two.", "Three."])", R"(["One.", "", "Three."])"),
         {"/Scene.json:40:80: GirdFriend/components/GirdFriend/Talkcontent/1: the line for level 2 is empty, so her talk "
         "ends at once and the start button follows"}},
        {"a kind without its fallback model", [=](const ScratchContent& c) { c.remove(std::string(kit) + "General/Model_1.json"); },
         {"/Prefabs/SelectCube/TextCube_2.json:2:115: TextCube_2/components/SlectCube/whichKindModel: the model kind \"Kit\" "
          "has no fallback Prefabs/PropModel/Kit/General/Model_1: a piece whose class has no model there shows no prop, and "
          "packs as General",
          "/Prefabs/SelectCube/TextCube_1.json:2:115: TextCube_1/components/SlectCube/whichKindModel: the model kind \"Kit\" "
          "has no fallback Prefabs/PropModel/Kit/General/Model_1: a piece whose class has no model there shows no prop, and "
          "packs as General"}},
        {"a fourth level",
         inScene(R"({"index": 1, "Whichclass": "Party"}]})",
                 R"({"index": 1, "Whichclass": "Party"}]}, {"floorNum": 1, "columnNum": 1, "rowNum": 1, "clearancecondition": 0.5, )"
                 R"("LevelClass": "Party", "haveWhichCubes": [{"index": 1, "Whichclass": "Party"}]})"),
         {"/Scene.json:9:21: Main Camera/components/EnterScript/levelData: has 4 entries; the game plays levels 1 to 3 and "
         "round again, so entries from 4 on are never used"}},
        {"a level without pieces",
         inScene(R"("haveWhichCubes": [{"index": 2, "Whichclass": "Beach"}, {"index": 1, "Whichclass": "General"}])",
                 R"("haveWhichCubes": [])"),
         {"/Scene.json:11:29: Main Camera/components/EnterScript/levelData/0/haveWhichCubes: names no pieces, so the tray "
         "stays empty"}},
        {"a condition of 0", inScene(R"("clearancecondition": 0.5)", R"("clearancecondition": 0)"),
         {"/Scene.json:15:77: Main Camera/components/EnterScript/levelData/2/clearancecondition: 0: the level passes once the "
         "fill ratio exceeds it, so on the first packed cell"}},
        {"a condition no fill can exceed", inScene(R"("clearancecondition": 0.5)", R"("clearancecondition": 1)"),
         {"/Scene.json:15:77: Main Camera/components/EnterScript/levelData/2/clearancecondition: 1: the fill ratio never "
         "exceeds it, so the level never passes and only Restart goes on"}},
        {"too few pieces to pass", inScene(R"("floorNum": 1, "columnNum": 3, "rowNum": 4)", R"("floorNum": 4, "columnNum": 3, "rowNum": 4)"),
         {"/Scene.json:16:29: Main Camera/components/EnterScript/levelData/2/haveWhichCubes: its pieces hold 7 cells, too few "
         "to fill more than 0.5 of the box's 48, so the level never passes and only Restart goes on"}},
        {"no zeroPos", inScene(R"("zeroPos": {"ref": "Box/Origin"})", R"("zeroPos": null)"),
         {"/Scene.json:6:72: Main Camera/components/EnterScript/zeroPos: names no object: the game state is handed it and "
         "never reads it back, so the game plays without it"}},
        {"a model number that is never drawn",
         [=](const ScratchContent& c) { c.write(std::string(kit) + "Beach/Model_4.json", c.read(std::string(kit) + "Beach/Model_1.json")); },
         {"/Prefabs/PropModel/Kit/Beach/Model_4.json:1:1: is never loaded: only Model_1, Model_2 and Model_3 are ever drawn"}},
        {"a class folder that is no class",
         [=](const ScratchContent& c) { c.write(std::string(kit) + "Holiday/Model_1.json", c.read(std::string(kit) + "Beach/Model_1.json")); },
         {"/Prefabs/PropModel/Kit/Holiday/Model_1.json:1:1: is never loaded: \"Holiday\" is no class (Beach, Work, Party, "
         "General, BadItem, DropUnHappyProp)"}},
        {"a model in the wrong class folder",
         [=](const ScratchContent& c) { c.write(std::string(kit) + "Work/Model_1.json", c.read(std::string(kit) + "Beach/Model_1.json")); },
         {"/Prefabs/PropModel/Kit/Work/Model_1.json:1:83: Ball/components/Model/m_Class: says Beach but the model lies in the "
         "Work folder: a piece that shows it packs as Beach"}},
        {"the footprint the tray spaces by is wrong",
         [](const ScratchContent& c) { c.replace("Prefabs/SelectCube/TextCube_2.json", R"("Length_1": 2)", R"("Length_1": 3)"); },
         {"/Prefabs/SelectCube/TextCube_2.json:2:79: TextCube_2/components/SlectCube/Length_1: Length_1/Length_2 are 3/2 but "
         "the cells span 2/2: the row spaces its pieces by them, so this one overlaps or leaves a gap"}},
        {"a box template without a collision shape",
         inScene("[0, 0, 1]]}},\n     \"children\": [{\"name\": \"Cell\", \"components\": {\"BoxCollider\": {}}}]}",
                 "[0, 0, 1]]}},\n     \"children\": [{\"name\": \"Cell\"}]}"),
         {"/Scene.json:47:5: Templates/TextCube_2: the box template has no collision shape on a direct child, so once packed "
         "the piece can never be put back"}},
        {"packed pieces out of reach of the put-back", inScene(R"("SetMask": 64)", R"("SetMask": 128)"),
         {"/Scene.json:38:114: Cubes/components/SlectCubes/SetMask: leaves out layer 6, so packed pieces can never be put back"}},
        {"more models counted than there are",
         [](const ScratchContent& c) {
             // The fixture has one model each in Beach and General, so the largest class folder
             // holds 1 and 99 is over it.
             c.replace("Prefabs/SelectCube/TextCube_2.json", R"("HowMonyRadius": 0,)", R"("HowMonyRadius": 0, "HowManyModel": 99,)");
         },
         {"/Prefabs/SelectCube/TextCube_2.json:2:83: TextCube_2/components/SlectCube/HowManyModel: is 99, but no class "
         "folder of Prefabs/PropModel/Kit holds more than 1 model; nothing reads it"}},
        {"no models counted, which nothing reads",
         [](const ScratchContent& c) {
             // The counterpart of the case above: 0 is not more than the folders hold, so it
             // passes without a word, under --strict too.
             c.replace("Prefabs/SelectCube/TextCube_2.json", R"("HowMonyRadius": 0,)", R"("HowMonyRadius": 0, "HowManyModel": 0,)");
         },
         {}},
        {"a level scene path that names nothing, which nothing reads",
         inScene(R"("clearancecondition": 0.3, "LevelClass": "Beach",)", R"("clearancecondition": 0.3, "LevelClass": "Beach", "ScenePrefabs": "",)"),
         {}},
        {"a drag step left to its initial value", inScene(R"("sensitivity": 100,)", ""),
         {"/Scene.json:28:41: Box/components/Box/sensitivity: missing: plays with its initial value, 100"}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to each failure in this pass of the loop, including those raised
        // inside the edit, so the checks below need not repeat it.
        SCOPED_TRACE(c.what);
        ScratchContent content;
        c.edit(content);
        if (::testing::Test::HasFatalFailure()) return;
        std::vector<std::string> expected;
        std::string listed;  // as the checker lists them
        // Builds both forms from the same line: root and text for the game, and the same with
        // "warning: " in front and a line break behind for the checker.
        for (const std::string& line : c.expected) {
            expected.push_back(content.root() + line);
            listed += "warning: " + expected.back() + "\n";
        }
        const StartUp said = startUp(content.root());
        EXPECT_EQ(said.error, "");
        // The order counts: without the fallback model, the warning for TextCube_2 must come
        // before the one for TextCube_1.
        EXPECT_EQ(said.warnings, expected);

        std::string out;
        EXPECT_EQ(check(content.root(), out), 0) << out;
        const size_t summary = out.find("content ok: ");
        // Fatal, because the cut below needs a real position.
        ASSERT_NE(summary, std::string::npos) << out;
        // Everything ahead of the summary must be exactly the listed warnings, so an extra line
        // fails as surely as a missing one.
        EXPECT_EQ(out.substr(0, summary), listed);
        std::string strict;
        // The cases that expect no warning must still give 0, which shows that --strict refuses
        // content for its warnings and not by itself.
        EXPECT_EQ(tools::runCheckContent({"--assets", content.root(), "--strict"}, strict), expected.empty() ? 0 : 1) << strict;
    }
}

TEST(ContentCheck, FolderProblemsAndCommandLine) {
    std::string out;
    EXPECT_EQ(check("/nonexistent/packitup-assets", out), 1);
    EXPECT_NE(out.find("no assets folder at /nonexistent/packitup-assets"), std::string::npos) << out;

    ScratchContent content;
    content.remove("Scene.json");
    // Emptied between runs so that a match can only come from the run just made.
    out.clear();
    EXPECT_EQ(check(content.root(), out), 1);
    EXPECT_NE(out.find("has no Scene.json"), std::string::npos) << out;

    // In turn: no arguments, the option without its value, a misspelled option, and one argument
    // too many. The first is written with its type because the loop takes the list's element type
    // from it; bare braces alone would give none.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--assets"}, {"--asset", "x"}, {"--assets", "x", "extra"}}) {
        out.clear();
        // The last set names a folder and still gives 2, not the 1 of a missing folder, so the
        // command line is judged before the content.
        EXPECT_EQ(tools::runCheckContent(args, out), 2);
        EXPECT_NE(out.find("usage: packitup-check-content --assets DIR"), std::string::npos);
    }
}

// The tray template's cells as the checker reads them: on the tray's pitch, floors from the lowest.
TEST(ContentCheck, ReadsTrayCellsOnTheTrayPitch) {
    ScratchContent content;
    // Lifts the third cell from beside the first to above it: 0.155 is 0.015 + 0.14, one pitch
    // over the lowest cell, so it reads as floor 1.
    content.replace("Prefabs/SelectCube/TextCube_2.json", R"("position": [0, 0.015, 0.14])",
                    R"("position": [0, 0.155, 0])");
    tools::LoadedContent loaded(content.root());
    // Loading succeeds although the tray now shows another shape than the box template packs, so
    // agreement between the two is not part of loading. Fatal, because the template is
    // dereferenced below.
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    std::string problem;
    tools::Shape cells = trayTemplateCells(*loaded.templateAt("Prefabs/SelectCube/TextCube_2"), problem);
    EXPECT_EQ(problem, "");
    // The 0.015 all the cells share does not count as height, since floors are measured from the
    // lowest one. The outer parentheses keep the commas inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(cells, (tools::Shape{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
}
