// Content files: the JSON reader, loading fields through the field tables, resource paths and
// the errors a malformed file gives.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include <sys/stat.h>

#include "TestSupport.h"

using namespace engine;
using enginetest::journal;
using enginetest::Probe;
using enginetest::ScratchAssets;

namespace {

// Positions count lines and columns from 1 and point at a value's first character. On the second
// line the array follows two spaces, "a" in quotes, a colon and a space, 2 + 3 + 1 + 1 = 7
// characters, so it starts at column 8. Counting on past `1, -2.5e1, ` puts `true` at column 20.
TEST(JsonTest, ReadsValuesAndKeepsTheirPositions) {
    JsonError error;
    auto doc = parseJson("{\n  \"a\": [1, -2.5e1, true, null],\n  \"s\": \"x\\u00e9\\ud83d\\ude00\\n\"\n}", error);
    ASSERT_TRUE(doc) << error.message;
    const Json* a = doc->find("a");
    ASSERT_TRUE(a && a->isArray());
    EXPECT_EQ(a->items()[1].asNumber(), -25.0);
    EXPECT_EQ(a->position().line, 2);
    EXPECT_EQ(a->position().column, 8);
    EXPECT_EQ(a->items()[2].position().column, 20);
    EXPECT_EQ(doc->find("s")->asString(), "x\xc3\xa9\xf0\x9f\x98\x80\n");
}

// Every number reads as strtod reads it, to the last bit: the short ones that make most of the
// content, and those on the edges of what can be worked out exactly without strtod.
TEST(JsonTest, NumbersReadExactlyAsStrtodReadsThem) {
    // A double holds every whole number up to 2^53 = 9007199254740992 and powers of ten up to 1e22
    // exactly. 9007199254740993 and 1e23 lie just past those limits and have to be rounded
    // correctly, and 4.9e-324 and 1.7976931348623157e308 are the smallest and largest positive
    // doubles.
    const char* numbers[] = {"0", "-0", "-0.0", "1", "0.1", "0.3", "-2.5e1", "0.14", "1.0E+2", "12.5e-1", "3.14159",
                             "0.000123", "123456.789", "1e22", "1e-22", "1e23", "1.5e-23", "0.1e24", "100e-24",
                             "9007199254740991", "9007199254740993", "90071992547409.93", "4.35e-05",
                             "0.30000000000000004", "123456789012345678901234567890", "2.2250738585072014e-308",
                             "4.9e-324", "1.7976931348623157e308", "1e0001", "7e-0"};
    for (const char* number : numbers) {
        JsonError error;
        auto doc = parseJson(number, error);
        ASSERT_TRUE(doc) << number << ": " << error.message;
        const double expected = std::strtod(number, nullptr);
        // The bits are compared because == takes -0.0 and 0.0 for equal, so a reader that lost the
        // sign of "-0" would pass.
        EXPECT_EQ(std::bit_cast<uint64_t>(doc->asNumber()), std::bit_cast<uint64_t>(expected))
            << number << " read as " << doc->asNumber() << ", strtod reads " << expected;
    }
}

// The position is where reading could not go on, not where the faulty construct began. In `{"a":
// 01}` the 0 at column 7 is a whole number by itself, so the error sits on the 1 at column 8. For
// text that ends too early it is one past the last character: `[1, 2` has five characters and
// reports column 6.
TEST(JsonTest, SyntaxErrorsSayWhere) {
    struct Case {
        const char* text;
        int line, column;
    } cases[] = {
        {"{\"a\": 1,}", 1, 9},         // trailing comma
        {"{\n  \"a\" 1\n}", 2, 7},     // missing colon
        {"[1, 2", 1, 6},               // unexpected end
        {"\"abc", 1, 5},               // unterminated string
        {"{\"a\": 01}", 1, 8},         // leading zero
        {"{\"a\": 1, \"a\": 2}", 1, 10}, // duplicate member
        {"[1] x", 1, 5},               // text after the document
        {"\"\\ud800\"", 1, 8},         // unpaired surrogate
    };
    for (const auto& c : cases) {
        JsonError error;
        EXPECT_FALSE(parseJson(c.text, error)) << c.text;
        EXPECT_EQ(error.position.line, c.line) << c.text << ": " << error.message;
        EXPECT_EQ(error.position.column, c.column) << c.text << ": " << error.message;
    }
}

TEST(JsonTest, DeepNestingIsRefusedNotOverflowed) {
    JsonError error;
    // The text is also unfinished, so this message shows that the depth limit stops the reader
    // long before it reaches the end of the 100000 brackets.
    EXPECT_FALSE(parseJson(std::string(100000, '['), error));
    EXPECT_EQ(error.message, "nesting too deep");
}

// A value takes a hundred bytes and more in memory: a long flat array is cut off early.
TEST(JsonTest, ADocumentOfTooManyValuesIsRefused) {
    // The opening text already counts as two values, the array and its first 0. The loop adds
    // 249998 more, which makes exactly 250000.
    std::string many = "[0";
    for (int i = 1; i < 249999; ++i) many += ",0";  // with the array, 250000 values
    JsonError error;
    EXPECT_TRUE(parseJson(many + "]", error)) << error.message;
    // One more 0 makes 250001 values. The pair of calls pins the limit as inclusive: 250000 load
    // and the next one is refused.
    EXPECT_FALSE(parseJson(many + ",0]", error));
    EXPECT_EQ(error.message, "more than 250000 values in one file");
}

// The spelling decides, not where the path would end up: `Prefabs/../Scene` stays below the root
// and is refused all the same. So are a `.` part, an empty part between two slashes, a trailing
// slash and a backslash.
TEST(ResourcePathTest, PathsStayInsideTheAssetsRoot) {
    struct Case {
        const char* path;
        bool confined;
    } cases[] = {
        {"Prefabs/UIs/TalkUI", true},  {"Prefabs/SelectCube/TextCube_3", true},
        {"", false},                   {"/etc/passwd", false},
        {"Prefabs/../Scene", false},   {"..", false},
        {"./Prefabs/UIs", false},      {"Prefabs//UIs", false},
        {"Prefabs\\UIs\\TalkUI", false}, {"Prefabs/UIs/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isConfinedResourcePath(c.path), c.confined) << c.path;
    // The length 11 is given because a string built from the bare literal would end at the NUL and
    // test the harmless "Prefabs/a". A NUL has to be refused since C file calls stop reading a
    // path there and would open another name than the one checked.
    EXPECT_FALSE(isConfinedResourcePath(std::string("Prefabs/a\0b", 11)));
}

// Adds nothing to the fixture; the name groups the tests. They write files through `assets`, build
// an engine with makeEngine() and drop it with `engine_.reset()`. googletest makes a new fixture
// object for each test, so no engine or file handle carries over through its members.
class ContentTest : public enginetest::EngineTest {};

// Box refers to Cubes, which comes later in the file, and to its own child Guides. Both can
// resolve only if the references are looked up after the objects they name have been made, so the
// loader must not bind them while it is still reading Box.
TEST_F(ContentTest, TheSceneLoadsWithFieldsAndReferencesAndAwakesInFileOrder) {
    assets.write("Prefabs/Thing.json", R"({"name": "Thing", "children": [{"name": "Inner"}]})");
    assets.write("Scene.json", R"({"objects": [
        {"name": "Box", "layer": 6, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": {"Probe": {"label": "box", "speed": 0.5, "count": 3, "enabledAtStart": true,
                                  "target": {"ref": "Box/Guides"}, "peer": {"ref": "Cubes", "component": "Probe"},
                                  "targets": [{"template": "Prefabs/Thing"}, null], "offset": [0, 1, 0]}},
         "children": [{"name": "Guides", "active": false}]},
        {"name": "Cubes", "components": {"Probe": {"label": "cubes"}}}
    ]})");
    Engine& engine = makeEngine();
    auto error = engine.loadContent();
    ASSERT_FALSE(error) << error->text;
    // Exactly two entries, in file order: the scene's two Probes awake once each.
    EXPECT_EQ(journal(), (std::vector<std::string>{"box.awake", "cubes.awake"}));

    GameObject* box = engine.scene().find("Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->layer(), 6);
    EXPECT_EQ(box->transform().localPosition(), glm::vec3(1, 2, 3));
    // The angle has gone through a rotation and back, which rounds, so it is compared with a
    // tolerance while the position above is compared exactly.
    EXPECT_NEAR(box->transform().localEulerAngles().y, 90, 1e-3);
    auto* p = box->getComponent<Probe>();
    EXPECT_EQ(p->speed, 0.5f);
    EXPECT_EQ(p->count, 3);
    EXPECT_TRUE(p->enabledAtStart);
    // The path runs through the names from a root object down, and Guides is found although it is
    // inactive.
    EXPECT_EQ(p->target.get(), box->transform().child(0));
    EXPECT_FALSE(p->target->activeSelf());
    EXPECT_EQ(p->peer.get(), engine.scene().find("Cubes")->getComponent<Probe>());
    ASSERT_EQ(p->targets.size(), 2u);
    // A template reference holds the template itself, the same pointer that load() returns, and
    // not a copy made for this field.
    EXPECT_EQ(p->targets[0].get(), Resources::load("Prefabs/Thing"));
    // A null in the list keeps its place as an empty reference, so later entries do not move up.
    EXPECT_FALSE(p->targets[1]);
    EXPECT_EQ(p->offset, glm::vec3(0, 1, 0));
}

