#include "platform/engine/Engine.h"

#include <cassert>
#include <utility>

namespace engine {

namespace {
Engine* currentEngine = nullptr;
// Time is a double summed frame by frame; a due time reached but for rounding still counts.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// The engine's own table, time, log lines and generator are put in use before anything of it is
// made: its templates and its scene are objects of its table.
Engine::Engine(EngineConfig config) : random_(config.seed ? std::mt19937(*config.seed) : Random::unseeded()) {
    assert(!currentEngine && "one engine at a time");
    assert(config.contentFiles && "an engine reads its content from somewhere");
    currentEngine = this;
    ObjectRegistry::use(&objects_);
    Time::clock_ = &clock_;
    Log::keepLinesIn(&logLines_);
    Random::drawFrom(&random_);
    resources_ = std::make_unique<Resources>(config.assetsRoot, config.contentFiles);
    scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    routines_.clear();  // coroutine frames may refer to components: they go first
    delayedCalls_.clear();
    stepping_.clear();
    services_.clear();
    scene_.reset();
    resources_.reset();
    Random::drawFrom(nullptr);
    Log::keepLinesIn(nullptr);
    Time::clock_ = &Time::kNoFrames;
    ObjectRegistry::use(nullptr);
    currentEngine = nullptr;
}

Engine& Engine::current() {
    assert(currentEngine && "no engine is running");
    return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

// The resource cache's way in for the game: the running engine's templates.
GameObject* Resources::load(const std::string& path) {
    return Engine::exists() ? Engine::current().resources().get(path) : nullptr;
}

std::optional<ContentError> Engine::loadContent(const ContentCheck& check) {
    if (auto error = resources_->loadEverything()) return error;
    ContentFile scene = resources_->takeScene();
    if (check)
        if (auto error = check(scene, *resources_)) return error;
    scene_->adopt(std::move(scene.objects));
    return std::nullopt;
}

size_t& Engine::serviceTypeCount() {
    static size_t count = 0;
    return count;
}

void Engine::addStepping(StepAt at, Service& service) {
    // At the end, then back past every service that steps after it.
    stepping_.push_back({at, &service});
    size_t place = stepping_.size() - 1;
    for (; place > 0; --place) {
        const StepAt before = stepping_[place - 1].at;
        if (before.step < at.step || (before.step == at.step && before.rank <= at.rank)) break;
        std::swap(stepping_[place], stepping_[place - 1]);
    }
    // Made while a step runs: one whose place is still ahead steps this frame, one whose place
    // has been passed from the next frame on, and the service stepping now is not stepped again.
    if (stepCursor_ != kNoStepRunning && place <= stepCursor_) ++stepCursor_;
}

void Engine::runSteps(FrameStep step) {
    for (stepCursor_ = 0; stepCursor_ < stepping_.size(); ++stepCursor_)
        if (stepping_[stepCursor_].at.step == step) stepping_[stepCursor_].service->step();
    stepCursor_ = kNoStepRunning;
}

void Engine::frame(float dt) {
    clock_.deltaTime = dt;
    clock_.time += dt;
    ++clock_.frameCount;
    scene_->frameCount = clock_.frameCount;
    Log::beginFrame();

    input_.beginFrame(inputQueue_);
    runSteps(FrameStep::Ui);
    startAndUpdateComponents();
    runDueRoutinesAndCalls();
    runSteps(FrameStep::Effects);
    runSteps(FrameStep::Collisions);
    scene_->sweepDestroyed();
    runSteps(FrameStep::Draw);
}

void Engine::startAndUpdateComponents() {
    // Components made during these steps join the lists at the next frame's call.
    scene_->orderNewComponents();
    std::vector<Component*>& waiting = scene_->componentsToStart();
    for (size_t i = 0; i < waiting.size(); ++i) {
        Component* c = waiting[i];
        if (c->createdInFrame_ == clock_.frameCount || !c->gameObject().activeInHierarchy()) continue;
        c->started_ = true;
        c->start();
    }
    std::erase_if(waiting, [](const Component* c) { return c->started_; });
    const std::vector<Component*>& updating = scene_->componentsToUpdate();
    for (size_t i = 0; i < updating.size(); ++i) {
        Component* c = updating[i];
        if (c->createdInFrame_ == clock_.frameCount || !c->started_ || !c->gameObject().activeInHierarchy()) continue;
        c->update();
    }
}

bool Engine::ownerGone(const Ref<Component>& owner) {
    Component* c = owner.get();
    return !c || c->gameObject().destroying();
}

// --- delayed calls -----------------------------------------------------------------------------

void Engine::invoke(Component& component, const std::string& method, float delaySeconds) {
    if (!component.type().findMethod(method)) {
        Log::line("invoke: " + component.type().name + " declares no method " + method);
        return;
    }
    delayedCalls_.push_back({Ref<Component>(&component), method, clock_.time + delaySeconds, clock_.frameCount});
}

void Engine::cancelInvoke(Component& component, const std::string& method) {
    Ref<Component> owner(&component);
    for (auto& call : delayedCalls_)
        if (call.owner == owner && call.method == method) call.cancelled = true;
}

// --- routines ----------------------------------------------------------------------------------

void Engine::advance(RunningRoutine& running) {
    running.routine.step();
    running.yieldedInFrame = clock_.frameCount;
    if (running.routine.done()) return;
    const auto& promise = running.routine.promise();
    running.resumeAt =
        promise.wait == Routine::promise_type::Wait::Seconds ? clock_.time + promise.seconds : clock_.time;
}

void Engine::startRoutine(Component& component, const std::string& name, Routine routine) {
    if (!routine.valid()) return;
    routines_.push_back({Ref<Component>(&component), name, std::move(routine)});
    advance(routines_.back());
}

void Engine::stopRoutine(Component& component, const std::string& name) {
    Ref<Component> owner(&component);
    for (auto& running : routines_)
        if (running.owner == owner && running.name == name) running.stopped = true;
}

bool Engine::routineRunning(Component& component, const std::string& name) const {
    Ref<Component> owner(&component);
    for (const auto& running : routines_)
        if (running.owner == owner && running.name == name && !running.stopped && !running.routine.done()) return true;
    return false;
}

void Engine::runDueRoutinesAndCalls() {
    long frame = clock_.frameCount;
    double now = clock_.time + kTimeEpsilon;
    // Only what existed when this step began runs now; what it starts waits for a later frame.
    size_t routineCount = routines_.size();
    auto routine = routines_.begin();
    for (size_t i = 0; i < routineCount; ++i, ++routine) {
        if (routine->stopped || routine->routine.done() || ownerGone(routine->owner)) continue;
        if (routine->yieldedInFrame < frame && now >= routine->resumeAt) advance(*routine);
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.stopped || r.routine.done() || ownerGone(r.owner); });

    size_t callCount = delayedCalls_.size();
    auto call = delayedCalls_.begin();
    for (size_t i = 0; i < callCount; ++i, ++call) {
        if (call->cancelled || ownerGone(call->owner) || call->madeInFrame >= frame || now < call->due) continue;
        call->cancelled = true;  // fires once
        Component& target = *call->owner;
        (*target.type().findMethod(call->method))(target);
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& c) { return c.cancelled || ownerGone(c.owner); });
}

void invoke(Component& component, const std::string& method, float delaySeconds) {
    component.engine().invoke(component, method, delaySeconds);
}
void cancelInvoke(Component& component, const std::string& method) {
    component.engine().cancelInvoke(component, method);
}
void startRoutine(Component& component, const std::string& name, Routine routine) {
    component.engine().startRoutine(component, name, std::move(routine));
}
void stopRoutine(Component& component, const std::string& name) {
    component.engine().stopRoutine(component, name);
}

}  // namespace engine
