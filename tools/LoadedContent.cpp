#include "tools/LoadedContent.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/Registration.h"
#include "core/SceneSetup.h"

namespace tools {

LoadedContent::LoadedContent(const std::string& assetsRoot) : root_(assetsRoot) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsRoot, ec)) {
        error_ = "no assets folder at " + assetsRoot;
        return;
    }
    if (!std::filesystem::is_regular_file(std::filesystem::path(assetsRoot) / engine::Resources::kSceneFile, ec)) {
        error_ = assetsRoot + " has no " + engine::Resources::kSceneFile;
        return;
    }
    registerAllComponents();
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{.assetsRoot = assetsRoot, .seed = 1});
    if (auto problem = engine_->resources().loadEverything()) {
        error_ = "content error: " + problem->text;
        return;
    }
    scene_ = engine_->resources().takeScene();
}

// The scene's objects go before the engine that holds the templates they may refer to.
LoadedContent::~LoadedContent() {
    scene_ = {};
    engine_.reset();
}

engine::GameObject* LoadedContent::find(const std::string& name) const {
    for (const auto& object : scene_.objects)
        if (object->name() == name && object->activeInHierarchy()) return object.get();
    return nullptr;
}

SceneSetup* LoadedContent::setup() const {
    engine::GameObject* camera = find("Main Camera");
    return camera ? camera->getComponent<SceneSetup>() : nullptr;
}

engine::GameObject* LoadedContent::templateAt(const std::string& path) const {
    return engine_ ? engine_->resources().get(path) : nullptr;
}

std::vector<std::string> LoadedContent::templatesUnder(const std::string& folder) const {
    std::vector<std::string> paths;
    std::error_code ec;
    std::filesystem::path base = std::filesystem::path(root_) / folder;
    if (!std::filesystem::is_directory(base, ec)) return paths;
    for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::string relative = std::filesystem::relative(it->path(), root_, ec).generic_string();
        if (!ec) paths.push_back(relative.substr(0, relative.size() - 5));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace tools
