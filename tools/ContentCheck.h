// The content checker: the game's own content rules (flow/ContentRules.h, the same the game holds
// its content to at start), run on an assets folder before anybody plays it, listing every fault
// and every warning rather than stopping at the first.
#pragma once

#include <string>
#include <vector>

#include "flow/ContentRules.h"
#include "tools/LevelSolver.h"

namespace tools {

class LoadedContent;

struct ContentReport {
    std::vector<std::string> problems;  // what the game refuses, one clear line each: FILE:L:C: field/path: why
    std::vector<std::string> warnings;  // what it plays as it defines, but its author should know of; the same form
    std::string summary;                // one line, for content the game starts with
};

ContentReport checkContent(const LoadedContent& content);

// The whole program: `packitup-check-content --assets DIR [--strict]`. Writes its lines to `out`
// (warnings marked "warning: ") and returns the exit code: 0 content the game starts with, 1
// problems found (or, under --strict, warnings), 2 a bad command line.
int runCheckContent(const std::vector<std::string>& args, std::string& out);

}  // namespace tools
