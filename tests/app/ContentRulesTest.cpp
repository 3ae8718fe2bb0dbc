// Content that reads without a syntax error but that no rule of the game gives a meaning to, or
// that would crash the game or leave it stuck: each is refused before the first frame with the
// file, line, column and field. Every case is the shipped content with one edit.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/Registration.h"
#include "flow/ContentRules.h"
#include "platform/engine/Engine.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped assets for one case, removed after it.
class ShippedCopy {
public:
    // The process id and the counter give each copy a folder of its own, within one run and beside
    // other test processes. Removing the folder first clears what an earlier process with the same
    // id may have left, as stale files would mix with the copy. Edits go to this folder; the
    // shipped one is only read.
    ShippedCopy() {
        static int counter = 0;
        root_ = fs::temp_directory_path() / ("packitup-rules-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::copy(SHIPPED_ASSETS, root_, fs::copy_options::recursive);
    }
    ~ShippedCopy() { fs::remove_all(root_); }
    std::string root() const { return root_.string(); }

    // Replaces the one place `from` stands in the scene; fails the test when it is not there
    // exactly once, so content that drifted cannot make a case pass without breaking anything.
    void replace(const std::string& from, const std::string& to, const char* value = nullptr) {
        replaceIn(engine::Resources::kSceneFile, from, to, value);
    }
    // The same in another content file ("Prefabs/PropModel/Small/Beach/Model_1.json").
    void replaceIn(const std::string& file, const std::string& from, const std::string& to, const char* value = nullptr) {
        std::string text = read(file);
        size_t at = text.find(from);
        // A file that cannot be opened reads as "" and so fails here as well.
        ASSERT_NE(at, std::string::npos) << file << " holds no " << from;
        ASSERT_EQ(text.find(from, at + 1), std::string::npos) << file << " holds " << from << " twice";
        // Everything before `at` is unchanged, so `at` is also the offset at which `to` starts in
        // the new text.
        edited(file, text.replace(at, from.size(), to), at, to, value);
    }
    // Replaces everything from `begin` up to (not including) the `end` that follows it.
    void replaceUpTo(const std::string& begin, const std::string& end, const std::string& to) {
        std::string text = read(engine::Resources::kSceneFile);
        size_t from = text.find(begin);
        ASSERT_NE(from, std::string::npos) << "Scene.json holds no " << begin;
        // Searching from `from` on skips any earlier `end`. The `end` itself stays in the text, so
        // `to` must bring whatever has to stand before it, such as the comma in the "no levels"
        // row.
        size_t until = text.find(end, from);
        ASSERT_NE(until, std::string::npos) << "Scene.json holds no " << end << " after " << begin;
        edited(engine::Resources::kSceneFile, text.replace(from, until - from, to), from, to, nullptr);
    }
    // "LINE:COLUMN" of the value the last edit wrote: `value` within it if given, else what follows
    // its first ": ", else its start.
    const std::string& place() const { return place_; }
    // fs::remove returns false when there was nothing to remove, so a mistyped path fails the test
    // instead of leaving the content whole.
    void remove(const std::string& relative) const { ASSERT_TRUE(fs::remove(root_ / relative)) << relative; }
    void makeFolder(const std::string& relative) const { ASSERT_TRUE(fs::create_directory(root_ / relative)) << relative; }

private:
    std::string read(const std::string& file) const {
        std::stringstream text;
        text << std::ifstream(root_ / file).rdbuf();
        return text.str();
    }
    void edited(const std::string& file, const std::string& text, size_t at, const std::string& to, const char* within) {
        // The temporary stream closes at the end of this statement, so the new text is written out
        // before an engine loads it.
        std::ofstream(root_ / file) << text;
        size_t colon = to.find(": ");
        // Finds the offset of the value that the error should point at. For `"floorNum": 0,` the
        // first ": " is at offset 10 of `to`, so the value is at 12, the 0. A `to` without ": ",
        // such as null, counts from its start. When `within` is given it must occur in `to`.
        size_t value = at + (within ? to.find(within) : colon == std::string::npos ? 0 : colon + 2);
        // The line starts after the last newline before the value, and lines and columns both
        // count from 1. With a newline at offset 1 and the value at offset 9, the line starts at 2
        // and the place is "2:8", as 9 - 2 + 1 is 8.
        size_t lineStart = text.rfind('\n', value - 1);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        int line = 1 + int(std::count(text.begin(), text.begin() + long(value), '\n'));
        place_ = std::to_string(line) + ":" + std::to_string(value - lineStart + 1);
    }

    fs::path root_;
    std::string place_;
};

// Loads the content under `root` as the game does at its start and returns the error's text, or ""
// when there is none. It runs once for every case, so registerAllComponents has to bear repeated
// calls in one process. The engine is gone on return, before the case's copy of the assets is
// removed.
std::string startUpError(const std::string& root) {
    registerAllComponents();
    engine::Engine engine(engine::onDiskConfig(root, 1));
    std::optional<engine::ContentError> error = loadGameContent(engine);
    return error ? error->text : "";
}

TEST(ContentRules, TheShippedContentKeepsEveryRuleWithoutAWarning) {
    // This first load puts the error's text into the test's output if the shipped content is
    // refused. startUpError gives up its engine, so a second one is loaded here to read the
    // warnings from. The cases below build on this result: content that was already broken could
    // fail for a reason other than their edit.
    EXPECT_EQ(startUpError(SHIPPED_ASSETS), "");
    registerAllComponents();
    engine::Engine engine(engine::onDiskConfig(SHIPPED_ASSETS, 1));
    ASSERT_FALSE(loadGameContent(engine));
    EXPECT_EQ(engine.resources().warnings().size(), 0u);
}

TEST(ContentRules, ContentThatWouldCrashOrStickIsRefusedAtStart) {
    using Copy = ShippedCopy&;
    struct Case {
        const char* what;
        std::function<void(Copy)> edit;
        const char* expected;  // the error after the assets root; '@' stands for where the edit wrote its value
    };
    // Makes the edit of a case that changes one place in the scene. The returned lambda keeps
    // copies of the pointers, not of the texts, so the arguments must outlive it, as string
    // literals do.
    auto replace = [](const char* from, const char* to, const char* value = nullptr) {
        return [=](Copy c) { c.replace(from, to, value); };
    };
    // Numbers in the expected paths count from 0, so levelData/1 is the second level. A few rows
    // name the value to point at: -Infinity is reported one column after its minus sign, and a
    // missing field at the "{" of the object that lacks it. The row that removes mUIs writes no
    // value that could be located, so its place, 9:24, is fixed and has to follow when the start
    // of Scene.json changes. The row with 1e400 fails while the number is read and so names no
    // field.
    const Case cases[] = {
        {"no box", replace(R"("theBox": {"ref": "Box"})", R"("theBox": null)"),
         "/Scene.json:@: Main Camera/components/EnterScript/theBox: must name the active object \"Box\""},
        {"no tray", replace(R"("Cubes": {"ref": "Cubes"})", R"("Cubes": null)"),
         "/Scene.json:@: Main Camera/components/EnterScript/Cubes: must name the active object \"Cubes\""},
        {"no start button", [](Copy c) { c.remove("Prefabs/UIs/Btn_GameStart.json"); },
         "/Prefabs/UIs/Btn_GameStart.json: missing: the game opens this screen by its path"},
        {"a directory where the start button should be",
         [](Copy c) {
             // The file has to go first, as no folder can be made under a name that is taken. The
             // path then exists, so a mere test for existence would accept it; the error must
             // differ from the "missing" of the row above.
             c.remove("Prefabs/UIs/Btn_GameStart.json");
             c.makeFolder("Prefabs/UIs/Btn_GameStart.json");
         },
         "/Prefabs/UIs/Btn_GameStart.json: a directory, not a regular file"},
        {"a directory where a tray template should be",
         [](Copy c) {
             c.remove("Prefabs/SelectCube/TextCube_9.json");
             c.makeFolder("Prefabs/SelectCube/TextCube_9.json");
         },
         "/Prefabs/SelectCube/TextCube_9.json: a directory, not a regular file"},
        {"a directory where a prop model should be",
         [](Copy c) {
             // The same for a model, which has to be refused at the start and not when the prop is
             // first needed.
             c.remove("Prefabs/PropModel/Small/Beach/Model_1.json");
             c.makeFolder("Prefabs/PropModel/Small/Beach/Model_1.json");
         },
         "/Prefabs/PropModel/Small/Beach/Model_1.json: a directory, not a regular file"},
        {"a piece with no template", replace(R"({"index": 9, "Whichclass": "Work"})", R"({"index": 99, "Whichclass": "Work"})"),
         "/Scene.json:@: Main Camera/components/EnterScript/levelData/1/haveWhichCubes/0/index: piece 99: no tray "
         "template Prefabs/SelectCube/TextCube_99"},
        {"a piece numbered below zero", replace(R"({"index": 9, "Whichclass": "Work"})", R"({"index": -1, "Whichclass": "Work"})"),
         "/Scene.json:@: Main Camera/components/EnterScript/levelData/1/haveWhichCubes/0/index: piece -1: a "
         "template number has one or two digits, as the box reads it back from the name"},
        {"no floors", replace(R"("floorNum": 2,)", R"("floorNum": 0,)"),
         "/Scene.json:@: Main Camera/components/EnterScript/levelData/0/floorNum: the box's grid holds 1 to 64 cells "
         "along each side, not 0"},
        {"floors below zero", replace(R"("floorNum": 2,)", R"("floorNum": -3,)"),
         "/Scene.json:@: Main Camera/components/EnterScript/levelData/0/floorNum: the box's grid holds 1 to 64 cells "
         "along each side, not -3"},
        {"floors past any grid", replace(R"("floorNum": 2,)", R"("floorNum": 2147483647,)"),
         "/Scene.json:@: Main Camera/components/EnterScript/levelData/0/floorNum: the box's grid holds 1 to 64 cells "
         "along each side, not 2147483647"},
        {"rows past the grid", replace(R"("rowNum": 5,)", R"("rowNum": 65,)"),
         "/Scene.json:@: Main Camera/components/EnterScript/levelData/1/rowNum: the box's grid holds 1 to 64 cells "
         "along each side, not 65"},
        {"a threshold past a double", replace(R"("clearancecondition": 0.6,)", R"("clearancecondition": 1e400,)"),
         "/Scene.json:@: number out of range"},
        {"no levels", [](Copy c) { c.replaceUpTo(R"("levelData": [)", R"("GirdFriend": {"ref")", R"("levelData": [], )"); },
         "/Scene.json:@: Main Camera/components/EnterScript/levelData: has 0 entries; the game needs 3, one per level"},
        {"no screen root", replace(R"("mUIs": {"ref": "UIs"})", R"("mUIs": null)"),
         "/Scene.json:@: Main Camera/components/EnterScript/mUIs: names no object with a Canvas (the screen root)"},
        {"no girlfriend", replace(R"("GirdFriend": {"ref": "GirdFriend"})", R"("GirdFriend": null)"),
         "/Scene.json:@: Main Camera/components/EnterScript/GirdFriend: must name the active object \"GirdFriend\""},
        {"no camera", replace(R"("Camera": {"ref": "Main Camera"})", R"("Camera": null)"),
         "/Scene.json:@: Main Camera/components/EnterScript/Camera: names no object with a Camera"},
        {"no box template for a piece the levels name", replace(R"({"ref": "Templates/TextCube_3"})", "null"),
         "/Scene.json:@: Main Camera/components/EnterScript/Cube/3: names no box template for piece 3"},
        {"a drag that never steps", replace(R"("sensitivity": 100,)", R"("sensitivity": -1e30,)"),
         "/Scene.json:@: Box/components/Box/sensitivity: -1e+30 is out of range: the game plays with values 1 to 2000 "
         "pixels of drag per cell"},
        {"a scroll past any speed", replace(R"("moveSpeed": 1.5,)", R"("moveSpeed": 1e38,)"),
         "/Scene.json:@: Cubes/components/SlectCubes/moveSpeed: 1e+38 is out of range: the game plays with values above 0, "
         "up to 20 world units per second"},
        {"a threshold that is not a number", replace(R"("clearancecondition": 0.6,)", R"("clearancecondition": NaN,)", "NaN"),
         "/Scene.json:@: not a number: JSON numbers are finite, and NaN and Infinity are none"},
        {"an infinite threshold", replace(R"("clearancecondition": 0.6,)", R"("clearancecondition": -Infinity,)", "Infinity"),
         "/Scene.json:@: not a number: JSON numbers are finite, and NaN and Infinity are none"},
        {"a box without its cell size", replace("\"Box\": {\n          \"unitLength\": 0.15,", "\"Box\": {", "{"),
         "/Scene.json:@: Box/components/Box/unitLength: missing: the game gives it no initial value, so the content sets it"},
        {"a flow without its screen root", replace(R"("mUIs": {"ref": "UIs"},)", "", nullptr),
         "/Scene.json:9:24: Main Camera/components/EnterScript/mUIs: missing: the game gives it no initial value, so the "
         "content sets it"},
        {"a prop model without its class",
         [](Copy c) { c.replaceIn("Prefabs/PropModel/Small/Beach/Model_1.json", R"({"Model": {"m_Class": "Beach"}})", R"({"Model": {}})", "{}"); },
         "/Prefabs/PropModel/Small/Beach/Model_1.json:@: BeachBall/components/Model/m_Class: missing: the game gives it no "
         "initial value, so the content sets it"},
        {"a reference naming a component type there is none of",
         replace(R"("theBox": {"ref": "Box"})", R"("theBox": {"ref": "Box", "component": "Nope"})", "\"Nope\""),
         "/Scene.json:@: Main Camera/components/EnterScript/theBox: no component type is named \"Nope\""},
        {"a reference naming a component its object lacks",
         replace(R"("theBox": {"ref": "Box"})", R"("theBox": {"ref": "Box", "component": "Camera"})", "\"Camera\""),
         "/Scene.json:@: Main Camera/components/EnterScript/theBox: \"Box\" carries no Camera component"},
        {"a talk line longer than the talk screen shows",
         [](Copy c) {
             // 161 letters are one more than the screen shows. The quotes and the comma belong to
             // the JSON around the line and do not count. Entry 0 of Talkcontent is the line for
             // level 1.
             c.replace(R"("Beach trip! Pack my sunglasses and the beach ball, and throw that stinky fish away!",)",
                       "\"" + std::string(161, 'a') + "\",", "\"a");
         },
         "/Scene.json:@: GirdFriend/components/GirdFriend/Talkcontent/0: the line for level 1 has 161 characters; the talk "
         "screen shows 160 at most"},
        {"a level scene path that climbs out of the assets",
         replace(R"("ScenePrefabs": "Prefabs/Levels/BeachTrip",)", R"("ScenePrefabs": "../../etc/passwd",)"),
         "/Scene.json:@: Main Camera/components/EnterScript/levelData/0/ScenePrefabs: '../../etc/passwd' is no resource "
         "path: one inside the assets, relative, '/'-separated, without empty, \".\" or \"..\" parts"},
        {"a level scene path from the root",
         replace(R"("ScenePrefabs": "Prefabs/Levels/BeachTrip",)", R"("ScenePrefabs": "/etc/passwd",)"),
         "/Scene.json:@: Main Camera/components/EnterScript/levelData/0/ScenePrefabs: '/etc/passwd' is no resource path: "
         "one inside the assets, relative, '/'-separated, without empty, \".\" or \"..\" parts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so that no edit carries over into the next one.
        ShippedCopy copy;
        c.edit(copy);
        // A failed ASSERT in an edit returns only from the helper it stands in, and the code here
        // would go on. Without this stop the case would load content that is unedited or edited by
        // half, and report a second, misleading failure.
        if (::testing::Test::HasFatalFailure()) return;
        std::string expected = c.expected;
        // The place is known only after the edit has run, so '@' is filled in here. Only the first
        // '@' is replaced; rows without one, such as those for a missing file, are compared as
        // they stand.
        if (size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, copy.place());
        // The whole text must match, and it begins with the folder of this copy, which differs
        // from case to case; the table therefore gives paths from the assets root on.
        EXPECT_EQ(startUpError(copy.root()), copy.root() + expected);
    }
}

}  // namespace
