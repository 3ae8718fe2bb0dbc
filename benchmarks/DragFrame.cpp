// packitup-drag-frame ASSETS: the median time of one headless frame of play while a piece is
// dragged over the box, in microseconds, on one line. The same loop as ./bench's frame figure, on
// the standard library's clock alone, so that it builds for the web and runs under node as well
// as natively: ./bench holds the two against each other.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "DraggedPiece.h"

namespace {

constexpr int kRounds = 9;
constexpr int kFramesPerRound = 2000;

// Microseconds per frame over one round of a new game; nothing, with `error` saying why, when the
// game would not get there.
std::optional<double> oneRound(const std::string& assets, std::string& error) {
    GameApp app;
    bench::DraggedPiece piece;
    if (auto problem = piece.start(app, assets, bench::BenchLevel::First)) {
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
        std::fprintf(stderr, "usage: packitup-drag-frame ASSETS\n");
        return 1;
    }
    std::vector<double> rounds;
    for (int i = 0; i < kRounds; ++i) {
        std::string error;
        const std::optional<double> microseconds = oneRound(argv[1], error);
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
