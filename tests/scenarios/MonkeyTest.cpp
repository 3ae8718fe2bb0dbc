// A seeded random player: touches and clicks anywhere, flicks, drags, taps on screens and buttons,
// restarts, throws pieces away, takes them back out, and now and then packs well enough to pass a
// level. After every frame the box, its record and the screen stack must still make sense.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>

#include "PlayerBot.h"
#include "ScenarioSupport.h"
#include "tray/SlectCubes.h"

namespace scenario {
namespace {

// A long soak changes these through the environment, with no rebuild:
//   PACKITUP_MONKEY_SEED=8 PACKITUP_MONKEY_FRAMES=1000000 scenario_tests --gtest_filter='MonkeyTest.*'
constexpr uint32_t kDefaultSeed = 20261222;
constexpr long kDefaultFrames = 200000;

// The environment variable `name` as a whole number in [min, max]; `fallback` when it is unset.
// A value that is set but not such a number fails the test rather than quietly playing the default.
template <typename Number>
Number fromEnvironment(const char* name, Number fallback, Number min, Number max) {
    const char* text = std::getenv(name);
    if (!text) return fallback;
    Number value{};
    const char* end = text + std::strlen(text);
    auto [stop, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || stop != end || stop == text || value < min || value > max) {
        ADD_FAILURE() << name << "=\"" << text << "\" is not a whole number from " << min << " to " << max;
        return fallback;
    }
    return value;
}

class MonkeyTest : public Game {
protected:
    // A soak plays millions of frames and reads none of their trace.
    MonkeyTest() { keptFrames_ = 1; }

    const uint32_t seed_ = fromEnvironment<uint32_t>("PACKITUP_MONKEY_SEED", kDefaultSeed, 0, UINT32_MAX);
    const long framesToPlay_ = fromEnvironment<long>("PACKITUP_MONKEY_FRAMES", kDefaultFrames, 1, 1000000000);
    std::mt19937 random_{seed_};

