// Where the content loader finds its files, and the form they are in: the assets folder on disk,
// in JSON (the desktop, the headless runner, the tools), or on the page the cooked archive it
// fetched (a browser has no files of its own). Files are named as the loader names them, the
// assets root in front ("assets/Scene.json").
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/Content.h"

namespace engine {

class ContentFiles {
public:
    virtual ~ContentFiles() = default;

    // The template files below ROOT/Prefabs as resource paths ("Prefabs/UIs/TalkUI", no ".json"),
    // in any order; an error when a folder cannot be walked or leads outside the assets.
    virtual std::optional<ContentError> findTemplateFiles(std::vector<std::string>& paths) const = 0;
    // Whether anything is at `file`.
    virtual bool exists(const std::string& file) const = 0;
    // Why `file` may not be read although it is there (a link that leads out of the assets
    // folder, or nowhere), or none.
    virtual std::optional<std::string> linkProblem(const std::string& file) const = 0;
    // The file's bytes, or none with `why` set ("cannot read: No such file or directory").
    virtual std::optional<std::string> read(const std::string& file, std::string& why) const = 0;
    // Builds the objects of `file` (the scene, or a template) into `out`, as its form is read;
    // the templates it names come from `resources`.
    virtual std::optional<ContentError> build(Resources& resources, const std::string& file, bool isScene,
                                              ContentFile& out) const = 0;
};

// The files of the assets folder at `root`, read as they are on disk when they are asked for.
std::shared_ptr<const ContentFiles> diskContentFiles(std::string root);

}  // namespace engine
