/*
 * Answers where paths lead by asking the file system about the part that exists and working out
 * the rest as text. Resolution tries a path name by name, hands the longest existing lead to
 * realpath and normalises the remaining names itself; the containment test is then a plain
 * comparison of two such results. Failures return an empty optional with the system's error text
 * in `why`, which success leaves untouched.
 */
#include "platform/files/FilePaths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/text/TextSplit.h"

namespace engine {

namespace {

// A missing file or a file where a folder should be: the path goes on as written from there.
bool isAbsentError(int error) { return error == ENOENT || error == ENOTDIR; }

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// `names` appended to `base` one by one, "." dropped and ".." taking the last name off again
// (at the top of an absolute path it stays there).
std::string appendNormal(std::string base, const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        if (name.empty() || name == ".") continue;
        if (name != "..") {
            kept.push_back(name);
        } else if (!kept.empty() && kept.back() != "..") {
            kept.pop_back();
        } else if (kept.empty() && base.size() > 1) {
            // With no appended name left to drop, ".." shortens the base itself: "/a/b" becomes
            // "/a", and "/a" becomes "/", whose slash must stay.
            const size_t slash = base.rfind('/');
            base.resize(slash == 0 ? 1 : slash);
        } else if (base != "/") {
            kept.push_back(name);  // a relative path going up past its start
        }
    }
    for (const std::string& name : kept) base = joined(base, name);
    return base.empty() ? "." : base;
}

}  // namespace

bool pathEntryExists(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

bool leadsToFolder(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<std::string> resolvedPath(const std::string& path, std::string& why) {
    const std::vector<std::string> names = splitSegments(path, '/');
    std::string existing = !path.empty() && path.front() == '/' ? "/" : "";
    size_t rest = 0;
    for (; rest < names.size(); ++rest) {
        if (names[rest].empty()) continue;
        // A ".." in the existing part is passed on as written, so after a link it goes up from the
        // link's target, which dropping names as text would miss.
        const std::string next = joined(existing, names[rest]);
        struct stat status;
        if (::stat(next.c_str(), &status) != 0) {
            if (!isAbsentError(errno)) {
                why = std::strerror(errno);
                return std::nullopt;
            }
            break;
        }
        existing = next;
    }
    // Empty when a relative path's first name is missing; the result then stays relative.
    if (!existing.empty()) {
        char resolved[PATH_MAX];
        if (!::realpath(existing.c_str(), resolved)) {
            why = std::strerror(errno);
            return std::nullopt;
        }
        existing = resolved;
    }
    return appendNormal(existing, std::vector<std::string>(names.begin() + std::ptrdiff_t(rest), names.end()));
}

bool liesBelow(const std::string& inner, const std::string& outer) {
    if (outer.empty() || inner.size() <= outer.size() || inner.compare(0, outer.size(), outer) != 0) return false;
    // The prefix must end at a name boundary: "/a/bc" starts with "/a/b" but is not below it. The
    // root already ends in its slash.
    return outer.back() == '/' || inner[outer.size()] == '/';
}

std::optional<std::vector<FolderEntry>> folderEntries(const std::string& folder, std::string& why) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared before each call; the stat calls in the loop may set it.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            const std::string path = joined(folder, name);
            struct stat status;
            FolderEntry& added = entries.emplace_back();
            added.name = name;
            added.isLink = ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
            added.isFolder = leadsToFolder(path);
        }
        errno = 0;
    }
    // Saved first because closedir may change errno.
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0) {
        why = std::strerror(readError);
        return std::nullopt;
    }
    return entries;
}

}  // namespace engine
