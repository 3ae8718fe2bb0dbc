// Reading content files (the scene and the templates) into object trees, and the resource cache
// that serves templates by path. Every file is read and checked when the game starts; a
// malformed one is a content error reported with its place, never a crash or a silent default.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace engine {

// The objects one content file describes, in creation order (depth first, file order).
struct ContentFile {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<GameObject*> roots;
};

// A content error, already formatted: "assets/Scene.json:12:5: Box/components/Box/unitLength: expected a number".
struct ContentError {
    std::string text;
};

// Whether a resource path stays inside the assets root: relative, '/'-separated, no backslash,
// no empty, "." or ".." segment.
bool isConfinedResourcePath(const std::string& path);

class Resources {
public:
    explicit Resources(std::string assetsRoot);
    ~Resources();

    // The template at a resource path ("Prefabs/UIs/TalkUI" reads assets/Prefabs/UIs/TalkUI.json),
    // parsed once and cached. None when there is no such file or the path leaves the assets root:
    // a missing template is a normal answer. Served by the current engine.
    static GameObject* load(const std::string& path);

    GameObject* get(const std::string& path);
    // Reads and checks every template under Prefabs/ and the scene file; the first error wins.
    std::optional<ContentError> loadEverything();
    // The scene's objects, ready for the scene to adopt (empty until loadEverything succeeded).
    ContentFile takeScene();

    const std::string& root() const { return root_; }
    static constexpr const char* kSceneFile = "Scene.json";

private:
    friend class FileLoader;
    // Loads a template file into the cache; an error only for a file that exists but is malformed.
    GameObject* loadTemplate(const std::string& path, std::optional<ContentError>& error);

    std::string root_;
    std::map<std::string, ContentFile> templates_;
    std::map<std::string, bool> missing_;
    ContentFile scene_;
};

// Reads one content file. A scene file holds {"objects": [...]}; a template file is one object.
// `out` must stay where it is while fields load: templates it refers to may refer back to it.
std::optional<ContentError> readContentFile(Resources& resources, const std::string& filePath, bool isScene,
                                            ContentFile& out);

}  // namespace engine
