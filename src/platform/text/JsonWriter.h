// A little JSON writer: values are appended in order, commas come by themselves. The trace writes
// its lines with it, the draw list its file. Json.h reads what it writes.
#pragma once

#include <string>

namespace engine {

class JsonWriter {
public:
    JsonWriter& key(const char* name);
    // Well-formed UTF-8 passes through as it is. A bad byte, from content, a log line or anywhere,
    // is written as \ufffd, the character it reads as, so that the text stays valid UTF-8 and JSON.
    JsonWriter& string(const std::string& text);
    // Nine significant digits; not-a-number and infinities as null.
    JsonWriter& number(double value);
    // The shortest form that reads back as the same float: a float's 0.45 is "0.45", not
    // "0.449999988". Not-a-number and infinities as null.
    JsonWriter& floatNumber(float value);
    JsonWriter& boolean(bool value);
    JsonWriter& null();
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);
    template <class V>
    JsonWriter& vector(const V& v, int n) {
        open('[');
        for (int i = 0; i < n; ++i) number(v[i]);
        return close(']');
    }
    // The same, each in floatNumber's shortest form.
    template <class V>
    JsonWriter& floats(const V& v, int n) {
        open('[');
        for (int i = 0; i < n; ++i) floatNumber(v[i]);
        return close(']');
    }
    const std::string& text() const { return out_; }

private:
    void comma();
    std::string out_;
    bool first_ = true;
    bool pendingValue_ = false;
};

}  // namespace engine
