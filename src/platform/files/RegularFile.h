// Reading a whole file that content or a replay names, safely: only a regular file (a symlink is
// followed to what it names), never more than the caller's cap, and never blocking on a FIFO or
// a device. Use it for every file that comes from outside the program:
//
//     std::string why;
//     std::optional<std::string> text = engine::readRegularFile(path, 4 * engine::kMegabyte, why);
//     if (!text) return fail(path + ": " + why);   // why: "not a regular file (a FIFO)",
//                                                  // "larger than 4 MB", "cannot read: No such file..."
//
// The reason never repeats the path, so the caller puts it in front in its own message format.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

inline constexpr std::size_t kMegabyte = 1024 * 1024;

// The file's bytes, or none with `why` set. Files that report no size (such as /proc's) are read
// up to the cap as well, so the cap holds whatever the file system says.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes, std::string& why);

}  // namespace engine