TEST_F(ContentTest, TemplatesAreCachedAndAMissingOneIsNone) {
    assets.write("Prefabs/UIs/TalkUI.json", R"({"name": "TalkUI", "children": [{"name": "Label"}]})");
    assets.write("Scene.json", R"({"objects": []})");
    // loadContent() is not called here, so the template is read from disk when load() first asks
    // for it. Once loadContent() has run, a template file written afterwards is not picked up.
    makeEngine();
    GameObject* talk = Resources::load("Prefabs/UIs/TalkUI");
    ASSERT_TRUE(talk);
    EXPECT_EQ(talk->name(), "TalkUI");
    EXPECT_EQ(talk->scene(), nullptr);  // a template is not part of the scene
    EXPECT_EQ(Resources::load("Prefabs/UIs/TalkUI"), talk);
    EXPECT_EQ(Resources::load("Prefabs/UIs/Missing"), nullptr);
    // This path and the absolute one below both lead to the existing TalkUI file. They give null
    // because of how they are spelt, not because nothing is there.
    EXPECT_EQ(Resources::load("Prefabs/UIs/../UIs/TalkUI"), nullptr);
    EXPECT_EQ(Resources::load(assets.root() + "/Prefabs/UIs/TalkUI"), nullptr);

    // The copy joins the scene and can be found by its name, which gets "(Clone)" appended. The
    // template stays outside the scene, so code that wants something visible has to instantiate
    // it.
    GameObject* copy = Engine::current().scene().instantiate(*talk);
    EXPECT_EQ(copy->name(), "TalkUI(Clone)");
    EXPECT_EQ(Engine::current().scene().find("TalkUI(Clone)"), copy);
}

