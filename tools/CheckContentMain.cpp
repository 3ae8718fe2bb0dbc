// packitup-check-content --assets DIR [--strict]: checks a game's content; exit 0 playable, 1
// problems (or warnings under --strict), 2 usage.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/ContentCheck.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out;
    int code = tools::runCheckContent(args, out);
    std::fputs(out.c_str(), code == 0 ? stdout : stderr);
    return code;
}
