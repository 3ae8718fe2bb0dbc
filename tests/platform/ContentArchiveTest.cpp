// The page's content file: what goes in comes out byte for byte but for the JSON's whitespace, a
// fault in a JSON file stays a fault, and a damaged file is refused with its reason.
#include <gtest/gtest.h>

#include "platform/content/ContentArchive.h"

namespace {

using engine::ContentArchive;

TEST(ContentArchiveTest, JsonLosesTheWhitespaceBetweenTokensAndNothingElse) {
    const struct {
        const char* json;
        const char* kept;
    } cases[] = {
        {"{\n  \"a\" : [1, 2.5e-3, true],\r\n\t\"b\": null }\n", "{\"a\":[1,2.5e-3,true],\"b\":null}"},
        {"{\"a b\": \" x \\\" y \"}", "{\"a b\":\" x \\\" y \"}"},  // spaces and quotes inside strings
        {"[\"ends in a backslash\\\\\" , 1]", "[\"ends in a backslash\\\\\",1]"},
        // Two bare tokens apart stay apart, so that broken JSON is still broken.
        {"[1 2]", "[1 2]"},
        {"[true  false, -1\n-2]", "[true false,-1 -2]"},
        {"{\"open\": \"no end", "{\"open\":\"no end"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::withoutJsonWhitespace(c.json), c.kept) << c.json;
}

TEST(ContentArchiveTest, UnpacksWhatWasPackedAndListsTheTemplatesBelowPrefabs) {
    const std::string packed = engine::packContentArchive({
        {"Scene.json", "{ \"objects\": [] }"},
        {"Prefabs/UIs/TalkUI.json", "{\"name\": \"TalkUI\"}"},
        {"Prefabs/.json", "{}"},  // a hidden file, no template
        {"Prefabs/notes.txt", "a b\n"},
    });
    std::string why;
    auto archive = ContentArchive::unpack("assets", packed, why);
    ASSERT_TRUE(archive) << why;

    std::optional<std::string> scene = archive->read("assets/Scene.json", why);
    ASSERT_TRUE(scene) << why;
    EXPECT_EQ(*scene, "{\"objects\":[]}");
    EXPECT_EQ(archive->read("assets/Prefabs/notes.txt", why), "a b\n");  // not JSON: as it was
    EXPECT_TRUE(archive->exists("assets/Prefabs/UIs/TalkUI.json"));
    for (const char* elsewhere : {"Scene.json", "other/Scene.json", "assets/Prefabs/UIs/Missing.json", "assets"})
        EXPECT_FALSE(archive->exists(elsewhere)) << elsewhere;
    EXPECT_FALSE(archive->read("assets/Missing.json", why));
    EXPECT_EQ(why, "not in the content archive");

    std::vector<std::string> templates;
    EXPECT_FALSE(archive->findTemplateFiles(templates));
    EXPECT_EQ(templates, std::vector<std::string>{"Prefabs/UIs/TalkUI"});
}

TEST(ContentArchiveTest, RefusesADamagedFileAndSaysWhy) {
    const struct {
        std::string packed;
        const char* why;
    } cases[] = {
        {"Scene.json\n14\n{\"objects\":[", "Scene.json: cut short, 12 of 14 bytes there"},
        {"Scene.json\n2", "a file's header is cut short at byte 0"},
        {"Scene.json\n2\n{}Prefabs/A.json", "a file's header is cut short at byte 15"},
        {"Scene.json\nlots\n{}", "Scene.json: the size is not a number"},
        {"Scene.json\n-2\n{}", "Scene.json: the size is not a number"},
        {"Scene.json\n\n{}", "Scene.json: the size is not a number"},
        {"../secret.json\n2\n{}", "\"../secret.json\" is no plain path below the assets folder"},
        {"/etc/passwd\n2\n{}", "\"/etc/passwd\" is no plain path below the assets folder"},
        {"Scene.json\n2\n{}Scene.json\n2\n[]", "Scene.json: packed twice"},
        // Damaged bytes are escaped, not shown raw.
        {"\x01\xff\x1b[2J\n2x\n{}", "'\\x01\\xff\\x1b[2J': the size is not a number"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(ContentArchive::unpack("assets", c.packed, why)) << c.packed;
        EXPECT_EQ(why, c.why) << c.packed;
    }
}

}  // namespace