// A needs B and B needs A, so a loader that completed each template's references before handing it
// out would never finish. The object has to be known under its path before its own references are
// followed.
TEST_F(ContentTest, TemplatesMayReferToEachOther) {
    assets.write("Prefabs/A.json", R"({"name": "A", "components": {"Probe": {"target": {"template": "Prefabs/B"}}}})");
    assets.write("Prefabs/B.json", R"({"name": "B", "components": {"Probe": {"target": {"template": "Prefabs/A"}}}})");
    assets.write("Scene.json", R"({"objects": []})");
    Engine& engine = makeEngine();
    ASSERT_FALSE(engine.loadContent());
    GameObject* a = Resources::load("Prefabs/A");
    GameObject* b = Resources::load("Prefabs/B");
    EXPECT_EQ(a->getComponent<Probe>()->target.get(), b);
    EXPECT_EQ(b->getComponent<Probe>()->target.get(), a);
}

// A component whose fields say, each, what a file that leaves them out gets.
struct Absentee : Component {
    static constexpr const char* kTypeName = "Absentee";
    // absentFields() applies to the fields listed after it, until the next call changes it. `kept`
    // comes before the first call and so has the default, which is to stay quiet; moving a field
    // across one of these calls changes what happens when content leaves it out.
    static void describe(TypeBuilder<Absentee>& t) {
        t.field("kept", &Absentee::kept)
            .absentFields(WhenAbsent::Warns)
            .field("warned", &Absentee::warned)
            .absentFields(WhenAbsent::Refused)
            .field("needed", &Absentee::needed);
    }
    // These values matter to the tests: a left-out `warned` keeps its 7, and the warning's text
    // quotes that number.
    int kept = 3, warned = 7, needed = 0;
};

