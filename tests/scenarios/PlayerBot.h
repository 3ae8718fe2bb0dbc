// A player that knows how to pack: it reads the box and the tray as they stand, picks a piece,
// the turns and the spot where it fills the most cells, and writes the replay lines a player's
// finger (or mouse) would make to get it there: taps to turn, an upward flick to pick, drags of
// one cell each, a release.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "app/ReplayHooks.h"
#include "box/Box.h"
#include "core/SceneSetup.h"
#include "pieces/SlectCube.h"
#include "pieces/TextCube.h"
#include "platform/engine/Engine.h"

namespace scenario {

struct PackMove {
    int trayIndex = 0;  // child index of the piece under "Cubes"
    int turns = 0;      // quarter turns to tap in before the pick
    int column = 3;     // the pivot's spot, one-based
    int row = 3;
    int cells = 0;
};

class PlayerBot {
public:
    enum class Hand { Touch, Mouse };
    static constexpr float kDragPerCell = 101.0f;  // just over the box's 100-pixel step

    // The move that packs the most cells at the lowest floor, or nothing when no piece fits; with
    // `onlyPiece`, a move of that tray piece (child index under "Cubes") alone.
    static std::optional<PackMove> bestMove(int onlyPiece = -1) {
        engine::Scene& scene = engine::Engine::current().scene();
        engine::GameObject* trayObject = scene.find("Cubes");
        engine::GameObject* boxObject = scene.find("Box");
        SceneSetup* setup = SceneSetup::find(scene);
        Box* box = boxObject ? boxObject->getComponent<Box>() : nullptr;
        if (!trayObject || !box || !setup || box->m_Box().empty()) return std::nullopt;
        std::optional<PackMove> best;
        int bestFloor = 1 << 30;
        for (int i = 0; i < trayObject->transform().childCount(); ++i) {
            if (onlyPiece >= 0 && i != onlyPiece) continue;
            engine::GameObject& object = *trayObject->transform().child(i);
            auto* piece = object.getComponent<SlectCube>();
            if (!piece || object.destroying() || piece->whichCube < 0 || size_t(piece->whichCube) >= setup->Cube.size()) continue;
            auto* shape = setup->Cube[size_t(piece->whichCube)] ? setup->Cube[size_t(piece->whichCube)]->getComponent<TextCube>() : nullptr;
            if (!shape) continue;
            std::vector<glm::vec3> cells = shape->EachCubePos;
            for (int k = 0; k < piece->HowMonyRadius % 4; ++k) cells = turnedClockwise(cells);
            for (int extra = 0; extra < 4; ++extra, cells = turnedClockwise(cells))
                for (int column = 1; column <= box->columnNum; ++column)
                    for (int row = 1; row <= box->rowNum; ++row) {
                        int floor = restingFloor(*box, cells, column, row);
                        if (floor == 0) continue;
                        int size = int(cells.size());
                        if (!best || size > best->cells || (size == best->cells && floor < bestFloor)) {
                            best = PackMove{i, extra, column, row, size};
                            bestFloor = floor;
                        }
                    }
        }
        return best;
    }

    // The replay lines for `move`; positions are resolved now, in screen pixels.
    static std::string linesFor(const PackMove& move, Hand hand) {
        std::string lines;
        std::string piece = "@Cubes/" + std::to_string(move.trayIndex);
        const char* verb = hand == Hand::Touch ? "touch" : "mouse";
        // A still press released at the very same place turns the piece a quarter turn.
        for (int t = 0; t < move.turns; ++t) {
            lines += std::string(verb) + " down " + piece + "\n";
            lines += hand == Hand::Touch ? "touch hold\n" : "wait 1\n";
            lines += std::string(verb) + " up " + piece + "\nwait 2\n";
        }
        glm::vec2 at = gameReplayHooks(engine::Engine::current())->resolve("Cubes/" + std::to_string(move.trayIndex)).value_or(glm::vec2(540, 400));
        auto point = [](glm::vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
        // A short flick up picks, while the finger is still over the piece; the piece appears over
        // the box at the next dispatch.
        lines += std::string(verb) + " down " + point(at) + "\n";
        at.y += 30.0f;
        lines += std::string(verb) + " move " + point(at) + "\n";
        lines += hand == Hand::Touch ? "touch hold\ntouch hold\n" : "wait 2\n";
        // Lift the finger well clear of the bottom eighth without a step: each short rise is
        // undone on the drag's books by a one-pixel dip, since a reversal drops what was gathered.
        for (int lift = 0; lift < 4; ++lift) {
            at.y += 99.0f;
            lines += std::string(verb) + " move " + point(at) + "\n";
            at.y -= 1.0f;
            lines += std::string(verb) + " move " + point(at) + "\n";
        }
        // One cell a frame: up and down move the column, right and left the row.
        int columns = move.column - 3, rows = move.row - 3;
        while (columns != 0 || rows != 0) {
            if (columns != 0) {
                at.y += columns > 0 ? kDragPerCell : -kDragPerCell;
                columns += columns > 0 ? -1 : 1;
            }
            if (rows != 0) {
                at.x += rows > 0 ? kDragPerCell : -kDragPerCell;
                rows += rows > 0 ? -1 : 1;
            }
            lines += std::string(verb) + " move " + point(at) + "\n";
        }
        // One more small move so the last frame before the release computes the spot.
        at.x += 1.0f;
        lines += std::string(verb) + " move " + point(at) + "\n";
        lines += std::string(verb) + " up " + point(at) + "\nwait 3\n";
        return lines;
    }

private:
    static std::vector<glm::vec3> turnedClockwise(const std::vector<glm::vec3>& cells) {
        std::vector<glm::vec3> turned;
        for (const glm::vec3& c : cells) turned.push_back({c.z, c.y, -c.x});
        return turned;
    }

    // The floor the box's drop settles the piece on with its pivot at (column, row); 0 if it cannot.
    static int restingFloor(const Box& box, const std::vector<glm::vec3>& cells, int column, int row) {
        auto inside = [&](int c, int r) { return c >= 1 && c <= box.columnNum && r >= 1 && r <= box.rowNum; };
        if (!inside(column, row)) return 0;
        for (const glm::vec3& cell : cells) {
            int c = column - int(cell.z), r = row - int(cell.x), f = 1 + int(cell.y);
            if (!inside(c, r) || f < 1 || f > box.floorNum) return 0;
        }
        for (int w = 1; w <= box.floorNum; ++w) {
            bool free = true;
            for (const glm::vec3& cell : cells) {
                int f = w + int(cell.y);
                if (f > box.floorNum) return 0;
                if (box.m_Box()[size_t(f - 1)][size_t(column - int(cell.z) - 1)][size_t(row - int(cell.x) - 1)] != 0) {
                    free = false;
                    break;
                }
            }
            if (free) return w;
        }
        return 0;
    }
};

// Test names and failure messages say which hand played.
inline void PrintTo(PlayerBot::Hand hand, std::ostream* os) { *os << (hand == PlayerBot::Hand::Touch ? "Touch" : "Mouse"); }

}  // namespace scenario
