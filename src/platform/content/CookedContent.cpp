/*
 * Turns a packed archive back into the objects it was cooked from, without parsing JSON. Unpacking
 * checks the header, resolves the component type names and splits the archive into files, whose
 * bytes are kept as they are. A file is decoded when build() asks for it: a FileReader makes its
 * objects, then fills in their components' fields, loading the templates these name through
 * Resources. The reads must follow the order of the writes in FileCooker value for value, as
 * nothing in the bytes says which value comes next.
 */
#include "platform/content/CookedContent.h"

#include <algorithm>

#include "platform/objects/GameObject.h"

namespace engine {

namespace {

// The size is compared first, since the subtraction would wrap round for a text shorter than the
// ending.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A reader that knows no other file: the archive's own header.
class ArchiveReader : public CookedReader {
public:
    using CookedReader::CookedReader;
    GameObject* object() override {
        fail("a reference outside a file");
        return nullptr;
    }
};

// Builds one cooked file's objects in the order the JSON reader made them, then their fields.
class FileReader : public CookedReader {
public:
    FileReader(Resources& resources, const std::vector<const ComponentType*>& types, const std::string& file,
               std::string_view bytes, ContentFile& out)
        : CookedReader(bytes), resources_(resources), types_(types), file_(file), out_(out) {}

    // Each step runs only while nothing has failed, so the first fault is the one reported. On an
    // error `out` may be left with part of the objects.
    std::optional<ContentError> read(bool isScene) {
        const size_t count = items();
        for (size_t i = 0; i < count && !failed(); ++i) readObject();
        if (!failed() && out_.objects.empty()) fail("a file with no object");
        if (!failed() && !isScene && out_.roots.size() != 1) fail("a template is one object");
        // Fields are read once every object of the file is there, so references may point forward.
        for (size_t i = 0; i < components_.size() && !failed(); ++i) components_[i]->type().readFields(*components_[i], *this);
        if (!failed() && !atEnd()) fail("bytes after the last field");
        // Checked before the general failure, which is set too: the nested text already names the
        // template at fault, and wrapping it would blame this file.
        if (!nestedError_.empty()) return ContentError{nestedError_};
        if (failed()) return contentError(file_, std::nullopt, "", "damaged cooked content, " + error());
        return std::nullopt;
    }

    // Undoes FileCooker::object(): tag 5 is object 3 of this file. Tags 0 and 1 have returned by
    // the time 2 is subtracted, so the subtraction cannot wrap.
    GameObject* object() override {
        const uint64_t tag = count();
        if (failed() || tag == cooked::kNoObject) return nullptr;
        if (tag == cooked::kTemplateRoot) return templateAt(text());
        if (tag - cooked::kFirstObject >= out_.objects.size()) {
            fail("no object " + std::to_string(tag - cooked::kFirstObject) + " in the file");
            return nullptr;
        }
        return out_.objects[size_t(tag - cooked::kFirstObject)].get();
    }

private:
    GameObject* templateAt(const std::string& path) {
        // The path is read just before the call; if that read failed, there is no usable path to
        // load.
        if (failed()) return nullptr;
        std::optional<ContentError> nested;
        GameObject* found = resources_.loadTemplate(path, nested);
        if (nested) {
            nestedError_ = nested->text;
            fail(nestedError_);
        } else if (!found) {
            fail("no template at \"" + path + "\"");
        }
        return failed() ? nullptr : found;
    }

