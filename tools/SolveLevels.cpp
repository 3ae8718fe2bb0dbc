/*
 * Turns the scene's level table into grids and pieces for the solver, then reports how full each
 * grid can get. runSolveLevels reads the arguments, loads the folder, lets levelsOf convert the
 * table, and passes each level to solveLevel. Problems with the content as a whole end the run
 * before any search, while a piece without usable cells only adds a note and its level is still
 * searched. The text gathers in `out`, and the count of failing levels decides the exit code.
 */
#include "tools/SolveLevels.h"

#include <cstdio>

#include "core/SceneSetup.h"
#include "tools/ContentCheck.h"
#include "tools/LoadedContent.h"

namespace tools {

std::vector<ContentLevel> levelsOf(const LoadedContent& content, std::string& problem) {
    std::vector<ContentLevel> levels;
    if (!content.ok()) {
        problem = content.error();
        return levels;
    }
    const SceneSetup* setup = content.setup();
    if (!setup) {
        problem = "Scene.json: no object \"Main Camera\" carrying EnterScript";
        return levels;
    }
    if (setup->levelData.empty()) {
        problem = "EnterScript.levelData holds no level";
        return levels;
    }
    for (const Level& data : setup->levelData) {
        ContentLevel level;
        level.level.floors = data.floorNum;
        level.level.columns = data.columnNum;
        level.level.rows = data.rowNum;
        level.level.clearanceCondition = data.clearancecondition;
        for (const CubeInfo& info : data.haveWhichCubes) {
            // The sign is tested before the cast, since a negative index would become a huge
            // size_t. An index out of range and an empty slot both give null, which becomes a note
            // below.
            const engine::GameObject* piece =
                info.index >= 0 && size_t(info.index) < setup->Cube.size() ? setup->Cube[size_t(info.index)].get() : nullptr;
            std::string why;
            Shape cells = piece ? boxTemplateCells(*piece, why) : Shape{};
            if (!piece) why = "no box template";
            if (!why.empty()) {
                level.notes.push_back("piece " + std::to_string(info.index) + " left out: " + why);
                continue;
            }
            // Pieces and template numbers are pushed together, so one index serves both lists.
            // With indexes 3, -1 and 5, where 3 and 5 have usable cells, the pieces come from
            // templates {3, 5} and -1 leaves only a note.
            level.level.pieces.push_back(std::move(cells));
            level.templates.push_back(info.index);
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

int runSolveLevels(const std::vector<std::string>& args, std::string& out) {
    const char* usage = "usage: packitup-solve-levels --assets DIR [--moves]\n";
    std::string assets;
    bool showMoves = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // The bound on i + 1 sends a trailing --assets without a value to the usage message
        // instead of reading past the list.
        if (args[i] == "--assets" && i + 1 < args.size()) {
            assets = args[++i];
        } else if (args[i] == "--moves") {
            showMoves = true;
        } else {
            out += usage;
            return 2;
        }
    }
    if (assets.empty()) {
        out += usage;
        return 2;
    }
    LoadedContent content(assets);
    std::string problem;
    std::vector<ContentLevel> levels = levelsOf(content, problem);
    if (!problem.empty()) {
        out += problem + "\n";
        return 1;
    }
    int failing = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const ContentLevel& level = levels[i];
        const PackingLevel& grid = level.level;
        for (const std::string& note : level.notes) out += "level " + std::to_string(i + 1) + ": " + note + "\n";
        PackingResult result = solveLevel(grid);
        char line[256];
        if (!result.valid) {
            std::snprintf(line, sizeof line, "level %zu: cannot be searched: %s\n", i + 1, result.problem.c_str());
            out += line;
            // A level that cannot be searched counts as failing, so it alone makes the exit code
            // 1, but the remaining levels are still reported.
            ++failing;
            continue;
        }
        std::snprintf(line, sizeof line,
                      "level %zu: %dx%dx%d grid, %zu pieces: best fill %.4f (%d of %d cells), needs more than %g: %s\n",
                      i + 1, grid.floors, grid.columns, grid.rows, grid.pieces.size(), double(result.bestFill),
                      result.bestCells, result.totalCells, double(grid.clearanceCondition),
                      result.passable ? "passable" : "CANNOT BE PASSED");
        out += line;
        if (showMoves) {
            // The packing order that reaches that fill, as a player would play it.
            for (const Placement& move : result.moves) {
                // move.piece is a zero-based index into the pieces kept, not a template number.
                // With templates {3, 5}, index 1 prints as piece 2 (TextCube_5).
                std::snprintf(line, sizeof line, "  piece %d (TextCube_%d): %d quarter turns, column %d, row %d, floor %d\n",
                              move.piece + 1, level.templates[size_t(move.piece)], move.turns, move.column, move.row,
                              move.floor);
                out += line;
            }
        }
        if (!result.passable) ++failing;
    }
    if (failing > 0) {
        out += std::to_string(failing) + " of " + std::to_string(levels.size()) + " levels cannot be passed\n";
        return 1;
    }
    out += "all " + std::to_string(levels.size()) + " levels can be passed\n";
    return 0;
}

}  // namespace tools
