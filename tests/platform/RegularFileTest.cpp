// Reading a named file: only regular files, never past the cap, never waiting on a FIFO.
#include "platform/files/RegularFile.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs readRegularFile against real entries in a scratch folder that SetUp builds afresh and
// TearDown removes. The table test checks the returned text and the reason together, so a success
// must leave the reason empty and a refusal must return no text. The other two tests check that
// the cap counts the bytes read, and how the cap is worded.
class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Clearing it first matters because mkfifo and create_symlink fail on a name that already
        // exists.
        root_ = fs::temp_directory_path() / ("packitup-files-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "folder");
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // a test reads them.
        std::ofstream(root_ / "ten.txt") << "0123456789";
        std::ofstream(root_ / "empty.txt");
        // Nothing opens this FIFO for writing, so a plain blocking open for reading would hang the
        // test instead of failing it.
        ASSERT_EQ(::mkfifo((root_ / "fifo").c_str(), 0600), 0);
        fs::create_symlink(root_ / "ten.txt", root_ / "link-to-ten");
        fs::create_symlink(root_ / "folder", root_ / "link-to-folder");
        fs::create_symlink("/dev/zero", root_ / "link-to-zero");
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string at(const char* name) const { return (root_ / name).string(); }

    fs::path root_;
};

TEST_F(RegularFileTest, ReadsOnlyRegularFilesWithinTheCap) {
    struct Case {
        std::string path;
        std::size_t cap;
        std::optional<std::string> text;
        std::string why;
    };
    const Case cases[] = {
        {at("ten.txt"), 100, "0123456789", ""},
        {at("ten.txt"), 10, "0123456789", ""},  // exactly the cap
        {at("empty.txt"), 10, "", ""},
        {at("link-to-ten"), 100, "0123456789", ""},
        {at("ten.txt"), 9, std::nullopt, "larger than 9 bytes"},
        {at("folder"), 100, std::nullopt, "a directory, not a regular file"},
        {at("link-to-folder"), 100, std::nullopt, "a directory, not a regular file"},
        {at("fifo"), 100, std::nullopt, "not a regular file (a FIFO)"},
        {"/dev/zero", kMegabyte, std::nullopt, "not a regular file (a device)"},
        {at("link-to-zero"), kMegabyte, std::nullopt, "not a regular file (a device)"},
        {at("missing"), 100, std::nullopt, "cannot read: No such file or directory"},
        {at("ten.txt/below"), 100, std::nullopt, "cannot read: Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " capped at " + std::to_string(c.cap));
        std::string why;
        EXPECT_EQ(readRegularFile(c.path, c.cap, why), c.text);
        EXPECT_EQ(why, c.why);
    }
}

// /proc reports its files as empty; the cap holds on what is read, not on what the size says.
TEST_F(RegularFileTest, TheCapHoldsForFilesThatReportNoSize) {
    std::string why;
    std::optional<std::string> whole = readRegularFile("/proc/self/status", kMegabyte, why);
    ASSERT_TRUE(whole) << why;
    // The refusal below proves something only if the file really holds more than 16 bytes.
    ASSERT_GT(whole->size(), 16u);
    EXPECT_FALSE(readRegularFile("/proc/self/status", 16, why));
    EXPECT_EQ(why, "larger than 16 bytes");
}

TEST_F(RegularFileTest, TheCapIsSaidInMegabytesWhenItIsWholeMegabytes) {
    // One byte over the cap is the smallest file that must be refused.
    std::ofstream(root_ / "big.bin") << std::string(kMegabyte + 1, 'x');
    std::string why;
    EXPECT_FALSE(readRegularFile(at("big.bin"), kMegabyte, why));
    EXPECT_EQ(why, "larger than 1 MB");
}

}  // namespace
}  // namespace engine
