#include "tray/Trash_Can.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "tray/SlectCubes.h"

void Trash_Can::onCollisionEnter(engine::GameObject& other) { tellTray(other, true); }

void Trash_Can::onCollisionExit(engine::GameObject& other) { tellTray(other, false); }

void Trash_Can::tellTray(engine::GameObject& other, bool touching) const {
    // Only the shapes of tray pieces count: their parent is the piece, on the tray pieces' layer.
    const engine::GameObject* parent = other.transform().parent();
    if (!parent || parent->layer() != SlectCubes::kTrayPieceLayer) return;
    engine::Log::line(touching ? "丢弃物品" : "放弃丢弃物品");
    engine::GameObject* cubes = scene().find("Cubes");
    if (auto* tray = cubes ? cubes->getComponent<SlectCubes>() : nullptr) tray->isCoulsDrop = touching;
}
