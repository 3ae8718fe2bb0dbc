// The engine: the one scene, the resource cache, time, delayed calls and routines, and the frame.
// One engine is one game: the game's app object makes one, loads content, then calls frame(dt)
// for every frame it shows. A new engine is a new game; nothing of the last one carries over.
//
// The frame, always in this order, whatever the order of the content files and whatever the
// order in which the services were first used:
//   1. the backend's input for this frame becomes the Input state
//   2. UI: a button released inside its rectangle calls its bound method    (service step Ui)
//   3. start() of every component not started yet, in the update order
//   4. update() of every active component, in the update order
//   5. routines and delayed calls that are due
//   6. animators, then particles, then tweens advance                    (service step Effects)
//   7. collision begin/end notices, from the colliders' current places   (service step Collisions)
//   8. pending destructions take effect
//   9. the renderer draws (front ends with a renderer only)              (service step Draw)
// The update order ranks component types (ComponentRegistry::setUpdateOrder, which the game
// calls where it registers its components); components of one rank go in the order they were
// made. Components created during a frame (in any step) first start and update on the next frame.
#pragma once

#include <concepts>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/engine/Input.h"
#include "platform/engine/Routine.h"
#include "platform/log/Log.h"
#include "platform/objects/Scene.h"

namespace engine {

// The frame steps that services own.
enum class FrameStep { Ui, Effects, Collisions, Draw };

// Where a service steps in the frame: in its step, services go by rank, lowest first, and those
// of one rank in the order they were made.
struct StepAt {
    FrameStep step;
    int rank = 0;
};

// The engine's services that own a step, in the order a frame steps them. A service names its
// entry as `static constexpr StepAt kStepAt`; one without a kStepAt owns no step.
namespace frame_order {
inline constexpr StepAt kUi{FrameStep::Ui, 0};                  // UiSystem: buttons
inline constexpr StepAt kAnimators{FrameStep::Effects, 0};      // Animators: state machines and poses
inline constexpr StepAt kParticles{FrameStep::Effects, 1};      // ParticleSystems
inline constexpr StepAt kTweens{FrameStep::Effects, 2};         // Tweens: moves, turns, scales, fades
inline constexpr StepAt kCollisions{FrameStep::Collisions, 0};  // PhysicsWorld: contact notices
inline constexpr StepAt kDraw{FrameStep::Draw, 0};              // the front end's renderer
}  // namespace frame_order

class Engine;

class Service {
public:
    virtual ~Service() = default;
    // The service's part of the frame, at its kStepAt.
    virtual void step() {}
    // The engine the service belongs to, set as it is made.
    Engine& engine() const { return *engine_; }

private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

template <class S>
concept SteppingService = requires {
    { S::kStepAt } -> std::convertible_to<StepAt>;
};

// An engine's time, which Time reads while that engine runs.
struct Clock {
    float deltaTime = 0.0f;  // seconds of this frame
    double time = 0.0;       // seconds since the first frame, this one included
    long frameCount = 0;     // frames run, this one included
};

// The running engine's time; outside any engine, that of an engine that has run no frame.
class Time {
public:
    static float deltaTime() { return clock_->deltaTime; }
    static double time() { return clock_->time; }
    static long frameCount() { return clock_->frameCount; }
    // This frame's length in sixtieths of a second: 1 at 60 frames a second, 0.5 at 120. A rule
    // the game states per frame at 60 Hz scales by it, so that it feels the same at any frame
    // rate; exactly 1 for a frame of 1/60 s, so play at 60 Hz is untouched. 1 before any frame.
    static float sixtieths() { return clock_->deltaTime > 0.0f ? clock_->deltaTime / (1.0f / 60.0f) : 1.0f; }

private:
    friend class Engine;
    static inline const Clock kNoFrames{};
    static inline const Clock* clock_ = &kNoFrames;
};

struct EngineConfig {
    std::string assetsRoot = "assets";
    // Where the content is read from: the folder assetsRoot on disk (diskContentFiles), or the
    // page's archive. Required; the caller chooses, so that the page links no disk reader.
    std::shared_ptr<const ContentFiles> contentFiles{};
    std::optional<uint32_t> seed{};  // none: seeded from the clock
};

// An engine that reads the assets folder at `root` from disk: the desktop and headless programs,
// the tools and the tests. Defined apart (OnDiskConfig.cpp), so that the page links no disk reader.
EngineConfig onDiskConfig(const std::string& root, std::optional<uint32_t> seed = {});

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running now (there is one at a time).
    static Engine& current();
    static bool exists();

