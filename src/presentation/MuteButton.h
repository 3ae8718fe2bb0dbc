// The sound switch during play: a small button beside the restart button, and the M key. Muting
// is the player's setting for this run, kept by the audio service, so a level built again (and
// this button with it) shows it as it was left.
#pragma once

#include "platform/objects/GameObject.h"
#include "platform/ui/UiWidgets.h"

class MuteButton : public engine::Component {
public:
    static constexpr const char* kTypeName = "MuteButton";
    static void describe(engine::TypeBuilder<MuteButton>& t) {
        t.field("label", &MuteButton::label)
            .field("icon", &MuteButton::icon)
            .method("Switch", &MuteButton::Switch);
    }

    engine::Ref<engine::Text> label;   // "Sound on" or "Sound off"
    engine::Ref<engine::Image> icon;   // its background: bright while sound is on, grey while off

    void start() override;
    void update() override;

    // Mutes or unmutes every sound.
    void Switch();

private:
    void show();
};
