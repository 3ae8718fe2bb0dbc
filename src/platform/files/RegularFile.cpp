#include "platform/files/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string describeCap(std::size_t maxBytes) {
    if (maxBytes >= kMegabyte && maxBytes % kMegabyte == 0) return std::to_string(maxBytes / kMegabyte) + " MB";
    return std::to_string(maxBytes) + " bytes";
}

// Why a file of this type is refused, or empty for a regular file.
std::string notRegular(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "a directory, not a regular file";
    if (S_ISFIFO(mode)) return "not a regular file (a FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file (a device)";
    if (S_ISSOCK(mode)) return "not a regular file (a socket)";
    return "not a regular file";
}

std::string cannotRead(int error) { return std::string("cannot read: ") + std::strerror(error); }

}  // namespace

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes, std::string& why) {
    // Look before opening: opening a FIFO for reading waits for a writer.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        why = cannotRead(errno);
        return std::nullopt;
    }
    if (why = notRegular(info.st_mode); !why.empty()) return std::nullopt;

    // Non-blocking, and looked at again once open, in case the name was swapped in between.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = cannotRead(errno);
        return std::nullopt;
    }
    std::string text;
    if (::fstat(fd, &info) != 0) {
        why = cannotRead(errno);
    } else if (why = notRegular(info.st_mode); why.empty()) {
        if (std::size_t(info.st_size) > maxBytes) why = "larger than " + describeCap(maxBytes);
    }
    char buffer[64 * 1024];
    while (why.empty()) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = cannotRead(errno);
        } else if (n == 0) {
            break;
        } else if (text.size() + std::size_t(n) > maxBytes) {
            why = "larger than " + describeCap(maxBytes);
        } else {
            text.append(buffer, std::size_t(n));
        }
    }
    ::close(fd);
    if (!why.empty()) return std::nullopt;
    return text;
}

}  // namespace engine
