#include "app/Trace.h"

#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "platform/Engine.h"

namespace {

void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += char(c);  // UTF-8 passes through as it is
                }
        }
    }
    out += '"';
}

// Shortest form that reads back as the same float; not-a-number and infinities as null.
void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    out += text;
}

}  // namespace

std::string traceFrame() {
    GameManager& game = GameManager::Istance();
    std::string out = "{\"frame\":" + std::to_string(engine::Time::frameCount()) + ",\"t\":";
    appendNumber(out, engine::Time::time());
    out += ",\"state\":";
    appendQuoted(out, engine::enumName(game.gameState));
    out += ",\"level\":" + std::to_string(game.whichLevel) + ",\"fill\":";
    appendNumber(out, game.nowHowMuchFull);
    out += ",\"mood\":" + std::to_string(game.moodOfGirgFriend) + ",\"screens\":[";
    bool first = true;
    for (const auto& screen : game.openScreens()) {
        if (!screen) continue;
        if (!first) out += ',';
        first = false;
        appendQuoted(out, screen->name());
    }
    out += "],\"log\":[";
    first = true;
    for (const auto& line : engine::Log::thisFrame()) {
        if (!first) out += ',';
        first = false;
        appendQuoted(out, line);
    }
    out += "]}";
    return out;
}
