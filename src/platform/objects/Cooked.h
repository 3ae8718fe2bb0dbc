// Cooked content: the objects the loader built from the JSON, written as plain bytes in the order
// their fields are declared, so that the page can build them again without the JSON reader or
// any of the checks that the content passed when it was cooked.
//
// Numbers are written as they are in memory, to the bit; whole numbers and counts as LEB128
// varints (signed ones zigzagged); texts as a count of bytes, then the bytes. A reference is
// written by the content layer, which knows which file holds the object it names.
//
// The reader trusts nothing: a read past the end, a count beyond the bytes left or a value out
// of range marks it failed with where and why, and from then on every read gives zero.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;

class CookedWriter {
public:
    virtual ~CookedWriter() = default;

    void byte(uint8_t value) { bytes_.push_back(char(value)); }
    void count(uint64_t value);
    void integer(int64_t value);
    void number(float value);
    void number(double value);
    void text(std::string_view value);
    // A reference to a game object, or to none.
    virtual void object(const GameObject* object) = 0;
    // A reference to a component, or to none: its object, then its place among the object's components.
    void component(const Component* component);

    // The first problem that keeps the objects from being cooked (a reference the reader could
    // not follow), or empty.
    void fail(const std::string& why) {
        if (error_.empty()) error_ = why;
    }
    const std::string& error() const { return error_; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::string error_;
};

class CookedReader {
public:
    explicit CookedReader(std::string_view bytes) : bytes_(bytes) {}
    virtual ~CookedReader() = default;

    uint8_t byte();
    uint64_t count();
    // A count of items that each take at least a byte: no more than the bytes left.
    size_t items();
    int64_t integer();
    float numberFloat();
    double numberDouble();
    std::string text();
    // A reference to a game object; nullptr for none, and when the reader has failed.
    virtual GameObject* object() = 0;
    // A reference to a component of the given kind (ComponentKinds), or nullptr for any component.
    Component* component(const char* kind);

    // Records the first problem only, with the byte it was found at. Always returns false.
    bool fail(const std::string& why);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool atEnd() const { return at_ == bytes_.size(); }
    size_t at() const { return at_; }

private:
    // The next `size` bytes, or none (and failed) when fewer are left.
    const char* take(size_t size);

    std::string_view bytes_;
    size_t at_ = 0;
    std::string error_;
};

}  // namespace engine
