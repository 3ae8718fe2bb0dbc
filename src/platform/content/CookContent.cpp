// Cooking: the content read from JSON and checked, then written as the objects it built.
#include <algorithm>
#include <map>

#include "platform/content/CookedContent.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/SameBits.h"

namespace engine {

namespace {

// The component types the files use, each once, in the order first met.
class TypeTable {
public:
    // Offers the current table size as the index. When the type is already known, emplace adds
    // nothing and the index it got the first time comes back: the first type met gets 0, the next
    // new one 1.
    uint64_t indexOf(const ComponentType& type) {
        auto [it, added] = index_.emplace(&type, types_.size());
        if (added) types_.push_back(&type);
        return it->second;
    }
    const std::vector<const ComponentType*>& types() const { return types_; }

private:
    // Keyed by address, so its own order means nothing; the order the names are written in is that
    // of types_.
    std::map<const ComponentType*, uint64_t> index_;
    std::vector<const ComponentType*> types_;
};

// The archive's own bytes, around the files: no references.
class PlainWriter : public CookedWriter {
    void object(const GameObject*) override { fail("a reference outside a file"); }
};

// Writes one file in two passes, objects then fields, and turns each pointer to an object into a
// tag the reader can resolve. It only refers to the file, the template roots and the type table,
// which must outlive it.
class FileCooker : public CookedWriter {
public:
    FileCooker(const ContentFile& file, const std::map<const GameObject*, std::string>& templateRoots, TypeTable& types)
        : file_(file), templateRoots_(templateRoots), types_(types) {
        // All objects are indexed before anything is written, so a field may refer to one further
        // down the file.
        for (size_t i = 0; i < file.objects.size(); ++i) indexInFile_[file.objects[i].get()] = i;
    }

    void object(const GameObject* object) override {
        if (!object) return count(cooked::kNoObject);
        // The own file is searched first. A template's root is in both maps, and written as a path
        // it would have the template load itself while it is being read. Object 3 of the file is
        // written as 5.
        if (auto it = indexInFile_.find(object); it != indexInFile_.end()) return count(cooked::kFirstObject + it->second);
        if (auto it = templateRoots_.find(object); it != templateRoots_.end()) {
            count(cooked::kTemplateRoot);
            return text(it->second);
        }
        fail("a reference to \"" + object->name() + "\", which is neither in its file nor a template");
        count(cooked::kNoObject);
    }

    void cook() {
        count(file_.objects.size());
        for (const auto& object : file_.objects) cookObject(*object);
        for (const auto& object : file_.objects)
            for (const auto& component : object->components()) component->type().cookFields(*component, *this);
    }

private:
    void cookObject(const GameObject& object) {
        text(object.name());
        const GameObject* parent = object.transform().parent();
        // One past the parent's index, so that 0 is free to mean none: a child of object 0 gets 1.
        // at() throws when the parent is not in the file.
        count(parent ? indexInFile_.at(parent) + 1 : 0);
        byte(uint8_t(object.layer()));
        byte(object.activeSelf() ? 1 : 0);
        const Transform& t = object.transform();
        // Most objects keep some of the placement a new one has: only the rest is written.
        const bool placedAt = !sameBits(t.localPosition(), glm::vec3(0.0f));
        const bool turned = !sameBits(t.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        const bool scaled = !sameBits(t.localScale(), glm::vec3(1.0f));
        // An object that was moved and scaled but not turned gets 1 | 4 = 5, followed by three
        // position and three scale numbers.
        byte(uint8_t((placedAt ? cooked::kPlacedAt : 0) | (turned ? cooked::kTurned : 0) | (scaled ? cooked::kScaled : 0)));
        if (placedAt)
            for (int i = 0; i < 3; ++i) number(t.localPosition()[i]);
        if (turned)
            for (int i = 0; i < 4; ++i) number(t.localRotation()[i]);
        if (scaled)
            for (int i = 0; i < 3; ++i) number(t.localScale()[i]);
        count(object.components().size());
        for (const auto& component : object.components()) count(types_.indexOf(component->type()));
    }

    const ContentFile& file_;
    const std::map<const GameObject*, std::string>& templateRoots_;
    TypeTable& types_;
    std::map<const GameObject*, size_t> indexInFile_;
};

}  // namespace

std::optional<std::string> cookContent(const std::string& root, std::shared_ptr<const ContentFiles> files,
                                       std::optional<ContentError>& error) {
    Resources resources(root, std::move(files));
    if ((error = resources.loadEverything())) return std::nullopt;
    const ContentFile scene = resources.takeScene();  // gone before the templates it may refer to

    std::map<const GameObject*, std::string> templateRoots;
    std::vector<std::pair<std::string, const ContentFile*>> contentFiles;
    for (const std::string& path : resources.templatePaths()) {
        const ContentFile* file = resources.templateFile(path);
        templateRoots[file->roots.front()] = path;
        contentFiles.emplace_back(path + ".json", file);
    }
    contentFiles.emplace_back(Resources::kSceneFile, &scene);
    // Sorted by path, because unpack() refuses files out of order and the lookup is a binary
    // search.
    std::sort(contentFiles.begin(), contentFiles.end());

    // One table for all the files, so an index means the same type in each of them.
    TypeTable types;
    PlainWriter archiveFiles;
    archiveFiles.count(contentFiles.size());
    for (const auto& [path, file] : contentFiles) {
        FileCooker cooker(*file, templateRoots, types);
        cooker.cook();
        if (!cooker.error().empty()) {
            error = contentError(root + "/" + path, std::nullopt, "", cooker.error());
            return std::nullopt;
        }
        archiveFiles.text(path);
        archiveFiles.text(cooker.bytes());
    }

    // Made last although it goes in front: the type table is complete only once the last file is
    // cooked.
    PlainWriter header;
    header.count(ComponentRegistry::fieldsFingerprint());
    header.count(types.types().size());
    for (const ComponentType* type : types.types()) header.text(type->name);
    return std::string(cooked::kMagic) + header.bytes() + archiveFiles.bytes();
}

}  // namespace engine
