/*
 * Packs values into a byte string and reads them back. Each reading method undoes one writing
 * method, so both sides have to make matching calls in the same order. Reads of fixed size and the
 * contents of texts go through take(), which checks the bytes left before it moves the position,
 * while counts are built from single bytes. A failure stays recorded, so a caller may read a run
 * of values and test failed() once after it.
 */
#include "platform/objects/Cooked.h"

#include <cstring>

#include "platform/objects/GameObject.h"

namespace engine {

// --- writing ------------------------------------------------------------------------------------

void CookedWriter::count(uint64_t value) {
    // The loop tests after writing, so zero still takes one byte. 300 writes 0xac (its low seven
    // bits, 0x2c, with the high bit for more) and then 0x02.
    do {
        uint8_t low = value & 0x7f;
        value >>= 7;
        byte(value ? low | 0x80 : low);
    } while (value);
}

// The sign moves to the lowest bit so that small negatives stay short: -1 becomes 1, 1 becomes 2
// and -2 becomes 3.
void CookedWriter::integer(int64_t value) { count((uint64_t(value) << 1) ^ uint64_t(value >> 63)); }

void CookedWriter::number(float value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes_.append(raw, sizeof raw);
}

void CookedWriter::number(double value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes_.append(raw, sizeof raw);
}

void CookedWriter::text(std::string_view value) {
    count(value.size());
    bytes_.append(value);
}

void CookedWriter::component(const Component* component) {
    object(component ? &component->gameObject() : nullptr);
    if (!component) return;
    const auto& components = component->gameObject().components();
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == component) return count(i);
}

// --- reading ------------------------------------------------------------------------------------

bool CookedReader::fail(const std::string& why) {
    if (error_.empty()) error_ = "byte " + std::to_string(at_) + ": " + why;
    // Moving to the end makes atEnd() true after a failure as well, so it doesn't show success by
    // itself. The message above has to take the position first.
    at_ = bytes_.size();
    return false;
}

const char* CookedReader::take(size_t size) {
    if (failed()) return nullptr;
    // Comparing with the bytes left avoids at_ + size, which could wrap around for a huge size.
    if (size > bytes_.size() - at_) {
        fail("cut short");
        return nullptr;
    }
    const char* taken = bytes_.data() + at_;
    at_ += size;
    return taken;
}

uint8_t CookedReader::byte() {
    const char* taken = take(1);
    return taken ? uint8_t(*taken) : 0;
}

uint64_t CookedReader::count() {
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const uint8_t next = byte();
        value |= uint64_t(next & 0x7f) << shift;
        // A failed byte() gives 0, which has no high bit and ends the number here, so the part
        // read so far is dropped.
        if (!(next & 0x80)) return failed() ? 0 : value;
    }
    fail("a number runs past 64 bits");
    return 0;
}

size_t CookedReader::items() {
    const uint64_t n = count();
    if (n > bytes_.size() - at_) {
        fail("cut short: a count of " + std::to_string(n) + " with " + std::to_string(bytes_.size() - at_) + " bytes left");
        return 0;
    }
    return size_t(n);
}

int64_t CookedReader::integer() {
    const uint64_t zigzag = count();
    return int64_t(zigzag >> 1) ^ -int64_t(zigzag & 1);
}

float CookedReader::numberFloat() {
    float value = 0.0f;
    if (const char* taken = take(sizeof value)) std::memcpy(&value, taken, sizeof value);
    return value;
}

double CookedReader::numberDouble() {
    double value = 0.0;
    if (const char* taken = take(sizeof value)) std::memcpy(&value, taken, sizeof value);
    return value;
}

std::string CookedReader::text() {
    const size_t size = items();
    const char* taken = take(size);
    return taken ? std::string(taken, size) : std::string();
}

Component* CookedReader::component(const char* kind) {
    GameObject* owner = object();
    if (!owner) return nullptr;
    const size_t index = count();
    const auto& components = owner->components();
    // A failed count gives 0, which would otherwise pass for the first component.
    if (failed()) return nullptr;
    if (index >= components.size()) {
        fail("\"" + owner->name() + "\" has no component " + std::to_string(index));
        return nullptr;
    }
    Component* found = components[index].get();
    if (kind && !isComponentOfKind(found, kind)) {
        fail("component " + std::to_string(index) + " of \"" + owner->name() + "\" is not of the kind the field holds");
        return nullptr;
    }
    return found;
}

}  // namespace engine
