// Writing a file the player asked for (a trace, a screenshot) so that a failure is never lost: a
// write, flush or close that fails is kept with the system's reason, and later writes are skipped.
// A full disk (/dev/full) or a file that takes no writes (/proc/version) is an error, not a
// silently empty file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Creates or empties the file at `path`; false, with error() saying why, when it cannot. It
    // never waits: a FIFO that nothing reads is refused rather than left to hold the run for ever,
    // and a directory is named as one.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    // Appends the bytes; after a failure this does nothing, and the failure stays in error().
    void write(std::string_view bytes);
    // Flushes and closes; false, with error(), when this or any write before it failed.
    bool close();
    // Closes without a word and removes what was written when it is a regular file: a run that
    // failed leaves no empty or half-written file behind. A device or a FIFO is only closed.
    void discard();

    bool failed() const { return !error_.empty(); }
    // "cannot write PATH: No space left on device", or "" while all is well.
    const std::string& error() const { return error_; }

private:
    void fail(const char* what);

    std::FILE* file_ = nullptr;
    bool regular_ = false;  // what was opened is a regular file, which discard() removes
    unsigned long long device_ = 0, inode_ = 0;  // ... this one, under path_
    std::string path_;
    std::string error_;
};

// Writes `bytes` as the whole of the file at `path`; false, with `error` saying why, when any part
// of it fails.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine
