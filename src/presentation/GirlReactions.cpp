/*
 * Answers animation triggers with a sound and a popup, and runs each popup's short life. React
 * maps a trigger name to a template, and show copies it into the scene after destroying the copy
 * it made before. From there Popup drives itself: awake shrinks it, start launches the tweens, and
 * update counts its age until it destroys its own object.
 */
#include "presentation/GirlReactions.h"

#include <algorithm>

#include "core/GameSounds.h"
#include "platform/engine/Engine.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tween.h"
#include "platform/world/MeshRenderer.h"

void GirlReactions::start() {
    auto* animator = gameObject().getComponent<engine::Animator>();
    if (!animator) return;
    // The callback holds a Ref instead of a bare this, so a trigger arriving once the component is
    // gone does nothing.
    animator->onTrigger([self = engine::Ref<GirlReactions>(this)](const std::string& trigger) {
        if (GirlReactions* reactions = self.get()) reactions->React(trigger);
    });
}

void GirlReactions::React(const std::string& trigger) {
    if (trigger == "Clap") {
        playSound(engine(), GameSound::Clap);
        show(heart.get());
    } else if (trigger == "UnHappy") {
        playSound(engine(), GameSound::Sulk);
        show(cloud.get());
    } else if (trigger == "VaryUnHappy") {
        playSound(engine(), GameSound::Sulk);
        show(stormCloud.get());
    }
}

void GirlReactions::show(const engine::GameObject* tmpl) {
    if (!tmpl) return;
    if (shown_) scene().destroy(shown_.get());
    engine::GameObject* copy = scene().instantiate(*tmpl);
    copy->transform().setPosition(transform().position() + overHead + tmpl->transform().localPosition());
    shown_ = engine::Ref<engine::GameObject>(copy);
}

namespace {

void fadeAll(engine::GameObject& object, float seconds) {
    // Each material slot gets its own fade; an object without a renderer still passes the fade on
    // to its children.
    if (auto* renderer = object.getComponent<engine::MeshRenderer>())
        for (int m = 0; m < int(renderer->materials.size()); ++m) engine::tween::fade(object, m, 0.0f, seconds, engine::Ease::InQuad);
    for (int i = 0; i < object.transform().childCount(); ++i) fadeAll(*object.transform().child(i), seconds);
}

}  // namespace

void Popup::awake() {
    fullSize_ = transform().localScale();
    transform().setLocalScale(fullSize_ * 0.1f);
}

// Placed by then: whoever made it has set where it appears.
void Popup::start() {
    engine::tween::scale(gameObject(), fullSize_, popSeconds, engine::Ease::OutCubic);
    engine::tween::move(gameObject(), transform().position() + glm::vec3(0.0f, rise, 0.0f), lifetime, engine::Ease::OutSine);
}

void Popup::update() {
    age_ += engine::Time::deltaTime();
    if (!fading_ && age_ >= lifetime - fadeSeconds) {
        fading_ = true;
        // Fades over the time left, not fadeSeconds, so a late frame still ends on time: at age
        // 1.1 of 1.4 it takes 0.3 s.
        fadeAll(gameObject(), std::max(0.0f, lifetime - age_));
    }
    if (age_ >= lifetime) scene().destroy(&gameObject());
}
