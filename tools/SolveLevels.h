// The level solver as a program over an assets folder: each level of the scene's table, its
// pieces as the box templates shape them, searched with the box's turns and drop.
#pragma once

#include <string>
#include <vector>

#include "tools/LevelSolver.h"

namespace tools {

class LoadedContent;

// One level of the content as the solver sees it; `notes` lists the pieces it had to leave out.
struct ContentLevel {
    PackingLevel level;
    std::vector<int> templates;  // the template number of each piece of `level`
    std::vector<std::string> notes;
};

// The levels of the scene's level table, in order. Empty, with `problem` set, when the content
// has no level table to read.
std::vector<ContentLevel> levelsOf(const LoadedContent& content, std::string& problem);

// The whole program: `packitup-solve-levels --assets DIR [--moves]` (--moves also prints the
// packing order found for each level). Writes its lines to `out` and returns
// the exit code: 0 every level can be passed, 1 some level cannot (or the content cannot be
// read), 2 a bad command line.
int runSolveLevels(const std::vector<std::string>& args, std::string& out);

}  // namespace tools
