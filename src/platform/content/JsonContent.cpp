// Content read from JSON and checked as it is read: the reader of one file, and finding a field
// again for a fault found later.
#include "platform/content/Content.h"

#include <algorithm>

#include "platform/content/ContentFiles.h"
#include "platform/text/TextSplit.h"

namespace engine {

// --- finding a field again --------------------------------------------------------------------

namespace {

// The first match wins where names repeat. Items without a string name are passed over, and a
// missing list finds nothing.
const Json* namedObject(const Json* list, const std::string& name) {
    if (!list || !list->isArray()) return nullptr;
    for (const Json& item : list->items())
        if (const Json* itemName = item.find("name"); itemName && itemName->isString() && itemName->asString() == name)
            return &item;
    return nullptr;
}

// Follows a field path through a document as the loader names fields: object names down the
// children, then a key of the object ("layer", "components") and plain members and indices below.
const Json* followFieldPath(const Json& document, bool isScene, const std::vector<std::string>& path) {
    if (path.empty()) return &document;
    // A scene's path starts with one of its top-level objects. A template's document is itself the
    // object, so its name, path[0], is taken as matched and the walk starts at the second segment.
    const Json* at = isScene ? namedObject(document.find("objects"), path[0]) : &document;
    if (!at) return &document;
    bool amongObjects = true;
    for (size_t i = 1; i < path.size(); ++i) {
        const std::string& segment = path[i];
        const Json* next = nullptr;
        // A key of the object comes before a child of the same name. In "Box", "Lid", "layer" the
        // segment "Lid" is no key and is found among the children, then "layer" is a key. From
        // there on segments are plain members or indices, and amongObjects never turns true again.
        if (amongObjects && segment != "children" && segment != "name" && at->find(segment)) {
            next = at->find(segment);
            amongObjects = false;
        } else if (amongObjects) {
            next = namedObject(at->find("children"), segment);
        } else {
            next = at->memberOrItem(segment);
        }
        // A segment that cannot be found ends the walk at the deepest value reached, so the caller
        // still gets a position near the field.
        if (!next) break;
        at = next;
    }
    return at;
}

}  // namespace

// Reads and parses the file again, as the document is not kept after loading. There is no position
// when the file can no longer be read or parsed.
std::optional<TextPosition> locateField(const Resources& resources, const std::string& filePath, bool isScene,
                                        const std::vector<std::string>& fieldPath) {
    std::string why;
    std::optional<std::string> text = resources.files().read(filePath, why);
    if (!text) return std::nullopt;
    JsonError syntax;
    std::optional<Json> document = parseJson(*text, syntax);
    if (!document) return std::nullopt;
    return followFieldPath(*document, isScene, fieldPath)->position();
}

// --- reading one file --------------------------------------------------------------------------

class FileLoader : public LoadContext {
public:
    FileLoader(Resources& resources, std::string filePath, ContentFile& out)
        : resources_(resources), filePath_(std::move(filePath)), out_(out) {}

    // Works in two passes over one document: the objects are built and their components added,
    // then the components' fields are loaded. The pending fields point into `document`, so the
    // second pass has to finish before this method returns.
    std::optional<ContentError> read(bool isScene) {
        std::string why;
        std::optional<std::string> text = resources_.files().read(filePath_, why);
        if (!text) return contentError(filePath_, std::nullopt, "", why);
        JsonError syntax;
        std::optional<Json> document = parseJson(*text, syntax);
        if (!document) return contentError(filePath_, syntax.position, "", syntax.message);

        if (isScene ? !readScene(*document) : !buildObject(*document, nullptr)) return error();
        // Fields load once every object of the file exists, so references may point forward.
        for (const auto& pending : pendingFields_) {
            // Puts back the path as it was when the component was met, so that a fault in a field
            // is named from the object's root down.
            for (const auto& segment : pending.path) push(segment);
            bool ok = pending.component->type().loadFields(*pending.component, *pending.json, *this);
            for (size_t i = 0; i < pending.path.size(); ++i) pop();
            if (!ok) return error();
        }
        // Reached only when the whole file has loaded; a file that fails reports its error and no
        // warnings.
        for (const Warning& warning : warnings())
            resources_.warn(contentError(filePath_, warning.position, warning.fieldPath, warning.message));
        return std::nullopt;
    }

    // Looks in this file only: "Box/Lid" is the first root named "Box", then its first child named
    // "Lid". A segment without a match gives null. It can see the whole file because fields load
    // after the last object is built.
    GameObject* objectAtPath(const std::string& path) override {
        GameObject* current = nullptr;
        for (const std::string& name : splitSegments(path, '/')) {
            GameObject* next = nullptr;
            if (!current) {
                for (GameObject* root : out_.roots)
                    if (root->name() == name) {
                        next = root;
                        break;
                    }
            } else {
                for (int i = 0; i < current->transform().childCount() && !next; ++i)
                    if (current->transform().child(i)->name() == name) next = current->transform().child(i);
            }
            if (!next) return nullptr;
            current = next;
        }
        return current;
    }

    // An error inside the template fails this file too. The empty message only sets the failure,
    // as error() returns the nested text instead; an earlier failure is left as it stands. A null
    // without an error is passed on to the caller and sets no failure here.
    GameObject* templateAt(const std::string& path) override {
        std::optional<ContentError> nested;
        GameObject* found = resources_.loadTemplate(path, nested);
        if (nested && !failed()) {
            nestedError_ = nested->text;
            Json none;
            fail(none, "");
        }
        return found;
    }

private:
    // What the second pass needs for one component. The path is a copy, because the current one
    // changes as reading goes on; the other two point to the component in its object and to its
    // JSON in the document.
    struct PendingFields {
        Component* component;
        const Json* json;
        std::vector<std::string> path;
    };

