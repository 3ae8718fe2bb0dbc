// packitup-solve-levels --assets DIR: proves each level can be passed; exit 0 all, 1 not, 2 usage.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/SolveLevels.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out;
    int code = tools::runSolveLevels(args, out);
    std::fputs(out.c_str(), code == 0 ? stdout : stderr);
    return code;
}
