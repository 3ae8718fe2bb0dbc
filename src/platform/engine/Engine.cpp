#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
Engine* currentEngine = nullptr;
// Time is a double summed frame by frame; a due time reached but for rounding still counts.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine(EngineConfig config)
    : resources_(std::make_unique<Resources>(config.assetsRoot, config.contentFiles)), scene_(std::make_unique<Scene>(*this)) {
    assert(!currentEngine && "one engine at a time");
    assert(config.contentFiles && "an engine reads its content from somewhere");
    currentEngine = this;
    Time::deltaTime_ = 0.0f;
    Time::time_ = 0.0;
    Time::frameCount_ = 0;
    Log::beginFrame();
    if (config.seed) Random::seed(*config.seed);
}

Engine::~Engine() {
    routines_.clear();  // coroutine frames may refer to components: they go first
    delayedCalls_.clear();
    stepping_.clear();
    services_.clear();
    scene_.reset();
    resources_.reset();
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
    const auto later = std::find_if(stepping_.begin(), stepping_.end(), [&](const SteppingEntry& entry) {
        return entry.at.step > at.step || (entry.at.step == at.step && entry.at.rank > at.rank);
    });
    const size_t place = size_t(later - stepping_.begin());
    stepping_.insert(later, {at, &service});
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
    Time::deltaTime_ = dt;
    Time::time_ += dt;
    ++Time::frameCount_;
    scene_->frameCount = Time::frameCount_;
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
        if (c->createdInFrame_ == Time::frameCount_ || !c->gameObject().activeInHierarchy()) continue;
        c->started_ = true;
        c->start();
    }
    std::erase_if(waiting, [](const Component* c) { return c->started_; });
    const std::vector<Component*>& updating = scene_->componentsToUpdate();
    for (size_t i = 0; i < updating.size(); ++i) {
        Component* c = updating[i];
        if (c->createdInFrame_ == Time::frameCount_ || !c->started_ || !c->gameObject().activeInHierarchy()) continue;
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
    delayedCalls_.push_back({Ref<Component>(&component), method, Time::time_ + delaySeconds, Time::frameCount_});
}

void Engine::cancelInvoke(Component& component, const std::string& method) {
    Ref<Component> owner(&component);
    for (auto& call : delayedCalls_)
        if (call.owner == owner && call.method == method) call.cancelled = true;
}

// --- routines ----------------------------------------------------------------------------------

void Engine::advance(RunningRoutine& running) {
    running.routine.step();
    running.yieldedInFrame = Time::frameCount_;
    if (running.routine.done()) return;
    const auto& promise = running.routine.promise();
    running.resumeAt =
        promise.wait == Routine::promise_type::Wait::Seconds ? Time::time_ + promise.seconds : Time::time_;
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
    long frame = Time::frameCount_;
    double now = Time::time_ + kTimeEpsilon;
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
