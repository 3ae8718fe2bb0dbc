// The content checker: the game's own content rules (app/ContentRules.h, the same the game holds
// its content to at start), run on an assets folder before anybody plays it, listing every fault
// rather than stopping at the first.
#pragma once

#include <string>
#include <vector>

#include "app/ContentRules.h"
#include "tools/LevelSolver.h"

namespace tools {

class LoadedContent;

struct ContentReport {
    std::vector<std::string> problems;  // one clear line each: FILE:L:C: field/path: why
    std::string summary;                // one line, when there are none
};

ContentReport checkContent(const LoadedContent& content);

// The whole program: `packitup-check-content --assets DIR`. Writes its lines to `out` and
// returns the exit code: 0 clean, 1 problems found, 2 a bad command line.
int runCheckContent(const std::vector<std::string>& args, std::string& out);

}  // namespace tools
