// The trash can on the scene object "Trash_Can": it tells the tray whether the piece being dragged
// toward it touches it. It keeps no state of its own; the tray owns the discard itself.
#pragma once

#include "platform/objects/GameObject.h"

class Trash_Can : public engine::Component {
public:
    static constexpr const char* kTypeName = "Trash_Can";

    // A tray piece's shape (a direct child of a piece on the tray pieces' layer) began touching
    // the can: the piece may be thrown away.
    void onCollisionEnter(engine::GameObject& other) override;
    // It stopped touching: a release now puts the piece back in its slot.
    void onCollisionExit(engine::GameObject& other) override;

private:
    void tellTray(engine::GameObject& other, bool touching) const;
};
