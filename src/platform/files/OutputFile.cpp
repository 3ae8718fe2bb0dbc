#include "platform/files/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
}

void OutputFile::fail(const char* what) {
    if (error_.empty()) error_ = std::string(what) + " " + path_ + ": " + std::strerror(errno);
}

bool OutputFile::open(const std::string& path) {
    close();
    path_ = path;
    error_.clear();
    regular_ = false;
    struct stat found {};
    if (::stat(path.c_str(), &found) == 0 && S_ISDIR(found.st_mode)) {
        error_ = "cannot write " + path + ": a directory, not a regular file";
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == ENXIO) error_ = "cannot write " + path + ": a FIFO that nothing reads";
        else fail("cannot write");
        return false;
    }
    // Once it is open, writes wait for room as writes do.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    struct stat opened {};
    regular_ = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    device_ = opened.st_dev;
    inode_ = opened.st_ino;
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        fail("cannot write");
        ::close(fd);
    }
    return file_ != nullptr;
}

void OutputFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    // Only the very file written goes, under its own name: never what a link such as /dev/stdout
    // leads to, nor a file put in its place since.
    struct stat named {};
    if (regular_ && ::lstat(path_.c_str(), &named) == 0 && S_ISREG(named.st_mode) && named.st_dev == device_ &&
        named.st_ino == inode_)
        std::remove(path_.c_str());
    regular_ = false;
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
