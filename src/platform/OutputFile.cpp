/*
 * Wraps a C file stream so that the first failure in open, write, flush or close is remembered.
 * The stored error text is itself the failed state, and it holds until the next open.
 */
#include "platform/OutputFile.h"

#include <cerrno>
#include <cstring>

namespace engine {

OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
}

void OutputFile::fail(const char* what) {
    // Later failures are often consequences of the first, so they don't replace it.
    if (error_.empty()) error_ = std::string(what) + " " + path_ + ": " + std::strerror(errno);
}

bool OutputFile::open(const std::string& path) {
    close();
    path_ = path;
    error_.clear();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) fail("cannot write");
    return file_ != nullptr;
}

void OutputFile::write(std::string_view bytes) {
    if (!file_ || failed()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail("cannot write");
}

bool OutputFile::close() {
    if (!file_) return !failed();
    if (!failed() && std::fflush(file_) != 0) fail("cannot write");
    // fclose flushes too, and reports what the file system says only now (NFS, quotas).
    if (std::fclose(file_) != 0) fail("cannot close");
    // fclose ends the stream even when it fails, so the pointer is dropped either way and the
    // destructor cannot close it twice.
    file_ = nullptr;
    return !failed();
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    OutputFile file;
    if (file.open(path)) {
        file.write(bytes);
        file.close();
    }
    error = file.error();
    return !file.failed();
}

}  // namespace engine
