// An assets folder read through the engine exactly as the game reads it at start (every template
// under Prefabs/ and the scene, every reference resolved), but with the scene left unbuilt: no
// component wakes, so a tool can look at broken content without running any of the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Content.h"
#include "platform/Engine.h"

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

    // The first scene object of that name that would be active, in creation order, as the
    // scene's own look-up finds it; nullptr when none.
    engine::GameObject* find(const std::string& name) const;
    // The flow controller's authored fields on "Main Camera"; nullptr when there are none.
    SceneSetup* setup() const;
    // A template by resource path ("Prefabs/SelectCube/TextCube_3"), nullptr when there is none.
    engine::GameObject* templateAt(const std::string& path) const;
    // Resource paths (without ".json") of every template file below a folder of the assets.
    std::vector<std::string> templatesUnder(const std::string& folder) const;

private:
    std::string root_;
    std::string error_;
    std::unique_ptr<engine::Engine> engine_;
    engine::ContentFile scene_;
};

}  // namespace tools
