// How the scene reaches the tray's own operations: PressTrigger calls a component's method by
// name on every press of the primary button (a finger's touch-down included), which is how the
// put-back GetBackCube is bound; RadiusCall lets content turn a given tray piece through the tray.
// Neither decides anything: the tray's operations test for themselves whether they apply.
#pragma once

#include <string>

#include "platform/objects/GameObject.h"
#include "platform/text/Json.h"

class SlectCubes;

class PressTrigger : public engine::Component {
public:
    static constexpr const char* kTypeName = "PressTrigger";

    engine::Ref<engine::Component> target;  // the component whose method is called
    std::string method;                     // declared by the target's type (content is checked)

    static void describe(engine::TypeBuilder<PressTrigger>& t);

    // In a frame in which the primary button went down: the bound method, once.
    void update() override;
};

class RadiusCall : public engine::Component {
public:
    static constexpr const char* kTypeName = "RadiusCall";

    engine::Ref<SlectCubes> tray;           // the tray that turns the piece
    engine::Ref<engine::GameObject> hitInfo;  // the tray piece to turn

    static void describe(engine::TypeBuilder<RadiusCall>& t);

    // The tray's Radius(hitInfo): a quarter turn of the piece. Nothing without a tray or a piece.
    void Radius();
};