    Scene& scene() { return *scene_; }
    Resources& resources() { return *resources_; }
    // Where the front end writes raw input between frames; read this frame's state via Input.
    InputQueue& inputQueue() { return inputQueue_; }
    const InputState& input() const { return input_; }
    InputState& input() { return input_; }

    // Reads and checks every content file, holds it to `check` if one is given, then builds the
    // scene from assets/Scene.json.
    std::optional<ContentError> loadContent(const ContentCheck& check = {});

    // Runs one frame of `dt` seconds.
    void frame(float dt);

    // The engine's services (tweens, physics, UI, a renderer, the game's own per-run state...): one
    // of each type per engine, made on first use, stepped at their kStepAt, and gone with the
    // engine, so a new engine is a new game. A service may keep its constructor private and
    // befriend Engine.
    template <class S>
    S& service();

    // --- delayed calls and routines (use the free functions below) ---
    void invoke(Component& component, const std::string& method, float delaySeconds);
    void cancelInvoke(Component& component, const std::string& method);
    void startRoutine(Component& component, const std::string& name, Routine routine);
    void stopRoutine(Component& component, const std::string& name);
    bool routineRunning(Component& component, const std::string& name) const;

private:
    struct DelayedCall {
        Ref<Component> owner;
        std::string method;
        double due;
        long madeInFrame;
        bool cancelled = false;
    };
    struct RunningRoutine {
        Ref<Component> owner;
        std::string name;
        Routine routine;
        double resumeAt = 0.0;  // for WaitSeconds
        long yieldedInFrame = 0;
        bool stopped = false;
    };

    struct SteppingEntry {
        StepAt at;
        Service* service;
    };

    void runSteps(FrameStep step);
    // Puts a service just made into its step, after those of lower or equal rank.
    void addStepping(StepAt at, Service& service);
    static size_t& serviceTypeCount();
    void startAndUpdateComponents();
    void runDueRoutinesAndCalls();
    static bool ownerGone(const Ref<Component>& owner);
    // Runs a routine to its next yield and notes when it wants to go on.
    void advance(RunningRoutine& running);

    // What is the engine's alone, first so that it outlives the objects, the routines and the
    // services that use it: its objects' table, its time, its frame's log lines, its random numbers.
    ObjectRegistry objects_;
    Clock clock_;
    std::vector<std::string> logLines_;
    std::mt19937 random_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Scene> scene_;
    InputQueue inputQueue_;
    InputState input_;
    std::vector<std::unique_ptr<Service>> services_;  // by service type index
    std::vector<SteppingEntry> stepping_;              // in the frame's order
    static constexpr size_t kNoStepRunning = size_t(-1);
    size_t stepCursor_ = kNoStepRunning;  // the entry of stepping_ stepping now
    std::list<DelayedCall> delayedCalls_;
    std::list<RunningRoutine> routines_;
};

template <class S>
S& Engine::service() {
    static const size_t index = serviceTypeCount()++;
    if (services_.size() <= index) services_.resize(index + 1);
    if (!services_[index]) {
        services_[index].reset(new S());
        services_[index]->engine_ = this;
        if constexpr (SteppingService<S>) addStepping(S::kStepAt, *services_[index]);
    }
    return static_cast<S&>(*services_[index]);
}

// Calls `method` (declared in the component's type) after `delaySeconds`, unless its object is
// gone or marked for destruction by then. The name identifies the call for cancelInvoke.
void invoke(Component& component, const std::string& method, float delaySeconds);
void cancelInvoke(Component& component, const std::string& method);
// Runs the routine's first step at once; later steps as its yields ask. It dies with its object.
void startRoutine(Component& component, const std::string& name, Routine routine);
// Stops every routine of that name on the component; a no-op when there is none.
void stopRoutine(Component& component, const std::string& name);

}  // namespace engine
