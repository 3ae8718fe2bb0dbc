#include "platform/content/Content.h"

#include <algorithm>
#include <charconv>

#include "platform/content/ContentFiles.h"
#include "platform/log/Log.h"
#include "platform/text/TextSplit.h"

namespace engine {

namespace {

// The member of that name, or the item at that index ("3"), or nullptr.
const Json* memberOrItem(const Json& value, const std::string& segment) {
    if (value.isObject()) return value.find(segment);
    if (!value.isArray()) return nullptr;
    size_t index = 0;
    auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
    bool whole = ec == std::errc() && end == segment.data() + segment.size();
    return whole && index < value.items().size() ? &value.items()[index] : nullptr;
}

}  // namespace

// --- load context ------------------------------------------------------------------------------

bool LoadContext::fail(const Json& at, const std::string& message) {
    if (!failed_) {
        failed_ = true;
        position_ = at.position();
        message_ = message;
        errorPath_ = fieldPath();
    }
    return false;
}

bool LoadContext::failAtField(const Json& fields, const char* key, const std::string& message) {
    if (!fields.find(key)) return fail(fields, message);
    return failAtPath(fields, {key}, message);
}

std::string LoadContext::fieldPath() const { return joinFieldPath(path_); }

void LoadContext::warn(const Json& at, const std::vector<std::string>& path, const std::string& message) {
    std::vector<std::string> segments = path_;
    segments.insert(segments.end(), path.begin(), path.end());
    warnings_.push_back({at.position(), joinFieldPath(segments), message});
}

bool LoadContext::failAtPath(const Json& fields, const std::vector<std::string>& path, const std::string& message) {
    const Json* at = &fields;
    for (const auto& segment : path) {
        const Json* next = memberOrItem(*at, segment);
        if (!next) break;
        at = next;
    }
    for (const auto& segment : path) push(segment);
    fail(*at, message);
    for (size_t i = 0; i < path.size(); ++i) pop();
    return false;
}

// --- the one error format ----------------------------------------------------------------------

ContentError contentError(const std::string& filePath, std::optional<TextPosition> at, const std::string& fieldPath,
                          const std::string& why) {
    std::string text = filePath;
    if (at) {
        text += ':';
        text += std::to_string(at->line);
        text += ':';
        text += std::to_string(at->column);
    }
    text += ": ";
    if (!fieldPath.empty()) {
        text += fieldPath;
        text += ": ";
    }
    text += why;
    return {text};
}

std::string joinFieldPath(const std::vector<std::string>& segments) {
    std::string joined;
    for (const auto& segment : segments) {
        if (!joined.empty()) joined += '/';
        joined += segment;
    }
    return joined;
}

bool LoadContext::resolveObject(const Json& value, GameObject*& out) {
    out = nullptr;
    if (value.isNull()) return true;
    if (!value.isObject()) return fail(value, "expected a reference ({\"ref\": ...} or {\"template\": ...})");
    for (const auto& [key, member] : value.members())
        if (key != "ref" && key != "template" && key != "component")
            return fail(member, "unknown key \"" + key + "\" in a reference");
    const Json* ref = value.find("ref");
    const Json* tmpl = value.find("template");
    if (bool(ref) == bool(tmpl)) return fail(value, "a reference names either \"ref\" or \"template\"");
    const Json& target = ref ? *ref : *tmpl;
    if (!target.isString()) return fail(target, "expected a path");
    out = ref ? objectAtPath(target.asString()) : templateAt(target.asString());
    if (failed_) return false;  // the template itself was malformed
    if (!out) return fail(target, std::string(ref ? "no object at \"" : "no template at \"") + target.asString() + "\"");
    // A component named is a promise about the object, whatever the field keeps of it.
    if (const Json* component = value.find("component")) {
        if (!component->isString()) return fail(*component, "expected a component name");
        const std::string& typeName = component->asString();
        if (!ComponentRegistry::find(typeName)) return fail(*component, "no component type is named \"" + typeName + "\"");
        if (!findComponentByName(*out, typeName))
            return fail(*component, "\"" + target.asString() + "\" carries no " + typeName + " component");
    }
    return true;
}

bool loadFloats(float* out, int count, const Json& json, LoadContext& ctx) {
    if (!json.isArray() || int(json.items().size()) != count)
        return ctx.fail(json, "expected an array of " + std::to_string(count) + " numbers");
    for (int i = 0; i < count; ++i) {
        const Json& item = json.items()[size_t(i)];
        if (!Codec<float>::load(out[i], item, ctx)) return false;
    }
    return true;
}

// --- paths -------------------------------------------------------------------------------------

bool isConfinedResourcePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    const std::vector<std::string> segments = splitSegments(path, '/');
    for (const std::string& segment : segments)
        if (segment.empty() || segment == "." || segment == "..") return false;
    return !segments.empty() && path.back() != '/';
}

// --- finding a field again --------------------------------------------------------------------

