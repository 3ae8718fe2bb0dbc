/*
 * Builds one JSON object that describes the current frame, read from the live scene and the
 * engine's services. traceFrame owns a single JsonWriter and hands it to the helpers in turn. Each
 * helper appends one key with its complete value, so the order of the calls is the order of the
 * keys, and every bracket a helper opens it must also close. Absent scene objects are written as
 * null, empty strings or empty lists, so the top-level keys are the same in every frame.
 */
#include "app/Trace.h"

#include <cmath>

#include "app/ReplayHooks.h"
#include "box/Box.h"
#include "core/GameManager.h"
#include "pieces/SlectCube.h"
#include "platform/engine/Engine.h"
#include "platform/motion/Animator.h"
#include "platform/sound/Audio.h"
#include "platform/text/JsonWriter.h"
#include "platform/ui/Ui.h"
#include "platform/world/MeshRenderer.h"
#include "presentation/GirdFriend.h"

namespace {

Box* findBox(engine::Scene& scene) {
    engine::GameObject* box = scene.find("Box");
    return box ? box->getComponent<Box>() : nullptr;
}

void writeHeld(engine::JsonWriter& json, const Box* box) {
    // The name comes from the template m_cube, not from the copy shown over the box. The pivot is
    // one-based (column, row, floor), unlike the zero-based cells under "filled": pivot [3,2,1] is
    // the cell listed there as [0,2,1].
    json.key("held");
    if (!box || !box->m_cube) {
        json.null();
        return;
    }
    json.open('{').key("template").string(box->m_cube->name());
    json.key("pivot").vector(box->Pos, 3).key("valid").boolean(box->isPut).close('}');
}

void writeBox(engine::JsonWriter& json, const Box* box) {
    json.key("box");
    if (!box) {
        json.null();
        return;
    }
    json.open('{').key("size").open('[').number(box->floorNum).number(box->columnNum).number(box->rowNum).close(']');
    json.key("filled").open('[');
    // The bounds come from the grid itself, not from floorNum and the other sizes, so a grid
    // emptied between levels gives an empty list while "size" still reports the fields.
    for (size_t f = 0; f < box->m_Box().size(); ++f)
        for (size_t c = 0; c < box->m_Box()[f].size(); ++c)
            for (size_t r = 0; r < box->m_Box()[f][c].size(); ++r)
                if (box->m_Box()[f][c][r] == 1) json.open('[').number(double(f)).number(double(c)).number(double(r)).close(']');
    // Counts pieces, not cells: packing a piece of four cells adds four entries to "filled" but
    // one here.
    json.close(']').key("packed").number(double(box->setCube().size())).close('}');
}

// The line the talk screen shows now: the rich text of its child 1; "" without a talk screen.
std::string talkLine(engine::Scene& scene) {
    engine::GameObject* talk = scene.find("TalkUI(Clone)");
    engine::GameObject* label = talk ? talk->transform().child(1) : nullptr;
    auto* text = label ? label->getComponent<engine::RichText>() : nullptr;
    return text ? text->visibleText() : "";
}

void writeGirl(engine::JsonWriter& json, engine::Scene& scene) {
    engine::GameObject* object = scene.find("GirdFriend");
    auto* girl = object ? object->getComponent<GirdFriend>() : nullptr;
    auto* animator = object ? object->getComponent<engine::Animator>() : nullptr;
    // Unlike "held" and "box", this is an object even when the girl is missing; its fields are
    // then empty strings.
    json.key("girl").open('{');
    json.key("state").string(girl ? engine::enumName(girl->m_State) : "");
    json.key("anim").string(animator ? animator->currentState() : "");
    json.key("line").string(talkLine(scene)).close('}');
}

// A tray piece counts as shown while its meshes are drawn: the tray hides the piece the box holds
// by switching off every renderer below it but those of its "Text..." labels.
bool meshesShown(const engine::GameObject& object) {
    if (auto* renderer = object.getComponent<engine::MeshRenderer>();
        renderer && !renderer->enabled && !object.name().starts_with("Text"))
        return false;
    // Inactive children are skipped, so a part that is switched off does not make the whole piece
    // count as hidden. A label's own children are still checked.
    for (int i = 0; i < object.transform().childCount(); ++i) {
        const engine::GameObject& child = *object.transform().child(i);
        if (child.activeSelf() && !meshesShown(child)) return false;
    }
    return true;
}

bool shownInTray(const engine::GameObject& piece) { return piece.activeInHierarchy() && meshesShown(piece); }

void writeTray(engine::JsonWriter& json, engine::Engine& engine) {
    json.key("tray").open('[');
    engine::GameObject* tray = engine.scene().find("Cubes");
    // Without a tray the loop ends at once and the list stays empty.
    for (int i = 0; tray && i < tray->transform().childCount(); ++i) {
        engine::GameObject& object = *tray->transform().child(i);
        auto* piece = object.getComponent<SlectCube>();
        if (!piece || object.destroying()) continue;
        json.open('{').key("name").string(object.name()).key("whichCube").number(piece->whichCube);
        json.key("turns").number(piece->HowMonyRadius).key("model").string(piece->whichKindModel);
        json.key("class").string(engine::enumName(piece->m_CubeClass)).key("shown").boolean(shownInTray(object));
        // The path uses the child index, which can differ from the position in this list because
        // of the skip above: if child 0 is skipped, the first entry is located by "Cubes/1". A
        // piece with no screen point is written as [0,0].
        glm::vec2 screen = replayPointOf(engine, "Cubes/" + std::to_string(i)).value_or(glm::vec2(0.0f));
        json.key("screen").open('[').number(std::round(screen.x)).number(std::round(screen.y)).close(']').close('}');
    }
    json.close(']');
}

}  // namespace

std::string traceFrame(engine::Engine& engine) {
    GameManager& game = engine.service<GameManager>();
    Box* box = findBox(engine.scene());
    engine::JsonWriter json;
    json.open('{');
    json.key("frame").number(double(engine::Time::frameCount())).key("t").number(engine::Time::time());
    json.key("state").string(engine::enumName(game.gameState)).key("level").number(game.whichLevel);
    json.key("fill").number(game.nowHowMuchFull).key("mood").number(game.moodOfGirgFriend);
    json.key("screens").open('[');
    for (const auto& screen : game.openScreens())
        if (screen) json.string(screen->name());
    json.close(']');
    writeTray(json, engine);
    writeHeld(json, box);
    writeBox(json, box);
    writeGirl(json, engine.scene());
    json.key("log").open('[');
    for (const auto& line : engine::Log::thisFrame()) json.string(line);
    json.close(']');
    json.key("sounds").open('[');
    for (const auto& sound : engine.service<engine::Audio>().thisFrame()) json.string(sound);
    json.close(']').close('}');
    return json.text();
}