TEST_F(ContentTest, AMalformedFileIsReportedWithItsPlaceAndField) {
    // Called for its effect, before any scene is read: content can name a component only once its
    // type is known, and one case below puts an Absentee on an object.
    componentType<Absentee>();
    struct Case {
        // A std::string and not a char pointer, because the UTF-16 cases contain NUL bytes and
        // pass their length of 6 explicitly.
        std::string scene;
        const char* expected;  // the message after the assets root
    } cases[] = {
        {"{\"objects\": [\n  {\"name\": \"Box\",}\n]}", "/Scene.json:2:18: expected a member name in quotes"},
        {"{\"objects\": [\n  {\"name\": \"Box\", \"components\": {\"Boxx\": {}}}\n]}",
         "/Scene.json:2:42: Box/components/Boxx: unknown component"},
        {"{\"objects\": [\n  {\"name\": \"Box\", \"components\": {\"Probe\": {\"speedd\": 1}}}\n]}",
         "/Scene.json:2:54: Box/components/Probe/speedd: unknown field"},
        {"{\"objects\": [\n  {\"name\": \"Box\", \"components\": {\"Probe\": {\"speed\": \"fast\"}}}\n]}",
         "/Scene.json:2:53: Box/components/Probe/speed: expected a number"},
        {"{\"objects\": [\n  {\"name\": \"Box\", \"components\": {\"Probe\": {\"count\": 1.5}}}\n]}",
         "/Scene.json:2:53: Box/components/Probe/count: expected a whole number in range"},
        {"{\"objects\": [{\"name\": \"Box\", \"components\": {\"Probe\": {\"target\": {\"ref\": \"Box/Nope\"}}}}]}",
         "/Scene.json:1:73: Box/components/Probe/target: no object at \"Box/Nope\""},
        {"{\"objects\": [{\"name\": \"Box\", \"components\": {\"Probe\": {\"targets\": [null, {\"template\": \"Prefabs/None\"}]}}}]}",
         "/Scene.json:1:86: Box/components/Probe/targets/1: no template at \"Prefabs/None\""},
        {"{\"objects\": [{\"name\": \"Box\", \"components\": {\"Probe\": {\"peer\": {\"ref\": \"Box/Child\"}}}, "
         "\"children\": [{\"name\": \"Child\"}]}]}",
         "/Scene.json:1:63: Box/components/Probe/peer: the referenced object has no such component"},
        // A component a reference names must be there, whatever the field keeps of it.
        {"{\"objects\": [{\"name\": \"Box\", \"components\": {\"Probe\": {\"target\": {\"ref\": \"Box\", \"component\": \"Nope\"}}}}]}",
         "/Scene.json:1:93: Box/components/Probe/target: no component type is named \"Nope\""},
        {"{\"objects\": [{\"name\": \"Box\", \"components\": {\"Probe\": {\"target\": {\"ref\": \"Box/Child\", \"component\": \"Probe\"}}}, "
         "\"children\": [{\"name\": \"Child\"}]}]}",
         "/Scene.json:1:99: Box/components/Probe/target: \"Box/Child\" carries no Probe component"},
        {"{\"objects\": [{\"name\": \"Box\", \"components\": {\"Probe\": {\"peer\": {\"ref\": \"Box/Child\", \"component\": \"Absentee\"}}}, "
         "\"children\": [{\"name\": \"Child\", \"components\": {\"Absentee\": {\"needed\": 1}}}]}]}",
         "/Scene.json:1:63: Box/components/Probe/peer: the component named is not of the kind this field holds"},
        {"{\"objects\": [{\"name\": \"Box\", \"colour\": 3}]}", "/Scene.json:1:40: Box/colour: unknown key"},
        {"{\"objects\": [{\"name\": \"Box\", \"children\": [{\"name\": \"Lid\", \"layer\": 40}]}]}",
         "/Scene.json:1:68: Box/Lid/layer: a layer is 0 to 31"},
        {"{\"objects\": [{\"name\": \"Box\", \"position\": [1, 2]}]}",
         "/Scene.json:1:42: Box/position: expected an array of 3 numbers"},
        // Numbers past what the field holds are refused, not read as infinity.
        {"{\"objects\": [{\"name\": \"Box\", \"components\": {\"Probe\": {\"speed\": 1e400}}}]}",
         "/Scene.json:1:64: number out of range"},
        {"{\"objects\": [{\"name\": \"Box\", \"components\": {\"Probe\": {\"speed\": -1e400}}}]}",
         "/Scene.json:1:64: number out of range"},
        {"{\"objects\": [{\"name\": \"Box\", \"components\": {\"Probe\": {\"speed\": NaN}}}]}",
         "/Scene.json:1:64: not a number: JSON numbers are finite, and NaN and Infinity are none"},
        {"{\"objects\": [{\"name\": \"Box\", \"components\": {\"Probe\": {\"speed\": -Infinity}}}]}",
         "/Scene.json:1:65: not a number: JSON numbers are finite, and NaN and Infinity are none"},
        {"{\"objects\": [{\"name\": \"Box\", \"components\": {\"Probe\": {\"speed\": 1e39}}}]}",
         "/Scene.json:1:64: Box/components/Probe/speed: number out of range for a float"},
        {"{\"objects\": [{\"name\": \"Box\", \"position\": [0, -1e39, 0]}]}",
         "/Scene.json:1:46: Box/position: number out of range for a float"},
        // Names and texts are UTF-8; a file that is not says so where it goes wrong.
        {"{\"objects\": [{\"name\": \"B\xFFx\"}]}",
         "/Scene.json:1:25: not UTF-8: the byte 0xFF does not begin a well-formed character"},
        {"{\"objects\": [{\"name\": \"B\xC3\"}]}",
         "/Scene.json:1:25: not UTF-8: the byte 0xC3 does not begin a well-formed character"},
        {std::string("\xFF\xFE{\0\"\0", 6), "/Scene.json:1:1: not UTF-8: the file looks like UTF-16; save it as UTF-8"},
        {std::string("{\0\"\0o\0", 6), "/Scene.json:1:1: not UTF-8: the file looks like UTF-16; save it as UTF-8"},
        {std::string("\0{\0\"\0o", 6), "/Scene.json:1:1: not UTF-8: the file looks like UTF-16; save it as UTF-8"},
    };
    // The message tells at which stage a file failed. 1e400 is too large even for a double, so the
    // JSON reader refuses it and no field is named; 1e39 fits a double but not a float, whose
    // largest value is about 3.4e38, so it fails at the field and the message carries
    // Box/components/Probe/speed. For an unknown component or field the place is that of the
    // value, not of its key: `"Boxx": {}` reports column 42, where the brace opens.
    for (const auto& c : cases) {
        assets.write("Scene.json", c.scene);
        Engine& engine = makeEngine();
        auto error = engine.loadContent();
        ASSERT_TRUE(error) << c.scene;
        EXPECT_EQ(error->text, assets.root() + c.expected);
        // Ends this case's engine before the next one is made, which also leaves the reference
        // `engine` dangling. The error is a value of its own and is compared first.
        engine_.reset();
    }
}

