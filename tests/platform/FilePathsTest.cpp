// The content loader's own path resolution must lead where the standard library's would, or a
// link could be let out of the assets folder (or a file inside refused) on the phone alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "TestSupport.h"
#include "platform/files/FilePaths.h"

namespace fs = std::filesystem;
using enginetest::ScratchAssets;

// Each path is resolved twice, by fs::weakly_canonical and by engine::resolvedPath, over a small
// tree of real folders and links, and the two answers must agree. Parts that do not exist are no
// error for either.
TEST(FilePaths, PathsResolveAsTheStandardLibraryResolvesThem) {
    ScratchAssets scratch;
    const fs::path root = scratch.root();
    scratch.write("Prefabs/UIs/Thing.json", "{}");
    // The link targets are relative, so each is read from the folder holding the link: "UIs" leads
    // to Prefabs/UIs, and ".." in Prefabs/UIs leads back to Prefabs.
    fs::create_symlink("UIs", root / "Prefabs/Linked");
    fs::create_symlink("..", root / "Prefabs/UIs/Up");
    fs::create_symlink("Nowhere.json", root / "Prefabs/Dangling.json");
    // An absolute target outside the root. Out/x must resolve to its real place beside the assets
    // folder, so that a caller can then see it lies outside.
    fs::create_symlink(fs::path(scratch.root()).parent_path(), root / "Out");
    const std::string base = scratch.root();
    // Links count in the middle of a path and at its end: Prefabs/UIs/Up/UIs/Up/Linked goes back
    // to Prefabs twice and ends in Prefabs/UIs.
    const std::vector<std::string> paths = {
        base,
        base + "/",
        base + "/Prefabs/UIs/Thing.json",
        base + "//Prefabs/./UIs//Thing.json",
        base + "/Prefabs/Linked/Thing.json",
        base + "/Prefabs/UIs/Up/UIs/Up/Linked",
        base + "/Prefabs/Dangling.json",
        base + "/Prefabs/Missing/../../Scene.json",
        base + "/Prefabs/Missing/../../../../../../../../../../../../etc",
        base + "/Prefabs/UIs/Thing.json/Inside",
        base + "/Out/x",
        "/",
    };
    for (const std::string& path : paths) {
        std::string why;
        std::error_code ec;
        const fs::path expected = fs::weakly_canonical(path, ec);
        ASSERT_FALSE(ec) << path;
        const std::optional<std::string> resolved = engine::resolvedPath(path, why);
        ASSERT_TRUE(resolved) << path << ": " << why;
        // Both sides are normalised, so only the place counts, not leftover dots or doubled
        // separators in the spelling.
        EXPECT_EQ(fs::path(*resolved).lexically_normal(), expected.lexically_normal()) << path;
    }
}

TEST(FilePaths, ALinkThatCannotBeFollowedIsNamed) {
    ScratchAssets scratch;
    // The link names itself, so following it never ends and the system gives up.
    fs::create_symlink("Loop.json", fs::path(scratch.root()) / "Loop.json");
    std::string why;
    EXPECT_FALSE(engine::resolvedPath(scratch.root() + "/Loop.json", why));
    EXPECT_EQ(why, "Too many levels of symbolic links");
    EXPECT_TRUE(engine::pathEntryExists(scratch.root() + "/Loop.json")) << "the link itself is there";
    EXPECT_FALSE(engine::pathEntryExists(scratch.root() + "/Other.json"));
}

// "/a/bc" begins with the characters of "/a/b" but is no entry in it, so a plain prefix test would
// be wrong. A folder is not below itself, and an empty outer folder holds nothing.
TEST(FilePaths, BelowMeansInsideTheFolderNotBesideIt) {
    const struct {
        const char* inner;
        const char* outer;
        bool below;
    } cases[] = {
        {"/a/b/c", "/a/b", true},   {"/a/b/c/d", "/a/b", true}, {"/a/b", "/a/b", false},
        {"/a/bc", "/a/b", false},   {"/a", "/a/b", false},      {"/x", "/", true},
        {"/", "/", false},          {"/a/b", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::liesBelow(c.inner, c.outer), c.below) << c.inner << " in " << c.outer;
}

TEST(FilePaths, AFolderListsItsEntriesAndWhatTheirLinksLeadTo) {
    ScratchAssets scratch;
    const fs::path root = scratch.root();
    scratch.write("Prefabs/A.json", "{}");
    fs::create_directories(root / "Prefabs/Sub");
    fs::create_symlink("Sub", root / "Prefabs/ToSub");
    fs::create_symlink("A.json", root / "Prefabs/ToA.json");
    std::string why;
    const auto entries = engine::folderEntries(scratch.root() + "/Prefabs", why);
    ASSERT_TRUE(entries) << why;
    // Keyed by name, because a folder lists its entries in no fixed order. The first flag tells of
    // the entry itself, the second of what it leads to.
    std::map<std::string, std::pair<bool, bool>> seen;  // name: link, folder
    for (const auto& e : *entries) seen[e.name] = {e.isLink, e.isFolder};
    const std::map<std::string, std::pair<bool, bool>> expected = {
        {"A.json", {false, false}}, {"Sub", {false, true}}, {"ToSub", {true, true}}, {"ToA.json", {true, false}}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(engine::folderEntries(scratch.root() + "/Prefabs/A.json", why));
    EXPECT_EQ(why, "Not a directory");
}
