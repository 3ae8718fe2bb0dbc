// An assets folder read through the engine exactly as the game reads it at start (every template
// under Prefabs/ and the scene, every reference resolved), but with the scene left unbuilt: no
// component wakes, so a tool can look at broken content without running any of the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "flow/ContentRules.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"

class SceneSetup;

namespace tools {

class LoadedContent {
public:
    // Reads the folder. error() tells what stopped it; the other accessors are empty then.
    explicit LoadedContent(const std::string& assetsRoot);
    ~LoadedContent();
    LoadedContent(const LoadedContent&) = delete;
    LoadedContent& operator=(const LoadedContent&) = delete;

    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }
    const std::string& root() const { return root_; }

    // The content as the game's rules look at it; only while ok().
    const GameContent& view() const { return *view_; }
    engine::GameObject* find(const std::string& name) const { return view_ ? view_->find(name) : nullptr; }
    SceneSetup* setup() const { return view_ ? view_->setup() : nullptr; }
    engine::GameObject* templateAt(const std::string& path) const { return view_ ? view_->templateAt(path) : nullptr; }
    std::vector<std::string> templatesUnder(const std::string& folder) const {
        return view_ ? view_->templatesUnder(folder) : std::vector<std::string>{};
    }

private:
    std::string root_;
    std::string error_;
    std::unique_ptr<engine::Engine> engine_;
    engine::ContentFile scene_;
    std::unique_ptr<GameContent> view_;
};

}  // namespace tools
