// What the game's own code needs of its content, written once: every front end checks it before
// the first frame (a content error, exit code 2) and the content checker lists every fault it
// finds. Content that breaks one of these rules loads without a syntax error but would crash,
// leave the game stuck, or leave a level that can never be passed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"

class SceneSetup;

// The tray spaces its pieces 0.14 world units per cell of Length_1: a tray template draws its
// cells on that pitch, under its child "Cells".
constexpr float kTrayCellPitch = 0.14f;
// The box keeps ten guide planes, one per bottom cell of the held piece.
constexpr int kMaxBottomCells = 10;
// The flow runs levels 1, 2, 3 and round again.
constexpr int kLevelCount = 3;
// The most characters a talk line may show (its tags not counted): at the talk screen's 56-pixel
// font they fill the five lines that its 920 × 360 reference pixels hold, even in capitals.
constexpr size_t kLongestTalkLine = 160;

// A piece's cells as the box reads them: x one row, y one floor up, z one column, from the pivot.
using PieceCells = std::vector<glm::ivec3>;

// Loaded content, with the scene still unbuilt: no component has woken, so broken content can
// be looked at without running any of the game.
class GameContent {
public:
    GameContent(const engine::ContentFile& scene, engine::Resources& resources) : scene_(scene), resources_(resources) {}

    // The first scene object of that name that would be active, in creation order, as the
    // scene's own look-up finds it; nullptr when none.
    engine::GameObject* find(const std::string& name) const;
    // The flow controller's authored fields on "Main Camera"; nullptr when there are none.
    SceneSetup* setup() const;
    // A template by resource path ("Prefabs/SelectCube/TextCube_3"), nullptr when there is none.
    engine::GameObject* templateAt(const std::string& path) const;
    // Resource paths (without ".json") of every template below a folder of the assets, sorted.
    std::vector<std::string> templatesUnder(const std::string& folder) const;
    // The content file an object was read from, relative to the assets root ("Scene.json").
    std::string fileOf(const engine::GameObject& object) const;
    const std::string& root() const { return resources_.root(); }
    const engine::Resources& resources() const { return resources_; }

private:
    const engine::ContentFile& scene_;
    engine::Resources& resources_;
};

// One broken rule: the file (relative to the assets root), the field as content errors name it
// (empty when the fault is the file's own) and why. A warning is content that the game plays as
// it defines, which its author should still hear of; the rest is refused.
struct ContentProblem {
    std::string file;
    std::vector<std::string> field;
    std::string why;
    bool warning = false;
};

// Every broken rule, in a fixed order (so the first error is the same on every run).
std::vector<ContentProblem> checkGameRules(const GameContent& content);

// As a content error: "assets/Scene.json:40:26: Main Camera/components/EnterScript/levelData/0/
// floorNum: ...", the place found by reading the file again.
engine::ContentError describeProblem(const engine::Resources& resources, const ContentProblem& problem);

// The rules as the engine's content check: the first error refuses the content, and the warnings
// join the loader's in resources.warnings(). The programs that read the content from its folder
// hold it to them before their first frame; packitup-pack-content, before it packs the page's.
std::optional<engine::ContentError> gameContentRules(const engine::ContentFile& scene, engine::Resources& resources);
// Reads the content and holds it to the rules.
std::optional<engine::ContentError> loadGameContent(engine::Engine& engine);

// The cells a tray template draws: the meshes under its child "Cells", on the tray's cell pitch,
// floors counted from the lowest. Empty with `problem` set when they are not whole cells.
PieceCells trayTemplateCells(const engine::GameObject& trayTemplate, std::string& problem);
// A box template's EachCubePos as whole cells; `problem` set when an offset is not a whole number.
PieceCells boxTemplateCells(const engine::GameObject& boxTemplate, std::string& problem);
