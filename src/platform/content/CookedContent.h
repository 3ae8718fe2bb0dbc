// Cooked content: every file the game reads (each template under Prefabs/ and the scene), read
// from JSON and held to every check, then written as the objects the loader built from it. The
// page reads this form alone, without the JSON reader or the checks, which its download then
// leaves out; the desktop and the headless runner read the JSON.
//
// The archive: "PKCC", then the fingerprint of the component types' fields that wrote it
// (a count), the names of the component types its files use, and the files, each its path below
// the assets folder ("Prefabs/UIs/TalkUI.json") and its bytes, as CookedWriter writes texts.
//
// A file: its objects in the order the loader made them (depth first, in file order), each
// with its name, its parent (0 for none, else 1 + its index, an object before it), its layer,
// whether it is active, which of its local position, rotation and scale differ from a new
// object's (cooked::Placement) and those, and its components' types (an index into the archive's
// names); then every component's fields, object by object, as the
// component types declare them. A reference is 0 for none, 1 and a resource path for a
// template, or 2 + the index of an object of the same file; one to a component goes on with the
// component's place among its object's.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentFiles.h"

namespace engine {

struct ComponentType;

namespace cooked {
inline constexpr std::string_view kMagic = "PKCC";
// How a reference begins.
enum ReferenceTag : uint64_t { kNoObject = 0, kTemplateRoot = 1, kFirstObject = 2 };
// Which parts of an object's local placement differ from a new object's, and follow.
enum Placement : uint8_t { kPlacedAt = 1, kTurned = 2, kScaled = 4 };
}  // namespace cooked

class CookedArchive : public ContentFiles {
public:
    // The files cooked in `packed`, named below `root` as the loader names them; none, with
    // `why` set ("cooked by another build of the game"), when it is malformed or not this
    // build's. The files themselves are read as the loader asks for them.
    static std::shared_ptr<const CookedArchive> unpack(std::string root, std::string_view packed, std::string& why);

    std::optional<ContentError> findTemplateFiles(std::vector<std::string>& paths) const override;
    bool exists(const std::string& file) const override { return find(file) != nullptr; }
    std::optional<std::string> linkProblem(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> read(const std::string& file, std::string& why) const override;
    std::optional<ContentError> build(Resources& resources, const std::string& file, bool isScene,
                                      ContentFile& out) const override;

private:
    explicit CookedArchive(std::string root) : root_(std::move(root)) {}
    const std::string* find(const std::string& file) const;

    std::string root_;
    std::vector<const ComponentType*> types_;
    std::vector<std::pair<std::string, std::string>> files_;  // by path below the root, sorted
};

// The cooked archive of the content below `root`, read from `files` and held to the loader's
// checks (the game's own rules are the caller's); none, with `error` set as the loader reports
// it, when the content fails them. The component types must be registered.
std::optional<std::string> cookContent(const std::string& root, std::shared_ptr<const ContentFiles> files,
                                       std::optional<ContentError>& error);

}  // namespace engine
