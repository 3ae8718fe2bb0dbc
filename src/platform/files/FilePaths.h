// Where a path leads in the file system, by POSIX calls alone: the content loader's check that
// every file it reads lies inside the assets folder, and its walk of the template folders.
// (std::filesystem would bring some kilobytes into the phone's download for these few calls.)
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Whether anything is at `path`, a link that leads nowhere included.
bool pathEntryExists(const std::string& path);

// Whether `path` is a folder or a link that leads to one.
bool leadsToFolder(const std::string& path);

// The path `path` leads to: its leading part that exists made absolute with every link followed,
// the rest appended as written with "." and ".." worked out. None, with `why` set
// ("Too many levels of symbolic links"), when a link cannot be followed or a folder not searched.
std::optional<std::string> resolvedPath(const std::string& path, std::string& why);

// Whether the resolved path `inner` lies below the resolved folder `outer` (not at it).
bool liesBelow(const std::string& inner, const std::string& outer);

struct FolderEntry {
    std::string name;
    bool isLink = false;
    bool isFolder = false;  // itself or where its link leads
};

// The entries of a folder, without "." and ".."; none, with `why` set, when it cannot be read.
std::optional<std::vector<FolderEntry>> folderEntries(const std::string& folder, std::string& why);

}  // namespace engine
