// Writing the files a player asks for: a write, flush or close that fails is an error with the
// system's reason, never a run that reports success with the output lost.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/OutputFile.h"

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
        {folder.string(), "cannot write " + folder.string() + ": Is a directory"},  // fails on the open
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

}  // namespace
