// Reading content files (the scene and the templates) into object trees, and the resource cache
// that serves templates by path. Every file is read and checked when the game starts; a
// malformed one is a content error reported with its place, never a crash or a silent default.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/GameObject.h"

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

// The one format of a content error: "FILE:LINE:COLUMN: field/path: why", leaving out the place
// when there is none (a missing file) and the field path when the fault is the file's own.
ContentError contentError(const std::string& filePath, std::optional<TextPosition> at, const std::string& fieldPath,
                          const std::string& why);

class ContentFiles;
class Resources;

// Where a field stands in a content file, for a fault found after the file was read: the file is
// read again and the path followed as far as it goes (an absent field points at what holds it).
// None when the file cannot be read or parsed any more.
std::optional<TextPosition> locateField(const Resources& resources, const std::string& filePath, bool isScene,
                                        const std::vector<std::string>& fieldPath);

// Whether a resource path stays inside the assets root: relative, '/'-separated, no backslash,
// no empty, "." or ".." segment.
bool isConfinedResourcePath(const std::string& path);

// A test of the loaded content as a whole, run before the scene is built: the game's own rules.
using ContentCheck = std::function<std::optional<ContentError>(const ContentFile& scene, Resources& resources)>;

class Resources {
public:
    // The content below `assetsRoot`, read through `files` (the folder on disk, or the page's archive).
    Resources(std::string assetsRoot, std::shared_ptr<const ContentFiles> files);
    ~Resources();

    // The template at a resource path ("Prefabs/UIs/TalkUI" reads assets/Prefabs/UIs/TalkUI.json),
    // parsed once and cached. None when there is no such file or the path leaves the assets root:
    // a missing template is a normal answer. Served by the current engine (defined with it).
    static GameObject* load(const std::string& path);

    GameObject* get(const std::string& path);
    // Reads and checks every template under Prefabs/ and the scene file; the first error wins.
    // From then on only what it read is served: no file is read for the first time mid-game.
    // Links are followed while they stay inside the assets root; one that leads out is an error.
    std::optional<ContentError> loadEverything();
    // The resource paths of the templates loadEverything read, sorted.
    std::vector<std::string> templatePaths() const;
    // The objects of the template at a resource path that has been read, or nullptr.
    const ContentFile* templateFile(const std::string& path) const;
    // The scene's objects, ready for the scene to adopt (empty until loadEverything succeeded).
    ContentFile takeScene();

    const std::string& root() const { return root_; }
    const ContentFiles& files() const { return *files_; }

    // What the content leaves to the game that plays as defined, but that its author should know
    // of, in the same format as a content error: found while reading and by the game's own rules.
    void warn(ContentError warning) { warnings_.push_back(std::move(warning)); }
    const std::vector<ContentError>& warnings() const { return warnings_; }
    static constexpr const char* kSceneFile = "Scene.json";

    // Loads a template file into the cache, for a file that names it; an error only for a file
    // that exists but is malformed.
    GameObject* loadTemplate(const std::string& path, std::optional<ContentError>& error);

private:
    std::string root_;
    std::shared_ptr<const ContentFiles> files_;
    bool sealed_ = false;
    std::map<std::string, ContentFile> templates_;
    std::map<std::string, bool> missing_;
    ContentFile scene_;
    std::vector<ContentError> warnings_;
};

// Reads one JSON content file. A scene file holds {"objects": [...]}; a template file is one object.
// `out` must stay where it is while fields load: templates it refers to may refer back to it.
std::optional<ContentError> readContentFile(Resources& resources, const std::string& filePath, bool isScene,
                                            ContentFile& out);

}  // namespace engine