// A field that is missing has no place in the file, so the message points at the component's
// opening brace. In the text built below, that brace follows 56 characters, hence 1:57 in both
// messages.
TEST_F(ContentTest, AFieldLeftOutKeepsItsValueQuietlyWithAWarningOrNotAtAllAsItsTypeSays) {
    componentType<Absentee>();
    struct Case {
        const char* fields;
        const char* error;                  // after the assets root; "" when it loads
        std::vector<std::string> warnings;  // the same
    } cases[] = {
        {R"({"kept": 1, "warned": 2, "needed": 3})", "", {}},
        {R"({"needed": 3})", "", {"/Scene.json:1:57: Box/components/Absentee/warned: missing: plays with its initial value, 7"}},
        {R"({"kept": 1, "warned": 2})", "/Scene.json:1:57: Box/components/Absentee/needed: missing: the game gives it no initial value, so the content sets it", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        assets.write("Scene.json", std::string(R"({"objects": [{"name": "Box", "components": {"Absentee": )") + c.fields + "}}]}");
        Engine& engine = makeEngine();
        auto error = engine.loadContent();
        // An empty expectation must stay empty and not become the bare assets root, so the root is
        // added only when the first character is not the terminating NUL. A load without error
        // then compares "" with "".
        EXPECT_EQ(error ? error->text : "", *c.error ? assets.root() + c.error : "");
        // Warnings do not stop the load; they are collected in the engine's resources and have to
        // be read before the engine is dropped. Comparing the whole list also catches a warning
        // for `kept`, which should be silent.
        std::vector<std::string> warnings;
        for (const ContentError& warning : engine.resources().warnings()) warnings.push_back(warning.text);
        std::vector<std::string> expected;
        for (const std::string& warning : c.warnings) expected.push_back(assets.root() + warning);
        EXPECT_EQ(warnings, expected);
        engine_.reset();
    }
}

// The scene is valid and empty, so the error can only come from loadContent() reading the template
// folder by itself. A mistake in a template shows at start and not when the game first asks for
// it.
TEST_F(ContentTest, AMalformedTemplateIsFoundAtStartEvenIfNothingUsesIt) {
    assets.write("Prefabs/UIs/Broken.json", "{\"name\": \"Broken\", \"layer\": \"five\"}");
    assets.write("Scene.json", R"({"objects": []})");
    auto error = makeEngine().loadContent();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text, assets.root() + "/Prefabs/UIs/Broken.json:1:29: Broken/layer: expected a number");
}