    int pick(int n) { return n <= 0 ? 0 : int(random_() % uint32_t(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    std::string pixel() { return std::to_string(pick(1080)) + " " + std::to_string(pick(1920)); }

    Box& box() { return *engine().scene().find("Box")->getComponent<Box>(); }
    SlectCubes& tray() { return *engine().scene().find("Cubes")->getComponent<SlectCubes>(); }

    // What must hold after every frame, given the box's fill as the previous frame ended; the first
    // broken rule, or "".
    std::string brokenRule(float previousRatio) {
        Box& b = box();
        if (b.setCube().size() != b.whichCubePos().size() || b.setCube().size() != tray().SetCubes().size())
            return "the packing record's three lists differ in length: " + std::to_string(b.setCube().size()) + " " +
                   std::to_string(b.whichCubePos().size()) + " " + std::to_string(tray().SetCubes().size());
        for (const auto& screen : game().openScreens())
            if (!screen) return "the screen stack holds a destroyed screen";
        if (b.m_Box().empty()) return "";  // between the next-level button and the next build
        std::set<std::tuple<int, int, int>> filled, recorded;
        int cells = 0;
        for (size_t f = 0; f < b.m_Box().size(); ++f)
            for (size_t c = 0; c < b.m_Box()[f].size(); ++c)
                for (size_t r = 0; r < b.m_Box()[f][c].size(); ++r) {
                    ++cells;
                    int value = b.m_Box()[f][c][r];
                    if (value != 0 && value != 1) return "a cell holds " + std::to_string(value);
                    if (value == 1) filled.insert({int(f), int(c), int(r)});
                }
        for (const auto& piece : b.whichCubePos())
            for (const glm::vec3& cell : piece)
                if (!recorded.insert({int(cell.x), int(cell.y), int(cell.z)}).second) return "two recorded pieces share a cell";
        if (filled != recorded) return "the filled cells are not the cells of the recorded pieces";
        float ratio = float(filled.size()) / float(cells);
        if (b.ComputeBox() != ratio) return "the fill ratio is not filled cells over all cells";
        // The box publishes in its own step, so a change later in the frame (a piece taken back
        // out) shows a frame late; the next-level button and a build set it to 0. Anything else is
        // a fault.
        float published = game().nowHowMuchFull;
        if (published != ratio && published != previousRatio && published != 0.0f)
            return "the published fill ratio " + std::to_string(published) + " is neither this frame's " +
                   std::to_string(ratio) + " nor the last one's " + std::to_string(previousRatio);
        return "";
    }

    // What a press on a screen aims at: its button, where the screen is more than a button.
    static std::string buttonOf(const std::string& screen) { return screen == "Pel_NextLevel(Clone)" ? "Btn_Next" : screen; }

    // One random thing a player might do, as replay lines.
    std::string randomAction(PlayerBot::Hand hand) {
        const char* verb = hand == PlayerBot::Hand::Touch ? "touch" : "mouse";
        int trayCount = engine().scene().find("Cubes")->transform().childCount();
        int boxChildren = engine().scene().find("Box")->transform().childCount();
        std::string piece = trayCount > 0 ? "@Cubes/" + std::to_string(pick(trayCount)) : pixel();
        switch (pick(10)) {
            case 0:
                for (const char* screen : {"Btn_GameStart(Clone)", "Pel_NextLevel(Clone)", "Pel_GameReStart(Clone)", "TalkUI(Clone)"})
                    if (gameReplayHooks(engine::Engine::current())->screenOpen(screen) && chance(screen[4] == 'G' && screen[0] == 'P' ? 10 : 60))
                        return std::string("click ") + buttonOf(screen) + "\n";
                return "wait " + std::to_string(1 + pick(30)) + "\n";
            case 1:
            case 2:
                if (auto move = PlayerBot::bestMove(); move && game().gameState == GameState::select)
                    return PlayerBot::linesFor(*move, hand);
                return "wait 5\n";
            case 3: {  // a drag down towards the trash can, dropped there or somewhere
                if (trayCount == 0) return "wait 3\n";
                std::string target = chance(70) ? "@Trash_Can" : pixel();
                return std::string(verb) + " down " + piece + "\n" + verb + " move " + piece + "+0,-15\n" + verb +
                       " move " + target + "\n" + (hand == PlayerBot::Hand::Touch ? "touch hold\n" : "wait 1\n") + verb +
                       " up " + target + "\n";
            }
            case 4:  // a tap on a packed piece, which takes it back out
                if (boxChildren > 3)
                    return std::string(verb) + " down @Box/" + std::to_string(3 + pick(boxChildren - 3)) + "\n" + verb +
                           " up @Box/" + std::to_string(3 + pick(boxChildren - 3)) + "\n";
                return "wait 2\n";
            default: {  // presses, scribbles and flicks anywhere
                std::string lines = std::string(verb) + " down " + (chance(50) ? piece : pixel()) + "\n";
                for (int i = pick(8); i > 0; --i)
                    lines += std::string(verb) + (chance(20) && hand == PlayerBot::Hand::Touch ? " hold\n" : " move " + pixel() + "\n");
                if (chance(10)) lines += "key W down\nwait 3\nkey W up\n";
                return lines + verb + " up " + pixel() + "\n";
            }
        }
    }
};

TEST_F(MonkeyTest, RandomPlayLeavesTheGameSoundAfterEveryFrame) {
    std::string broken;
    // The ratio after the frame before this one: what the box published, at the latest, when a
    // piece was taken out later in this frame (and so in every frame of a run of put-backs).
    float previousRatio = 0.0f;
    std::set<int> levelsSeen;
    auto checkFrame = [&] {
        if (!broken.empty()) return;
        broken = brokenRule(previousRatio);
        if (!broken.empty()) broken = "frame " + std::to_string(engine::Time::frameCount()) + ": " + broken + "\n" + traceFrame(engine::Engine::current());
        previousRatio = box().m_Box().empty() ? 0.0f : box().ComputeBox();
        levelsSeen.insert(game().whichLevel);
    };
    while (engine::Time::frameCount() < framesToPlay_ && broken.empty()) {
        auto hand = chance(50) ? PlayerBot::Hand::Touch : PlayerBot::Hand::Mouse;
        std::string error;
        auto script = engine::ReplayScript::parse(randomAction(hand), error);
        ASSERT_TRUE(script) << error;  // the monkey writes only lines the player reads
        // A target that has gone meanwhile is the monkey's mistake, not the game's: go on.
        playThrough(std::move(*script), checkFrame);
    }
    EXPECT_EQ(broken, "") << "monkey seed " << seed_;
    EXPECT_EQ(levelsSeen, (std::set<int>{1, 2, 3}));
}

}  // namespace
}  // namespace scenario
