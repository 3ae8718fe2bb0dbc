// The content checker: what the game expects of its content, checked on an assets folder before
// anybody plays it. Every level's pieces have a tray template and a box template of the same
// shape, every prop model carries the class of its folder, the scene holds what the code looks
// up, and there are three levels with a line each.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tools/LevelSolver.h"

namespace engine {
class GameObject;
}

namespace tools {

class LoadedContent;

// The tray spaces its pieces 0.14 world units per cell of Length_1: a tray template draws its
// cells on that pitch, under its child "Cells".
constexpr float kTrayCellPitch = 0.14f;
// The box keeps ten guide planes, one per bottom cell of the held piece.
constexpr int kMaxBottomCells = 10;

struct ContentReport {
    std::vector<std::string> problems;  // one clear line each
    std::string summary;                // one line, when there are none
};

ContentReport checkContent(const LoadedContent& content);

// The cells a tray template draws: the meshes under its child "Cells", on the tray's cell pitch,
// floors counted from the lowest. Empty with `problem` set when they are not whole cells.
Shape trayTemplateCells(const engine::GameObject& trayTemplate, std::string& problem);
// A box template's EachCubePos as whole cells; `problem` set when an offset is not a whole number.
Shape boxTemplateCells(const engine::GameObject& boxTemplate, std::string& problem);

// The whole program: `packitup-check-content --assets DIR`. Writes its lines to `out` and
// returns the exit code: 0 clean, 1 problems found, 2 a bad command line.
int runCheckContent(const std::vector<std::string>& args, std::string& out);

}  // namespace tools
