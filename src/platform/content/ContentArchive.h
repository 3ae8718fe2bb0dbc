// The content packed into one file for the page, which fetches it beside the game and hands it
// over whole: a browser has no folder to walk. Each file is its path below the assets folder, a
// line with its size in bytes, then the bytes:
//
//     Prefabs/UIs/TalkUI.json\n1880\n{"name":...}Scene.json\n...
//
// The JSON goes in without the whitespace between its tokens, which a phone would only download:
// a content error found on the page then points into one long line.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/ContentFiles.h"

namespace engine {

class ContentArchive : public ContentFiles {
public:
    // The files packed in `packed`, named below `root` as the loader names them; none, with `why`
    // set ("Scene.json: cut short, 200 of 145000 bytes there"), when it is malformed.
    static std::shared_ptr<const ContentArchive> unpack(std::string root, std::string_view packed, std::string& why);

    std::optional<ContentError> findTemplateFiles(std::vector<std::string>& paths) const override;
    bool exists(const std::string& file) const override;
    std::optional<std::string> linkProblem(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> read(const std::string& file, std::string& why) const override;

private:
    explicit ContentArchive(std::string root) : root_(std::move(root)) {}
    const std::string* find(const std::string& file) const;

    std::string root_;
    std::map<std::string, std::string> files_;  // by path below the root
};

// The archive of these files (path below the assets folder, bytes), each JSON file without its
// whitespace.
std::string packContentArchive(const std::vector<std::pair<std::string, std::string>>& files);

// The archive of what the game reads below `root` (every template under Prefabs/ and the scene,
// nothing else), or none with `error` set as the loader would report it.
std::optional<std::string> packContent(const std::string& root, const ContentFiles& files,
                                       std::optional<ContentError>& error);

// `json` without the whitespace between its tokens; strings are kept byte for byte, and text that
// is no JSON keeps its faults for the reader to report.
std::string withoutJsonWhitespace(std::string_view json);

}  // namespace engine
