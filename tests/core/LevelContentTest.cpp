// The level table as content: Level and CubeInfo read by field name, classes by name.
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/text/Json.h"

namespace {

// Holds a level table the way the flow controller's levelData does.
struct LevelTable : engine::Component {
    static constexpr const char* kTypeName = "LevelTable";
    // Ties the content key "levelData" to the vector; each element is then read through the field
    // table of Level, the same one the misspelling test below calls directly.
    static void describe(engine::TypeBuilder<LevelTable>& t) { t.field("levelData", &LevelTable::levelData); }
    std::vector<Level> levelData;
};

class LevelContentTest : public coretest::CoreTest {
protected:
    // The component type is registered before CoreTest::SetUp builds the engine, so the prefab
    // loaded in the test can name LevelTable.
    void SetUp() override {
        engine::componentType<LevelTable>();
        CoreTest::SetUp();
    }
};

TEST_F(LevelContentTest, ALevelTableReadsEveryFieldAndLeavesUnwrittenOnesAtZero) {
    // The component is read straight from the loaded template; no instance is created in the
    // scene.
    const engine::GameObject* tmpl = engine::Resources::load("Prefabs/Levels/LevelTable");
    ASSERT_NE(tmpl, nullptr);
    const LevelTable* table = tmpl->getComponent<LevelTable>();
    ASSERT_NE(table, nullptr);
    // Stops the test here if the count is off, since both records are indexed below.
    ASSERT_EQ(table->levelData.size(), 2u);

    const Level& first = table->levelData[0];
    EXPECT_EQ(first.floorNum, 4);
    EXPECT_EQ(first.columnNum, 3);
    EXPECT_EQ(first.rowNum, 5);
    ASSERT_EQ(first.haveWhichCubes.size(), 3u);
    EXPECT_EQ(first.haveWhichCubes[0].index, 7);
    // Content writes the class by name; the cast pins the number behind it, so reordering the enum
    // fails here even though the names still load.
    EXPECT_EQ(static_cast<int>(first.haveWhichCubes[0].Whichclass), 5);  // DropUnHappyProp
    EXPECT_EQ(first.haveWhichCubes[1].index, 2);
    EXPECT_EQ(static_cast<int>(first.haveWhichCubes[1].Whichclass), 1);  // Work
    EXPECT_EQ(first.haveWhichCubes[2].index, 0);
    EXPECT_EQ(static_cast<int>(first.haveWhichCubes[2].Whichclass), 4);  // BadItem
    // 0.75 has an exact binary form, so comparing floats for equality holds.
    EXPECT_EQ(first.clearancecondition, 0.75f);
    EXPECT_EQ(first.ScenePrefabs, "Prefabs/Levels/Beach");
    EXPECT_EQ(static_cast<int>(first.LevelClass), 2);  // Party

    // Only rowNum and one cube entry differ from zero here, so a value landing in a neighbouring
    // field would show.
    const Level& second = table->levelData[1];
    EXPECT_EQ(second.floorNum, 0);
    EXPECT_EQ(second.columnNum, 0);
    EXPECT_EQ(second.rowNum, 9);
    ASSERT_EQ(second.haveWhichCubes.size(), 1u);
    EXPECT_EQ(second.haveWhichCubes[0].index, 0);
    EXPECT_EQ(static_cast<int>(second.haveWhichCubes[0].Whichclass), 3);  // General
    EXPECT_EQ(second.clearancecondition, 0.0f);
    EXPECT_EQ(second.ScenePrefabs, "");
    EXPECT_EQ(static_cast<int>(second.LevelClass), 0);  // Beach
}

// Reads one level record from text, outside any file: references are not needed here.
class TextOnly : public engine::LoadContext {
public:
    // Both lookups find nothing; what the test needs from the context is the error path and
    // message its base class records.
    engine::GameObject* objectAtPath(const std::string&) override { return nullptr; }
    engine::GameObject* templateAt(const std::string&) override { return nullptr; }
};

TEST_F(LevelContentTest, AMisspeltFieldOrClassIsAContentErrorNamingTheField) {
    struct Case {
        const char* json;
        const char* field;
        const char* message;
    };
    // Matching is exact, down to the case of a letter. Paths count list entries from zero: in the
    // fourth case entry 0 loads and the bad class sits in entry 1, giving
    // "haveWhichCubes/1/Whichclass". The 4 there is BadItem's value, yet a number is refused where
    // a name is due, and 2.5 is refused rather than cut to 2.
    const Case cases[] = {
        {R"({"clearanceCondition": 0.5})", "clearanceCondition", "unknown field"},
        {R"({"LevelClass": "Beech"})", "LevelClass", "unknown value \"Beech\""},
        {R"({"LevelClass": "beach"})", "LevelClass", "unknown value \"beach\""},
        {R"({"haveWhichCubes": [{"index": 1}, {"index": 2, "Whichclass": 4}]})", "haveWhichCubes/1/Whichclass",
         "expected a name"},
        {R"({"haveWhichCubes": [{"Index": 1}]})", "haveWhichCubes/0/Index", "unknown field"},
        {R"({"floorNum": 2.5})", "floorNum", "expected a whole number in range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        engine::JsonError syntax;
        std::optional<engine::Json> json = engine::parseJson(c.json, syntax);
        // The text must be valid JSON, so that the failure below comes from the fields and not
        // from the syntax.
        ASSERT_TRUE(json) << syntax.message;
        Level level;
        // A fresh level and context for each case, so no error carries over from the one before.
        TextOnly ctx;
        EXPECT_FALSE(engine::FieldTable<Level>::instance().loadAll(level, *json, ctx));
        EXPECT_EQ(ctx.errorFieldPath(), c.field);
        EXPECT_EQ(ctx.errorMessage(), c.message);
    }
}

TEST_F(LevelContentTest, StatesAndClassesAreNamedInValueOrder) {
    // The names content and traces use for each value.
    const std::pair<GameState, const char*> states[] = {
        {GameState::Set, "Set"}, {GameState::resolve, "resolve"}, {GameState::select, "select"},
        {GameState::Dontoperate, "Dontoperate"}};
    // enumName hands back a C string, so the text is compared and not the pointer.
    for (auto [state, name] : states) EXPECT_STREQ(engine::enumName(state), name);
    const std::pair<Cubeclass, const char*> classes[] = {
        {Cubeclass::Beach, "Beach"},     {Cubeclass::Work, "Work"},       {Cubeclass::Party, "Party"},
        {Cubeclass::General, "General"}, {Cubeclass::BadItem, "BadItem"}, {Cubeclass::DropUnHappyProp, "DropUnHappyProp"}};
    for (auto [cls, name] : classes) EXPECT_STREQ(engine::enumName(cls), name);
    // The classes run from 0 to 5, so 6 is the first value past the end and gets the placeholder
    // name.
    EXPECT_STREQ(engine::enumName(static_cast<Cubeclass>(6)), "?");
}

}  // namespace