    void readObject() {
        auto owned = std::make_unique<GameObject>(text());
        GameObject& object = *owned;
        const uint64_t parent = count();
        // Compared before the new object is added, so an object can be neither its own parent nor
        // under a later one. With three objects made, 0 to 3 pass and 4, the object itself, is
        // refused.
        if (parent > out_.objects.size()) {
            fail("\"" + object.name() + "\" is under an object not yet made");
            return;
        }
        // Moving the pointer leaves the object where it is, so `object` stays valid.
        out_.objects.push_back(std::move(owned));
        if (parent) object.transform().setParent(out_.objects[size_t(parent - 1)].get(), false);
        else out_.roots.push_back(&object);
        const uint8_t layer = byte();
        const uint8_t active = byte();
        const uint8_t placed = byte();
        // The three placement flags together make 7, so a larger byte has a bit that stands for
        // nothing here.
        if (layer >= 32 || active > 1 || placed > (cooked::kPlacedAt | cooked::kTurned | cooked::kScaled)) {
            fail("\"" + object.name() + "\" has no such layer, activity or placement");
            return;
        }
        object.setLayer(layer);
        object.setActive(active == 1);
        // These must equal the values FileCooker compares with, as a part left out of the file
        // takes its value from here.
        glm::vec3 position{0.0f}, scale{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        if (placed & cooked::kPlacedAt)
            for (int i = 0; i < 3; ++i) position[i] = numberFloat();
        if (placed & cooked::kTurned)
            for (int i = 0; i < 4; ++i) rotation[i] = numberFloat();
        if (placed & cooked::kScaled)
            for (int i = 0; i < 3; ++i) scale[i] = numberFloat();
        object.transform().restoreLocalPlacement(position, rotation, scale);
        const size_t components = items();
        for (size_t i = 0; i < components && !failed(); ++i) {
            const uint64_t type = count();
            if (type >= types_.size()) {
                fail("\"" + object.name() + "\" has a component of no type the archive names");
                return;
            }
            // Collected across all objects in the order made, which is the order the cooker wrote
            // the fields in.
            components_.push_back(&object.addComponent(*types_[size_t(type)]));
        }
    }

    Resources& resources_;
    const std::vector<const ComponentType*>& types_;
    const std::string& file_;
    ContentFile& out_;
    // Not owned: the components belong to their objects in out_.
    std::vector<Component*> components_;
    std::string nestedError_;  // a template this file names is damaged: its own error, as it is
};

}  // namespace

std::shared_ptr<const CookedArchive> CookedArchive::unpack(std::string root, std::string_view packed, std::string& why) {
    if (packed.substr(0, cooked::kMagic.size()) != cooked::kMagic) {
        why = "it is not cooked content";
        return nullptr;
    }
    ArchiveReader in(packed.substr(cooked::kMagic.size()));
    // A count that could not be read is no sign of another build. It passes here, the loops below
    // do not run, and the reader's own error is reported at the end.
    if (in.count() != ComponentRegistry::fieldsFingerprint() && !in.failed()) {
        why = "it was cooked by another build of the game";
        return nullptr;
    }
    // The constructor is private, which std::make_shared could not call.
    std::shared_ptr<CookedArchive> archive(new CookedArchive(std::move(root)));
    const size_t typeCount = in.items();
    for (size_t i = 0; i < typeCount && !in.failed(); ++i) {
        const std::string name = in.text();
        const ComponentType* type = ComponentRegistry::find(name);
        if (!type && !in.failed()) in.fail("no component type is named \"" + name + "\"");
        // A null may be added here, but only after a failure, and then the archive is dropped
        // below.
        archive->types_.push_back(type);
    }
    const size_t fileCount = in.items();
    for (size_t i = 0; i < fileCount && !in.failed(); ++i) {
        std::string path = in.text();
        std::string bytes = in.text();
        if (in.failed()) break;
        // Paths must strictly rise, so a path that comes twice is refused as well. find() relies
        // on this order.
        if (!isConfinedResourcePath(path)) in.fail("a file's path is no plain path below the assets folder");
        else if (!archive->files_.empty() && archive->files_.back().first >= path) in.fail("the files are out of order");
        else archive->files_.emplace_back(std::move(path), std::move(bytes));
    }
    if (!in.failed() && !in.atEnd()) in.fail("bytes after the last file");
    if (in.failed()) {
        why = in.error();
        return nullptr;
    }
    return archive;
}

std::optional<ContentError> CookedArchive::findTemplateFiles(std::vector<std::string>& paths) const {
    for (const auto& [path, bytes] : files_) {
        // Without a slash rfind gives npos, and adding 1 makes that 0, the start of the path.
        // "Prefabs/UIs/TalkUI.json" has its name at 12, 11 characters long, and is listed as
        // "Prefabs/UIs/TalkUI".
        const size_t nameStart = path.rfind('/') + 1;
        // "Box.json", not the bare ".json" of a hidden file
        if (path.rfind("Prefabs/", 0) == 0 && endsWith(path, ".json") && path.size() - nameStart > 5)
            paths.push_back(path.substr(0, path.size() - 5));
    }
    return std::nullopt;
}

const std::string* CookedArchive::find(const std::string& file) const {
    // With the root "assets", "assets/Scene.json" is looked up as "Scene.json", while
    // "assets2/Scene.json" fails on the character after the root. The size check keeps that
    // character within the text.
    if (file.size() <= root_.size() || file.compare(0, root_.size(), root_) != 0 || file[root_.size()] != '/')
        return nullptr;
    const std::string_view path = std::string_view(file).substr(root_.size() + 1);
    auto it = std::lower_bound(files_.begin(), files_.end(), path, [](const auto& entry, std::string_view p) { return entry.first < p; });
    return it != files_.end() && it->first == path ? &it->second : nullptr;
}

// Gives a copy of the cooked bytes, not JSON text.
std::optional<std::string> CookedArchive::read(const std::string& file, std::string& why) const {
    if (const std::string* bytes = find(file)) return *bytes;
    why = "not in the content the page fetched";
    return std::nullopt;
}

std::optional<ContentError> CookedArchive::build(Resources& resources, const std::string& file, bool isScene,
                                                 ContentFile& out) const {
    // The reader works on the archive's own bytes without copying them. `out` should come in
    // empty, since parents and references are counted from its first object.
    const std::string* bytes = find(file);
    if (!bytes) return contentError(file, std::nullopt, "", "not in the content the page fetched");
    return FileReader(resources, types_, file, *bytes, out).read(isScene);
}

}  // namespace engine