    ContentError error() const {
        // The nested text already names the template and the place in it, so it goes out
        // unchanged.
        if (!nestedError_.empty()) return {nestedError_};
        return contentError(filePath_, errorPosition(), errorFieldPath(), errorMessage());
    }

    bool readScene(const Json& document) {
        if (!document.isObject()) return fail(document, "expected an object with \"objects\"");
        // Unknown keys are refused before "objects" is looked for, so a misspelt key is reported
        // where it stands rather than as a missing array.
        for (const auto& [key, value] : document.members())
            if (key != "objects") return fail(value, "unknown key \"" + key + "\"");
        const Json* objects = document.find("objects");
        // The fault is placed at the wrong value when there is one, otherwise at the document.
        if (!objects || !objects->isArray()) return fail(objects ? *objects : document, "expected an \"objects\" array");
        for (const Json& object : objects->items())
            if (!buildObject(object, nullptr)) return false;
        return true;
    }

    // Local placement: "position", "rotation" (euler degrees) and "scale", each three numbers.
    bool readTransform(GameObject& object, const Json& json) {
        // Shared by the three reads below: each fills it anew, and it is applied only after all
        // three numbers have loaded. An absent key counts as success and leaves that part as the
        // new object has it.
        glm::vec3 v;
        auto read = [&](const char* key, auto apply) {
            const Json* value = json.find(key);
            if (!value) return true;
            if (!member(key, [&] { return loadFloats(&v[0], 3, *value, *this); })) return false;
            apply(object.transform(), v);
            return true;
        };
        return read("position", [](Transform& t, glm::vec3 p) { t.setLocalPosition(p); }) &&
               read("rotation", [](Transform& t, glm::vec3 r) { t.setLocalEulerAngles(r); }) &&
               read("scale", [](Transform& t, glm::vec3 s) { t.setLocalScale(s); });
    }

    bool readComponents(GameObject& object, const Json& json) {
        if (!json.isObject()) return fail(json, "expected an object of components by type name");
        for (const auto& [typeName, fields] : json.members()) {
            push(typeName);
            const ComponentType* type = ComponentRegistry::find(typeName);
            if (!type) return fail(fields, "unknown component");
            Component& component = object.addComponent(*type);
            // The type name has to be on the path by now, since pathSegments() is what the second
            // pass puts back.
            pendingFields_.push_back({&component, &fields, pathSegments()});
            pop();
        }
        return true;
    }

    // Keeps `key` on the field path while `read` runs.
    template <class F>
    bool member(const char* key, F&& read) {
        push(key);
        bool ok = read();
        pop();
        return ok;
    }

    // Adds the object to `out` before reading its children, so a parent comes ahead of everything
    // below it. The cooked form depends on this, as it names a parent by the index of an object
    // already made.
    bool buildObject(const Json& json, GameObject* parent) {
        if (!json.isObject()) return fail(json, "expected an object");
        const Json* name = json.find("name");
        if (!name || !name->isString()) return fail(name ? *name : json, "an object needs a \"name\" string");
        auto owned = std::make_unique<GameObject>(name->asString());
        GameObject& object = *owned;
        out_.objects.push_back(std::move(owned));
        if (parent) {
            object.transform().setParent(parent, false);
        } else {
            out_.roots.push_back(&object);
        }
        // Messages name a field by the path of object names down to it.
        push(object.name());
        bool ok = readObjectBody(object, json);
        // The name stays on the path after a failure. That does no harm, because each caller
        // passes the false up and read() ends there.
        if (ok) pop();
        return ok;
    }

    bool readObjectBody(GameObject& object, const Json& json) {
        // A key read below must be in this list as well, or the check that follows refuses it.
        static const char* kKeys[] = {"name", "layer", "active", "position", "rotation", "scale", "components", "children"};
        for (const auto& entry : json.members())
            if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return entry.first == k; }))
                return member(entry.first.c_str(), [&] { return fail(entry.second, "unknown key"); });
        if (const Json* layer = json.find("layer")) {
            int value = 0;
            // The range is tested only once the number has loaded, so a value of the wrong type
            // gives just the codec's error. 31 passes, 32 does not.
            if (!member("layer", [&] {
                    return Codec<int>::load(value, *layer, *this) &&
                           ((value >= 0 && value < 32) || fail(*layer, "a layer is 0 to 31"));
                }))
                return false;
            object.setLayer(value);
        }
        if (const Json* active = json.find("active")) {
            bool value = true;
            if (!member("active", [&] { return Codec<bool>::load(value, *active, *this); })) return false;
            object.setActive(value);
        }
        if (!readTransform(object, json)) return false;
        if (const Json* components = json.find("components"))
            if (!member("components", [&] { return readComponents(object, *components); })) return false;
        // "children" is not put on the path for the objects in it: a child's name follows its
        // parent's directly, as followFieldPath expects.
        if (const Json* children = json.find("children")) {
            if (!children->isArray()) return member("children", [&] { return fail(*children, "expected an array"); });
            for (const Json& child : children->items())
                if (!buildObject(child, &object)) return false;
        }
        return true;
    }

    Resources& resources_;
    std::string filePath_;
    ContentFile& out_;
    // In the order the components were met, which is also the order their fields load in.
    std::vector<PendingFields> pendingFields_;
    std::string nestedError_;
};

std::optional<ContentError> readContentFile(Resources& resources, const std::string& filePath, bool isScene,
                                            ContentFile& out) {
    return FileLoader(resources, filePath, out).read(isScene);
}

}  // namespace engine
