// packitup-pack-content ASSETS OUT: holds the assets folder to the game's content rules, as the
// programs that read it from disk do at start, then cooks what the game reads of it into the one
// file the page fetches (game.data): the objects the loader built, which the page reads without
// the JSON reader. The page reads only content cooked here, so it checks no rule itself.
// Warnings are printed and the content cooked; exit 0 done, 1 content that breaks a rule or a
// file that cannot be read or written, 2 usage.
#include <cstdio>
#include <string>

#include "app/Registration.h"
#include "platform/content/CookedContent.h"
#include "platform/files/OutputFile.h"
#include "tools/ContentCheck.h"
#include "tools/LoadedContent.h"

namespace {

// The game's rules on the folder, as the content checker holds it to them: false, having said
// why, when the game would refuse it.
bool keepsTheRules(const std::string& root) {
    const tools::ContentReport report = tools::checkContent(tools::LoadedContent(root));
    for (const std::string& line : report.warnings) std::fprintf(stderr, "packitup-pack-content: warning: %s\n", line.c_str());
    for (const std::string& line : report.problems) std::fprintf(stderr, "packitup-pack-content: %s\n", line.c_str());
    return report.problems.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: packitup-pack-content ASSETS OUT\n", stderr);
        return 2;
    }
    const std::string root = argv[1];
    if (!keepsTheRules(root)) return 1;
    std::optional<engine::ContentError> error;
    registerAllComponents();
    std::optional<std::string> packed = engine::cookContent(root, engine::diskContentFiles(root), error);
    if (!packed) {
        std::fprintf(stderr, "packitup-pack-content: %s\n", error->text.c_str());
        return 1;
    }
    engine::OutputFile out;
    if (out.open(argv[2])) out.write(*packed);
    if (!out.close()) {
        std::fprintf(stderr, "packitup-pack-content: %s\n", out.error().c_str());
        return 1;
    }
    return 0;
}
