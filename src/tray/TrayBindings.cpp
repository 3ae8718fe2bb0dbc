#include "tray/TrayBindings.h"

#include "platform/Input.h"
#include "tray/SlectCubes.h"

void PressTrigger::describe(engine::TypeBuilder<PressTrigger>& t) {
    t.field("target", &PressTrigger::target)
        .field("method", &PressTrigger::method)
        .check([](PressTrigger& trigger, const engine::Json& fields, engine::LoadContext& ctx) {
            // A binding that could never call anything is a content error, not a silent no-op.
            const engine::Component* bound = trigger.target.get();
            if (!bound) return ctx.failAtField(fields, "target", "a press trigger needs a target");
            if (bound->type().findMethod(trigger.method)) return true;
            std::string known;
            for (const auto& entry : bound->type().methods) known += (known.empty() ? "" : ", ") + entry.first;
            return ctx.failAtField(fields, "method",
                                   bound->type().name + " has no method \"" + trigger.method + "\" to call on a press (it declares " +
                                       (known.empty() ? std::string("none") : known) + ")");
        });
}

void PressTrigger::update() {
    if (!engine::Input::buttonDown()) return;
    engine::Component* bound = target.get();
    if (!bound || bound->gameObject().destroying()) return;
    if (const auto* call = bound->type().findMethod(method)) (*call)(*bound);
}

void RadiusCall::describe(engine::TypeBuilder<RadiusCall>& t) {
    t.field("tray", &RadiusCall::tray).field("hitInfo", &RadiusCall::hitInfo).method("Radius", &RadiusCall::Radius);
}

void RadiusCall::Radius() {
    if (SlectCubes* bound = tray.get()) bound->Radius(hitInfo.get());
}
