// packitup-pack-content ASSETS OUT: packs what the game reads of the assets folder into the one
// file the page fetches (game.data), the JSON without its whitespace. Exit 0 done, 1 a content
// file that cannot be read or written, 2 usage.
#include <cstdio>
#include <string>

#include "platform/ContentArchive.h"
#include "platform/OutputFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: packitup-pack-content ASSETS OUT\n", stderr);
        return 2;
    }
    const std::string root = argv[1];
    std::optional<engine::ContentError> error;
    std::optional<std::string> packed = engine::packContent(root, *engine::diskContentFiles(root), error);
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
