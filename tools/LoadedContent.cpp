/*
 * Loads an assets folder in stages, from plain file checks to the engine's full read, stopping at
 * the first failure with its reason in error_.
 */
#include "tools/LoadedContent.h"

#include <filesystem>
#include <system_error>

#include "app/Registration.h"

namespace tools {

LoadedContent::LoadedContent(const std::string& assetsRoot) : root_(assetsRoot) {
    std::error_code ec;
    // Passing ec makes a missing or unreadable path come back as false here instead of throwing.
    if (!std::filesystem::is_directory(assetsRoot, ec)) {
        error_ = "no assets folder at " + assetsRoot;
        return;
    }
    if (!std::filesystem::is_regular_file(std::filesystem::path(assetsRoot) / engine::Resources::kSceneFile, ec)) {
        error_ = assetsRoot + " has no " + engine::Resources::kSceneFile;
        return;
    }
    registerAllComponents();
    engine_ = std::make_unique<engine::Engine>(engine::onDiskConfig(assetsRoot, 1));
    if (auto problem = engine_->resources().loadEverything()) {
        error_ = problem->text;
        return;
    }
    scene_ = engine_->resources().takeScene();
    // Made last, so after an early return view_ is still null, which find(), setup() and the
    // template lookups test before using it.
    view_ = std::make_unique<GameContent>(scene_, engine_->resources());
}

// The scene's objects go before the engine that holds the templates they may refer to.
LoadedContent::~LoadedContent() {
    view_.reset();
    scene_ = {};
    engine_.reset();
}

}  // namespace tools
