#include "platform/content/ContentArchive.h"

#include <algorithm>
#include <charconv>

#include "platform/text/Quote.h"

namespace engine {

namespace {

// A path as a message shows it: as it is when it is plain printable ASCII, else quoted and escaped,
// since a damaged archive's bytes would run off the page or reach the terminal raw.
std::string shown(const std::string& path) {
    const bool plain = std::all_of(path.begin(), path.end(), [](char c) { return c > ' ' && c < 0x7f && c != '\'' && c != '\\'; });
    return plain ? path : quoted(path);
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One file's header, "PATH\nSIZE\n", read from `at` on; false, with `why` set, when it is malformed.
bool readHeader(std::string_view packed, size_t& at, std::string& path, size_t& size, std::string& why) {
    const size_t pathEnd = packed.find('\n', at);
    const size_t sizeEnd = pathEnd == std::string_view::npos ? pathEnd : packed.find('\n', pathEnd + 1);
    if (sizeEnd == std::string_view::npos) {
        why = "a file's header is cut short at byte " + std::to_string(at);
        return false;
    }
    path = std::string(packed.substr(at, pathEnd - at));
    const std::string_view digits = packed.substr(pathEnd + 1, sizeEnd - pathEnd - 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        why = shown(path) + ": the size is not a number";
        return false;
    }
    at = sizeEnd + 1;
    return true;
}

}  // namespace

std::shared_ptr<const ContentArchive> ContentArchive::unpack(std::string root, std::string_view packed, std::string& why) {
    std::shared_ptr<ContentArchive> archive(new ContentArchive(std::move(root)));
    size_t at = 0;
    while (at < packed.size()) {
        std::string path;
        size_t size = 0;
        if (!readHeader(packed, at, path, size, why)) return nullptr;
        if (!isConfinedResourcePath(path)) {
            why = (shown(path) == path ? "\"" + path + "\"" : shown(path)) + " is no plain path below the assets folder";
            return nullptr;
        }
        if (size > packed.size() - at) {
            why = shown(path) + ": cut short, " + std::to_string(packed.size() - at) + " of " + std::to_string(size) + " bytes there";
            return nullptr;
        }
        if (!archive->files_.emplace(path, std::string(packed.substr(at, size))).second) {
            why = shown(path) + ": packed twice";
            return nullptr;
        }
        at += size;
    }
    return archive;
}

std::optional<ContentError> ContentArchive::findTemplateFiles(std::vector<std::string>& paths) const {
    for (const auto& [path, bytes] : files_) {
        const size_t nameStart = path.rfind('/') + 1;
        // "Box.json", not the bare ".json" of a hidden file
        if (path.rfind("Prefabs/", 0) == 0 && endsWith(path, ".json") && path.size() - nameStart > 5)
            paths.push_back(path.substr(0, path.size() - 5));
    }
    return std::nullopt;
}

const std::string* ContentArchive::find(const std::string& file) const {
    if (file.size() <= root_.size() || file.compare(0, root_.size(), root_) != 0 || file[root_.size()] != '/')
        return nullptr;
    auto it = files_.find(file.substr(root_.size() + 1));
    return it == files_.end() ? nullptr : &it->second;
}

bool ContentArchive::exists(const std::string& file) const { return find(file) != nullptr; }

std::optional<std::string> ContentArchive::read(const std::string& file, std::string& why) const {
    if (const std::string* bytes = find(file)) return *bytes;
    why = "not in the content archive";
    return std::nullopt;
}

std::string packContentArchive(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string packed;
    for (const auto& [path, bytes] : files) {
        const std::string kept = endsWith(path, ".json") ? withoutJsonWhitespace(bytes) : bytes;
        packed += path + "\n" + std::to_string(kept.size()) + "\n" + kept;
    }
    return packed;
}

std::optional<std::string> packContent(const std::string& root, const ContentFiles& files,
                                       std::optional<ContentError>& error) {
    std::vector<std::string> templates;
    if ((error = files.findTemplateFiles(templates))) return std::nullopt;
    std::vector<std::string> paths;
    for (const std::string& path : templates) paths.push_back(path + ".json");
    paths.push_back(Resources::kSceneFile);
    std::vector<std::pair<std::string, std::string>> packed;
    for (const std::string& path : paths) {
        const std::string file = root + "/" + path;
        std::string why;
        std::optional<std::string> linkWhy = files.linkProblem(file);
        std::optional<std::string> bytes = linkWhy ? std::nullopt : files.read(file, why);
        if (!bytes) {
            error = contentError(file, std::nullopt, "", linkWhy ? *linkWhy : why);
            return std::nullopt;
        }
        packed.emplace_back(path, std::move(*bytes));
    }
    return packContentArchive(packed);
}

namespace {

// A character of a bare token (a number, true, false, null): two of them apart stay apart.
bool partOfBareToken(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' || c == '-';
}

}  // namespace

std::string withoutJsonWhitespace(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    bool inString = false, escaped = false, spaceSkipped = false;
    for (const char c : json) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            out += c;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            spaceSkipped = true;
            continue;
        }
        // "[1 2]" must not become "[12]"
        if (spaceSkipped && !out.empty() && partOfBareToken(out.back()) && partOfBareToken(c)) out += ' ';
        spaceSkipped = false;
        if (c == '"') inString = true;
        out += c;
    }
    return out;
}

}  // namespace engine