TEST_F(ContentTest, ASceneThatIsNoReadableFileSaysWhy) {
    namespace fs = std::filesystem;
    const fs::path scene = fs::path(assets.root()) / "Scene.json";
    struct Case {
        const char* what;
        // Puts the faulty thing at the scene's path. The case "missing" does nothing here, since
        // the loop has already cleared that path.
        std::function<void()> make;
        const char* expected;  // the message after the assets root
    };
    const Case cases[] = {
        {"missing", [] {}, "/Scene.json: cannot read: No such file or directory"},
        {"a directory", [&] { fs::create_directory(scene); }, "/Scene.json: a directory, not a regular file"},
        {"a FIFO, which would wait for a writer for ever",
         [&] { ASSERT_EQ(::mkfifo(scene.c_str(), 0600), 0); }, "/Scene.json: not a regular file (a FIFO)"},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", scene); },
         "/Scene.json: a link that leads outside the assets folder"},
        {"a link inside the folder to a FIFO",
         [&] {
             // A link's relative target is looked up from the folder that holds the link, so
             // "pipe" is the FIFO next to it, inside the assets. The link therefore passes the
             // check on where it leads, and the kind of file behind it has to be checked as well.
             // An ASSERT in a lambda leaves only the lambda, not the test.
             ASSERT_EQ(::mkfifo((scene.parent_path() / "pipe").c_str(), 0600), 0);
             fs::create_symlink("pipe", scene);
         },
         "/Scene.json: not a regular file (a FIFO)"},
        {"larger than any content file should be",
         [&] { std::ofstream(scene) << "{\"objects\": []}" << std::string(4 * 1024 * 1024, ' '); },
         "/Scene.json: larger than 4 MB"},
    };
    // The oversized case is valid JSON, 15 bytes of text followed by 4194304 spaces, so nothing
    // but its size can refuse it. Its stream is a temporary that closes at the end of its
    // statement, which puts the bytes on disk before the load.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all() takes away a file, a folder or a FIFO alike and is content when nothing is
        // there. For a link it removes the link and leaves the target alone, which matters for the
        // case that points at /dev/zero.
        fs::remove_all(scene);
        fs::remove_all(scene.parent_path() / "pipe");
        c.make();
        auto error = makeEngine().loadContent();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->text, assets.root() + c.expected);
        engine_.reset();
    }
}

