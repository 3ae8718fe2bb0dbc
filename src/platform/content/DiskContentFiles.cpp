#include <algorithm>
#include <set>

#include "platform/content/ContentFiles.h"
#include "platform/files/FilePaths.h"
#include "platform/files/RegularFile.h"

namespace engine {

namespace {

// The largest content file is some 80 KB; a few MB leaves room and still bounds what a wrong
// path (a device, a log) can make the game read.
constexpr size_t kMaxContentFileBytes = 4 * kMegabyte;

// A template file's name: "Box.json", not the bare ".json" of a hidden file.
bool namesJsonFile(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 && name.compare(dot, std::string::npos, ".json") == 0;
}

class DiskContentFiles : public ContentFiles {
public:
    explicit DiskContentFiles(std::string root) : root_(std::move(root)) {}

    // Walked by hand to follow links without going round.
    std::optional<ContentError> findTemplateFiles(std::vector<std::string>& paths) const override {
        std::set<std::string> walked;  // resolved folders, so a link back up is not walked round for ever
        std::vector<std::string> folders{"Prefabs"};
        while (!folders.empty()) {
            std::string folder = folders.back();
            folders.pop_back();
            const std::string folderPath = root_ + "/" + folder;
            if (std::optional<std::string> why = linkProblem(folderPath)) return contentError(folderPath, std::nullopt, "", *why);
            std::string why;
            std::optional<std::string> resolved = resolvedPath(folderPath, why);
            if (!resolved || !leadsToFolder(*resolved) || !walked.insert(*resolved).second) continue;
            std::optional<std::vector<FolderEntry>> entries = folderEntries(folderPath, why);
            if (!entries) return contentError(folderPath, std::nullopt, "", "cannot read the folder: " + why);
            for (const FolderEntry& entry : *entries) {
                std::string relative = folder + "/" + entry.name;
                std::string file = root_ + "/" + relative;
                if (entry.isLink)
                    if (std::optional<std::string> linkWhy = linkProblem(file)) return contentError(file, std::nullopt, "", *linkWhy);
                // A folder named like a template file stands in a template's place: it is listed,
                // so that loading it names it as a folder rather than the template going missing.
                if (entry.isFolder && !namesJsonFile(entry.name)) {
                    folders.push_back(relative);
                } else if (namesJsonFile(entry.name)) {
                    paths.push_back(relative.substr(0, relative.size() - 5));
                }
            }
        }
        return std::nullopt;
    }

    bool exists(const std::string& file) const override { return pathEntryExists(file); }

    std::optional<std::string> linkProblem(const std::string& file) const override {
        std::string why;
        std::optional<std::string> root = resolvedPath(root_, why);
        if (!root) return "the assets folder cannot be resolved: " + why;
        std::optional<std::string> resolved = resolvedPath(file, why);
        if (!resolved) return "a link that cannot be followed: " + why;
        if (liesBelow(*resolved, *root)) return std::nullopt;
        return "a link that leads outside the assets folder";
    }

    std::optional<std::string> read(const std::string& file, std::string& why) const override {
        return readRegularFile(file, kMaxContentFileBytes, why);
    }

    std::optional<ContentError> build(Resources& resources, const std::string& file, bool isScene,
                                      ContentFile& out) const override {
        return readContentFile(resources, file, isScene, out);
    }

private:
    std::string root_;
};

}  // namespace

std::shared_ptr<const ContentFiles> diskContentFiles(std::string root) {
    return std::make_shared<DiskContentFiles>(std::move(root));
}

}  // namespace engine
