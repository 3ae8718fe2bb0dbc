// What goes with her gestures, so they read from above and by ear: a heart pops over her head
// when she claps, a small cloud when she sulks and a storm cloud when she is furious, each with
// its sound. Bound to the triggers of her animation controller, so whatever makes her clap or
// sulk brings them along.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/objects/GameObject.h"

class GirlReactions : public engine::Component {
public:
    static constexpr const char* kTypeName = "GirlReactions";
    static void describe(engine::TypeBuilder<GirlReactions>& t) {
        t.field("heart", &GirlReactions::heart)
            .field("cloud", &GirlReactions::cloud)
            .field("stormCloud", &GirlReactions::stormCloud)
            .field("overHead", &GirlReactions::overHead);
    }

    engine::Ref<engine::GameObject> heart;       // templates, each with a Popup that makes it pop and go
    engine::Ref<engine::GameObject> cloud;
    engine::Ref<engine::GameObject> stormCloud;
    // Where they appear, from her feet, in world units; each template's own position lifts it
    // from there, as a tall one (the storm cloud, with its rain) must sit higher to clear her head.
    glm::vec3 overHead{0.0f, 1.0f, 0.0f};

    void start() override;

    // Her animation controller was given `trigger`.
    void React(const std::string& trigger);

private:
    // A copy of the template over her head, lifted by the template's own position; any earlier one
    // still showing goes at once, so reactions in quick succession never stack up.
    void show(const engine::GameObject* tmpl);

    engine::Ref<engine::GameObject> shown_;
};

// A thing that pops up, rises a little, fades and is gone: it grows from a tenth of its size in
// `popSeconds`, rises `rise` over its life, fades its meshes over the last `fadeSeconds` and is
// destroyed after `lifetime` seconds.
class Popup : public engine::Component {
public:
    static constexpr const char* kTypeName = "Popup";
    static void describe(engine::TypeBuilder<Popup>& t) {
        t.field("lifetime", &Popup::lifetime)
            .field("popSeconds", &Popup::popSeconds)
            .field("fadeSeconds", &Popup::fadeSeconds)
            .field("rise", &Popup::rise);
    }

    float lifetime = 1.4f;
    float popSeconds = 0.18f;
    float fadeSeconds = 0.4f;
    float rise = 0.25f;

    // Starts small at once, so the frame it appears in never shows it at full size.
    void awake() override;
    void start() override;
    void update() override;

private:
    glm::vec3 fullSize_{1.0f};
    float age_ = 0.0f;
    bool fading_ = false;
};
