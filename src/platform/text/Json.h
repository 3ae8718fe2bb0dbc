// A small JSON reader for content files. Every value keeps the line and column where it starts, so
// a content error can point at the exact field. Does not write JSON; the trace writer formats its own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct TextPosition {
    int line = 1;    // 1-based
    int column = 1;  // 1-based, counted in bytes
};

class Json {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind() const { return kind_; }
    TextPosition position() const { return position_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    bool asBool() const { return boolean_; }
    double asNumber() const { return number_; }
    const std::string& asString() const { return string_; }
    const std::vector<Json>& items() const { return items_; }
    // Object members in the order the file lists them.
    const std::vector<std::pair<std::string, Json>>& members() const { return members_; }
    // The member of that name, or nullptr (also when this is not an object).
    const Json* find(std::string_view key) const;
    // The member of that name, or the item at that index ("3"), or nullptr: a step of a field's path.
    const Json* memberOrItem(const std::string& segment) const;

private:
    friend class JsonParser;
    Kind kind_ = Kind::Null;
    TextPosition position_;
    bool boolean_ = false;
    double number_ = 0.0;
    std::string string_;
    std::vector<Json> items_;
    std::vector<std::pair<std::string, Json>> members_;
};

struct JsonError {
    TextPosition position;
    std::string message;
};

// Parses a whole document. On failure returns nothing and fills `error` with where and why.
std::optional<Json> parseJson(std::string_view text, JsonError& error);

}  // namespace engine