// Links inside the assets folder are followed, files and folders alike, and every file they
// lead to is read at start; a link that leads out of the folder is refused, however it is spelt.
TEST_F(ContentTest, LinksAreFollowedOnlyWhileTheyStayInsideTheAssets) {
    namespace fs = std::filesystem;
    // A second scratch folder beside the assets. Its one file is a valid template, so the cases
    // that link to it fail because of where it lies and not because of what it holds.
    ScratchAssets outside;
    outside.write("Thing.json", R"({"name": "Thing"})");
    const fs::path root = assets.root();
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* expected;  // the error after the assets root, or "" for content that loads
    };
    const Case cases[] = {
        {"a template linked to a file outside",
         [&] {
             fs::create_directories(root / "Prefabs");
             fs::create_symlink(fs::path(outside.root()) / "Thing.json", root / "Prefabs/Thing.json");
         },
         "/Prefabs/Thing.json: a link that leads outside the assets folder"},
        {"the template folder linked outside", [&] { fs::create_symlink(outside.root(), root / "Prefabs"); },
         "/Prefabs: a link that leads outside the assets folder"},
        {"a folder linked outside by a relative link",
         [&] {
             fs::create_directories(root / "Prefabs");
             // The relative path is worked out from Prefabs, the folder that will hold the link,
             // because that is where the system resolves it from.
             fs::create_symlink(fs::relative(outside.root(), root / "Prefabs"), root / "Prefabs/Out");
         },
         "/Prefabs/Out: a link that leads outside the assets folder"},
        {"a linked folder inside, holding a malformed template",
         [&] {
             // The file is malformed on purpose: Extra lies outside Prefabs, so its error can
             // appear only if the linked folder was really entered. The message names the file by
             // the path through the link.
             assets.write("Extra/Broken.json", R"({"name": "Broken", "layer": "five"})");
             fs::create_directories(root / "Prefabs");
             fs::create_symlink("../Extra", root / "Prefabs/Linked");
         },
         "/Prefabs/Linked/Broken.json:1:29: Broken/layer: expected a number"},
        {"a template linked to itself",
         [&] {
             fs::create_directories(root / "Prefabs");
             // The link's target is its own name, so following it never reaches a file. The system
             // gives up with an error, whose text ends the message.
             fs::create_symlink("Loop.json", root / "Prefabs/Loop.json");
         },
         "/Prefabs/Loop.json: a link that cannot be followed: Too many levels of symbolic links"},
        {"a link inside to a template", [&] {
             assets.write("Prefabs/UIs/Thing.json", R"({"name": "Thing"})");
             fs::create_symlink("UIs/Thing.json", root / "Prefabs/Same.json");
         }, ""},
        {"a folder linked back up", [&] {
             assets.write("Prefabs/UIs/Thing.json", R"({"name": "Thing"})");
             // `..` seen from UIs is Prefabs, so the path Prefabs/UIs/Up/UIs/Up could be extended
             // for ever. The walk has to notice that it is back in a folder it came through, or
             // the load would not end cleanly.
             fs::create_symlink("..", root / "Prefabs/UIs/Up");
         }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In one case Prefabs is itself a link to the outside folder. remove_all() deletes only
        // that link, so the folder is still there for the case after it.
        fs::remove_all(root / "Prefabs");
        fs::remove_all(root / "Extra");
        assets.write("Scene.json", R"({"objects": []})");
        c.make();
        auto error = makeEngine().loadContent();
        if (*c.expected) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->text, assets.root() + c.expected);
        } else {
            EXPECT_FALSE(error) << error->text;
        }
        engine_.reset();
    }
}

// Every template is read at start, so nothing new is read once the game runs.
TEST_F(ContentTest, NoTemplateIsReadForTheFirstTimeOnceTheContentIsLoaded) {
    assets.write("Prefabs/UIs/TalkUI.json", R"({"name": "TalkUI"})");
    assets.write("Scene.json", R"({"objects": []})");
    Engine& engine = makeEngine();
    ASSERT_FALSE(engine.loadContent());
    // The file is valid and its path well formed, so the null below comes from its being late. The
    // list of templates shows that the failed request did not add it either.
    assets.write("Prefabs/UIs/Late.json", R"({"name": "Late"})");
    EXPECT_TRUE(Resources::load("Prefabs/UIs/TalkUI"));
    EXPECT_FALSE(Resources::load("Prefabs/UIs/Late"));
    EXPECT_EQ(engine.resources().templatePaths(), std::vector<std::string>{"Prefabs/UIs/TalkUI"});
}

TEST_F(ContentTest, AByteOrderMarkIsAllowedAndSkipped) {
    assets.write("Scene.json", "\xEF\xBB\xBF{\"objects\": [{\"name\": \"Box\", \"layer\": \"six\"}]}");
    auto error = makeEngine().loadContent();
    ASSERT_TRUE(error);
    // The mark is left out of the count: the value "six" is at column 39 of the visible text, and
    // counting the mark's three bytes would give 42.
    EXPECT_EQ(error->text, assets.root() + "/Scene.json:1:39: Box/layer: expected a number");
    engine_.reset();
    assets.write("Scene.json", "\xEF\xBB\xBF{\"objects\": [{\"name\": \"Box\"}]}");
    Engine& engine = makeEngine();
    error = engine.loadContent();
    ASSERT_FALSE(error) << error->text;
    EXPECT_TRUE(engine.scene().find("Box"));
}

}  // namespace
