// Writing the files a player asks for: a write, flush or close that fails is an error with the
// system's reason, never a run that reports success with the output lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/OutputFile.h"

namespace {

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(OutputFileTest, AFailedOpenWriteFlushOrCloseIsReportedWithItsReason) {
    const auto folder = std::filesystem::temp_directory_path() / ("packitup-output-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        std::string path;
        std::string error;  // "" when the file is written, else how the message begins
    } cases[] = {
        {(folder / "trace.jsonl").string(), ""},
        {"/dev/full", "cannot write /dev/full: No space left on device"},         // fails on the flush
        {"/proc/version", "cannot write /proc/version: "},  // takes no writes (refused on open unless root)
        {folder.string(), "cannot write " + folder.string() + ": a directory, not a regular file"},  // fails on the open
        {(folder / "none" / "x").string(), "cannot write " + (folder / "none" / "x").string() + ": No such file or directory"},
    };
    // Enough to pass through the buffer, as a trace does, and a small tail after it.
    const std::string line(10000, 'x');
    for (const Case& c : cases) {
        engine::OutputFile file;
        if (file.open(c.path))
            for (int i = 0; i < 20; ++i) file.write(line + "\n");
        EXPECT_EQ(file.close(), c.error.empty()) << c.path;
        EXPECT_EQ(file.error().substr(0, c.error.size()), c.error);
        EXPECT_EQ(file.failed(), !c.error.empty());

        std::string error = "unchanged";
        EXPECT_EQ(engine::writeWholeFile(c.path, "one small write", error), c.error.empty()) << c.path;
        EXPECT_EQ(error, file.error()) << "a write too small to fill a buffer fails as well, on its close";
    }
    EXPECT_EQ(contentsOf(folder / "trace.jsonl"), "one small write");
    std::filesystem::remove_all(folder);
}

// A FIFO that nothing reads would hold open() for ever: it is refused at once. One with a reader
// takes the writes.
TEST(OutputFileTest, AFifoThatNothingReadsIsRefusedWithoutWaiting) {
    const auto folder = std::filesystem::temp_directory_path() / ("packitup-fifo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "trace.jsonl").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    engine::OutputFile file;
    EXPECT_FALSE(file.open(fifo));
    EXPECT_EQ(file.error(), "cannot write " + fifo + ": a FIFO that nothing reads");

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(file.open(fifo)) << file.error();
    file.write("a line\n");
    EXPECT_TRUE(file.close()) << file.error();
    char read[16] = {};
    EXPECT_EQ(::read(reader, read, sizeof read), 7);
    ::close(reader);
    std::filesystem::remove_all(folder);
}

// A run that failed leaves nothing it wrote behind: the file goes, a device and a link stay.
TEST(OutputFileTest, ADiscardedFileIsRemovedButADeviceOrALinkIsNot) {
    const auto folder = std::filesystem::temp_directory_path() / ("packitup-discard-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto written = folder / "trace.jsonl", target = folder / "target.jsonl", link = folder / "link.jsonl";
    std::ofstream(target) << "kept";
    std::filesystem::create_symlink(target, link);
    for (const std::filesystem::path& path : {written, link, std::filesystem::path("/dev/null")}) {
        engine::OutputFile file;
        ASSERT_TRUE(file.open(path.string())) << file.error();
        file.write("half a trace");
        file.discard();
        EXPECT_FALSE(file.isOpen());
    }
    EXPECT_FALSE(std::filesystem::exists(written));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::exists("/dev/null"));
    std::filesystem::remove_all(folder);
}

}  // namespace
