// packitup-drag-frame GAME_DATA: the median time of one headless frame of play while a piece is
// dragged over the box, in microseconds, on one line. The same loop as ./bench's frame figure, on
// the standard library's clock alone, so that it builds for the web and runs under node as well
// as natively: ./bench holds the two against each other. Both read the page's cooked content
// (build/web/game.data), the one form the web build can read.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "DraggedPiece.h"
#include "app/Registration.h"
#include "platform/content/CookedContent.h"
#include "platform/files/RegularFile.h"

namespace {

constexpr int kRounds = 9;
constexpr int kFramesPerRound = 2000;

// Microseconds per frame over one round of a new game; nothing, with `error` saying why, when the
// game would not get there.
std::optional<double> oneRound(std::shared_ptr<const engine::ContentFiles> content, std::string& error) {
    GameApp app;
    bench::DraggedPiece piece;
    if (auto problem = piece.start(app, "assets", std::move(content), bench::BenchLevel::First)) {
        error = *problem;
        return std::nullopt;
    }
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFramesPerRound; ++frame) piece.frame(app);
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kFramesPerRound;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: packitup-drag-frame GAME_DATA\n");
        return 1;
    }
    std::string why;
    std::optional<std::string> cooked = engine::readRegularFile(argv[1], 64 * engine::kMegabyte, why);
    registerAllComponents();  // the archive names them
    std::shared_ptr<const engine::CookedArchive> content = cooked ? engine::CookedArchive::unpack("assets", *cooked, why) : nullptr;
    if (!content) {
        std::fprintf(stderr, "packitup-drag-frame: %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    std::vector<double> rounds;
    for (int i = 0; i < kRounds; ++i) {
        std::string error;
        const std::optional<double> microseconds = oneRound(content, error);
        if (!microseconds) {
            std::fprintf(stderr, "packitup-drag-frame: %s\n", error.c_str());
            return 1;
        }
        rounds.push_back(*microseconds);
    }
    std::nth_element(rounds.begin(), rounds.begin() + kRounds / 2, rounds.end());
    std::printf("%.2f\n", rounds[kRounds / 2]);
    return 0;
}