namespace {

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
    const Json* at = isScene ? namedObject(document.find("objects"), path[0]) : &document;
    if (!at) return &document;
    bool amongObjects = true;
    for (size_t i = 1; i < path.size(); ++i) {
        const std::string& segment = path[i];
        const Json* next = nullptr;
        if (amongObjects && segment != "children" && segment != "name" && at->find(segment)) {
            next = at->find(segment);
            amongObjects = false;
        } else if (amongObjects) {
            next = namedObject(at->find("children"), segment);
        } else {
            next = memberOrItem(*at, segment);
        }
        if (!next) break;
        at = next;
    }
    return at;
}

}  // namespace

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
            for (const auto& segment : pending.path) push(segment);
            bool ok = pending.component->type().loadFields(*pending.component, *pending.json, *this);
            for (size_t i = 0; i < pending.path.size(); ++i) pop();
            if (!ok) return error();
        }
        for (const Warning& warning : warnings())
            resources_.warn(contentError(filePath_, warning.position, warning.fieldPath, warning.message));
        return std::nullopt;
    }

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
    struct PendingFields {
        Component* component;
        const Json* json;
        std::vector<std::string> path;
    };

    ContentError error() const {
        if (!nestedError_.empty()) return {nestedError_};
        return contentError(filePath_, errorPosition(), errorFieldPath(), errorMessage());
    }

    bool readScene(const Json& document) {
        if (!document.isObject()) return fail(document, "expected an object with \"objects\"");
        for (const auto& [key, value] : document.members())
            if (key != "objects") return fail(value, "unknown key \"" + key + "\"");
        const Json* objects = document.find("objects");
        if (!objects || !objects->isArray()) return fail(objects ? *objects : document, "expected an \"objects\" array");
        for (const Json& object : objects->items())
            if (!buildObject(object, nullptr)) return false;
        return true;
    }

    // Local placement: "position", "rotation" (euler degrees) and "scale", each three numbers.
    bool readTransform(GameObject& object, const Json& json) {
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
        if (ok) pop();
        return ok;
    }

    bool readObjectBody(GameObject& object, const Json& json) {
        static const char* kKeys[] = {"name", "layer", "active", "position", "rotation", "scale", "components", "children"};
        for (const auto& entry : json.members())
            if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return entry.first == k; }))
                return member(entry.first.c_str(), [&] { return fail(entry.second, "unknown key"); });
        if (const Json* layer = json.find("layer")) {
            int value = 0;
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
    std::vector<PendingFields> pendingFields_;
    std::string nestedError_;
};

std::optional<ContentError> readContentFile(Resources& resources, const std::string& filePath, bool isScene,
                                            ContentFile& out) {
    return FileLoader(resources, filePath, out).read(isScene);
}

// --- the resource cache ------------------------------------------------------------------------

Resources::Resources(std::string assetsRoot, std::shared_ptr<const ContentFiles> files)
    : root_(std::move(assetsRoot)), files_(std::move(files)) {}

Resources::~Resources() = default;

GameObject* Resources::get(const std::string& path) {
    std::optional<ContentError> error;
    GameObject* found = loadTemplate(path, error);
    if (error) Log::line("content error: " + error->text);
    return found;
}

GameObject* Resources::loadTemplate(const std::string& path, std::optional<ContentError>& error) {
    if (!isConfinedResourcePath(path)) return nullptr;
    if (auto it = templates_.find(path); it != templates_.end())
        return it->second.roots.empty() ? nullptr : it->second.roots.front();
    if (sealed_ || missing_.count(path)) return nullptr;
    std::string file = root_ + "/" + path + ".json";
    if (!files_->exists(file)) {
        missing_[path] = true;
        return nullptr;
    }
    if (std::optional<std::string> why = files_->linkProblem(file)) {
        error = contentError(file, std::nullopt, "", *why);
        return nullptr;
    }
    ContentFile& entry = templates_[path];
    error = readContentFile(*this, file, false, entry);
    if (error) {
        templates_.erase(path);
        return nullptr;
    }
    return entry.roots.front();
}

std::optional<ContentError> Resources::loadEverything() {
    std::vector<std::string> paths;
    if (auto error = files_->findTemplateFiles(paths)) return error;
    std::sort(paths.begin(), paths.end());  // the same order, so the same first error, everywhere
    for (const auto& path : paths) {
        std::optional<ContentError> error;
        if (!isConfinedResourcePath(path))
            return contentError(root_ + "/" + path + ".json", std::nullopt, "", "a template file needs a plain name");
        loadTemplate(path, error);
        if (error) return error;
    }
    sealed_ = true;
    std::string scene = root_ + "/" + kSceneFile;
    if (std::optional<std::string> why = files_->linkProblem(scene)) return contentError(scene, std::nullopt, "", *why);
    return readContentFile(*this, scene, true, scene_);
}

std::vector<std::string> Resources::templatePaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, file] : templates_) paths.push_back(path);
    return paths;
}

ContentFile Resources::takeScene() { return std::move(scene_); }

}  // namespace engine
