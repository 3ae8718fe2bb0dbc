// The frame's order is the engine's and the game's, not the scene file's: the shipped scene with
// its objects listed the other way round plays every replay to the same trace, frame for frame.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayedTrace.h"
#include "platform/text/Json.h"

namespace {

namespace fs = std::filesystem;

// The end of the JSON object or array that opens at text[start], one past its closing bracket.
size_t endOfValue(const std::string& text, size_t start) {
    int depth = 0;
    bool inString = false;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return i + 1;
        }
    }
    return std::string::npos;
}

// Scene.json with its top-level objects in the reverse order, each object's own text untouched.
std::string withObjectsReversed(const std::string& scene) {
    engine::JsonError error;
    const std::optional<engine::Json> json = engine::parseJson(scene, error);
    EXPECT_TRUE(json) << error.message;
    const engine::Json* objects = json ? json->find("objects") : nullptr;
    EXPECT_TRUE(objects && objects->items().size() > 1);
    if (!objects || objects->items().empty()) return scene;

    // Byte offsets of the lines, to turn the values' positions into offsets.
    std::vector<size_t> lineStarts{0};
    for (size_t i = 0; i < scene.size(); ++i)
        if (scene[i] == '\n') lineStarts.push_back(i + 1);
    const auto offsetOf = [&](const engine::Json& value) {
        return lineStarts[size_t(value.position().line - 1)] + size_t(value.position().column - 1);
    };

    std::vector<std::string> texts;
    for (const engine::Json& object : objects->items()) {
        const size_t start = offsetOf(object);
        texts.push_back(scene.substr(start, endOfValue(scene, start) - start));
    }
    const size_t arrayStart = offsetOf(*objects);
    std::string reversed = scene.substr(0, arrayStart) + "[\n";
    for (size_t i = texts.size(); i-- > 0;) reversed += texts[i] + (i > 0 ? ",\n" : "\n");
    return reversed + "]" + scene.substr(endOfValue(scene, arrayStart));
}

// The assets folder, with Scene.json read in another form.
class EditedScene : public engine::ContentFiles {
public:
    explicit EditedScene(std::string (*edit)(const std::string&)) : edit_(edit) {}
    std::optional<engine::ContentError> findTemplateFiles(std::vector<std::string>& paths) const override {
        return disk_->findTemplateFiles(paths);
    }
    bool exists(const std::string& file) const override { return disk_->exists(file); }
    std::optional<std::string> linkProblem(const std::string& file) const override { return disk_->linkProblem(file); }
    std::optional<std::string> read(const std::string& file, std::string& why) const override {
        std::optional<std::string> text = disk_->read(file, why);
        if (text && fs::path(file).filename() == "Scene.json") text = edit_(*text);
        return text;
    }
    std::optional<engine::ContentError> build(engine::Resources& resources, const std::string& file, bool isScene,
                                              engine::ContentFile& out) const override {
        return engine::readContentFile(resources, file, isScene, out);
    }

private:
    std::shared_ptr<const engine::ContentFiles> disk_ = engine::diskContentFiles(PACKITUP_ASSETS);
    std::string (*edit_)(const std::string&);
};

class SceneOrderTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneOrderTest, TheSceneListedTheOtherWayRoundPlaysTheSameTrace) {
    const fs::path replay = fs::path(PACKITUP_GOLDEN) / "scenarios" / GetParam();
    std::vector<std::string> asShipped, reversed;
    {
        GameApp game;
        asShipped = playedTrace(game, replay);
    }
    {
        GameApp game;
        reversed = playedTrace(game, replay, std::make_shared<EditedScene>(withObjectsReversed));
    }
    ASSERT_FALSE(asShipped.empty());
    for (size_t i = 0; i < std::min(asShipped.size(), reversed.size()); ++i)
        ASSERT_EQ(reversed[i], asShipped[i]) << "frame " << i + 1;
    EXPECT_EQ(reversed.size(), asShipped.size());
}

// A pick, a pack and a take-out; a throw into the trash and her reaction; a level passed.
INSTANTIATE_TEST_SUITE_P(Replays, SceneOrderTest,
                         ::testing::Values("PlayTest.APieceTakenBackOutComesBackWithItsPropAndPleasesHerAgain.replay",
                                           "MoodTable-ThrowAwayTest.ThrowingAPieceAwayMovesHerMoodByItsClass-BadItem.replay",
                                           "SoundTest.TheLevelPassedSoundsOnceAsTheNextLevelScreenOpens.replay"));

}  // namespace
