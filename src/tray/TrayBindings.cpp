/*
 * Describes the fields of both components to the engine and acts on them at run time.
 * PressTrigger's target and method are tested while content loads, and update then passes them on
 * without testing them again. RadiusCall declares Radius by name and looks up its two references
 * afresh at each call.
 */
#include "tray/TrayBindings.h"

#include "platform/engine/Input.h"
#include "platform/objects/MethodCall.h"
#include "tray/SlectCubes.h"

void PressTrigger::describe(engine::TypeBuilder<PressTrigger>& t) {
    t.field("target", &PressTrigger::target)
        .field("method", &PressTrigger::method)
        .check([](PressTrigger& trigger, const engine::Json& fields, engine::LoadContext& ctx) {
            // A binding that could never call anything is a content error, not a silent no-op.
            const engine::Component* bound = trigger.target.get();
            if (!bound) return ctx.failAtField(fields, "target", "a press trigger needs a target");
            // An empty answer means the method can be called, and the check then passes.
            const std::string missing = engine::missingMethod(*bound, trigger.method, "to call on a press");
            return missing.empty() || ctx.failAtField(fields, "method", missing);
        });
}

void PressTrigger::update() {
    if (engine::Input::buttonDown()) engine::callMethodByName(target.get(), method);
}

void RadiusCall::describe(engine::TypeBuilder<RadiusCall>& t) {
    t.field("tray", &RadiusCall::tray).field("hitInfo", &RadiusCall::hitInfo).method("Radius", &RadiusCall::Radius);
}

void RadiusCall::Radius() {
    if (SlectCubes* bound = tray.get()) bound->Radius(hitInfo.get());
}
