/*
 * Flips the audio service's mute flag from the button or the M key, then redraws from that flag,
 * keeping no copy that could drift from it.
 */
#include "presentation/MuteButton.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/sound/Audio.h"

namespace {

constexpr glm::vec4 kSoundOn{0.26f, 0.62f, 0.86f, 1.0f};
constexpr glm::vec4 kSoundOff{0.55f, 0.55f, 0.58f, 1.0f};

}  // namespace

void MuteButton::start() { show(); }

void MuteButton::update() {
    if (engine::Input::keyPressed(engine::Key::M)) Switch();
}

void MuteButton::Switch() {
    engine::Audio& audio = engine().service<engine::Audio>();
    audio.setMuted(!audio.muted());
    show();
}

// Label and icon are checked separately, so with one unset the other still updates.
void MuteButton::show() {
    const bool muted = engine().service<engine::Audio>().muted();
    if (engine::Text* text = label.get()) text->text = muted ? "Sound off" : "Sound on";
    if (engine::Image* image = icon.get()) image->color = muted ? kSoundOff : kSoundOn;
}
