// The resource cache and what every form of content shares: the error format and the paths. The
// JSON reader is JsonContent.cpp, the cooked one CookedContent.cpp.
#include "platform/content/Content.h"

#include <map>

#include "platform/content/ContentFiles.h"
#include "platform/log/Log.h"
#include "platform/text/TextSplit.h"

namespace engine {

// --- the one error format ----------------------------------------------------------------------

ContentError contentError(const std::string& filePath, std::optional<TextPosition> at, const std::string& fieldPath,
                          const std::string& why) {
    std::string text = filePath;
    if (at) {
        text += ':';
        text += std::to_string(at->line);
        text += ':';
        text += std::to_string(at->column);
    }
    text += ": ";
    if (!fieldPath.empty()) {
        text += fieldPath;
        text += ": ";
    }
    text += why;
    return {text};
}


// --- paths -------------------------------------------------------------------------------------

bool isConfinedResourcePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    const std::vector<std::string> segments = splitSegments(path, '/');
    for (const std::string& segment : segments)
        if (segment.empty() || segment == "." || segment == "..") return false;
    return !segments.empty() && path.back() != '/';
}

// --- the resource cache ------------------------------------------------------------------------

Resources::Resources(std::string assetsRoot, std::shared_ptr<const ContentFiles> files)
    : root_(std::move(assetsRoot)), files_(std::move(files)) {}

Resources::~Resources() = default;

GameObject* Resources::get(const std::string& path) {
    std::optional<ContentError> error;
    GameObject* found = loadTemplate(path, error);
    if (error) Log::line("content error: " + error->text);
    return found;
}

GameObject* Resources::loadTemplate(const std::string& path, std::optional<ContentError>& error) {
    if (!isConfinedResourcePath(path)) return nullptr;
    if (auto it = templates_.find(path); it != templates_.end())
        return it->second.roots.empty() ? nullptr : it->second.roots.front();
    if (sealed_ || missing_.count(path)) return nullptr;
    std::string file = root_ + "/" + path + ".json";
    if (!files_->exists(file)) {
        missing_[path] = true;
        return nullptr;
    }
    if (std::optional<std::string> why = files_->linkProblem(file)) {
        error = contentError(file, std::nullopt, "", *why);
        return nullptr;
    }
    ContentFile& entry = templates_[path];
    error = files_->build(*this, file, false, entry);
    if (error) {
        templates_.erase(path);
        return nullptr;
    }
    return entry.roots.front();
}

std::optional<ContentError> Resources::loadEverything() {
    std::vector<std::string> found;
    if (auto error = files_->findTemplateFiles(found)) return error;
    // In the same order, so the same first error, everywhere: sorted by a map of the kind the
    // cache already keeps, which costs the page's download no sort of strings.
    std::map<std::string, bool> paths;
    for (std::string& path : found) paths[std::move(path)] = true;
    for (const auto& [path, listed] : paths) {
        std::optional<ContentError> error;
        if (!isConfinedResourcePath(path))
            return contentError(root_ + "/" + path + ".json", std::nullopt, "", "a template file needs a plain name");
        loadTemplate(path, error);
        if (error) return error;
    }
    sealed_ = true;
    std::string scene = root_ + "/" + kSceneFile;
    if (std::optional<std::string> why = files_->linkProblem(scene)) return contentError(scene, std::nullopt, "", *why);
    return files_->build(*this, scene, true, scene_);
}

std::vector<std::string> Resources::templatePaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, file] : templates_) paths.push_back(path);
    return paths;
}

const ContentFile* Resources::templateFile(const std::string& path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : &it->second;
}

ContentFile Resources::takeScene() { return std::move(scene_); }

}  // namespace engine
