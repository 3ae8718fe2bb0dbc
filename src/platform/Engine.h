// The engine: the one scene, the resource cache, time, delayed calls and routines, and the frame.
// One engine is one game: the game's app object makes one, loads content, then calls frame(dt)
// for every frame it shows. A new engine is a new game; nothing of the last one carries over.
//
// The frame, always in this order:
//   1. the backend's input for this frame becomes the Input state
//   2. UI: a button released inside its rectangle calls its bound method
//   3. start() of every component not started yet, in creation order
//   4. update() of every active component, in creation order
//   5. routines and delayed calls that are due
//   6. tweens, animators and particles advance
//   7. collision begin/end notices (overlaps recomputed from the colliders' current places)
//   8. pending destructions take effect
//   9. the renderer draws (front ends with a renderer only)
// Components created during a frame (in any step) first start and update on the next frame.
// Because step 4 walks creation order, an event posted by a component created before the level
// flow controller is handled by that controller's dispatch in the same frame; one posted by a
// component created after it waits for the next frame.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Content.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

namespace engine {

// The frame steps that services own.
enum class FrameStep { Ui, Effects, Collisions, Draw };

class Service {
public:
    virtual ~Service() = default;
    virtual void step(FrameStep) {}
};

class Time {
public:
    static float deltaTime() { return deltaTime_; }  // seconds of this frame
    static double time() { return time_; }           // seconds since the first frame, this one included
    static long frameCount() { return frameCount_; } // frames run, this one included
    // This frame's length in sixtieths of a second: 1 at 60 frames a second, 0.5 at 120. A rule
    // the game states per frame at 60 Hz scales by it, so that it feels the same at any frame
    // rate; exactly 1 for a frame of 1/60 s, so play at 60 Hz is untouched. 1 before any frame.
    static float sixtieths() { return deltaTime_ > 0.0f ? deltaTime_ / (1.0f / 60.0f) : 1.0f; }

private:
    friend class Engine;
    static inline float deltaTime_ = 0.0f;
    static inline double time_ = 0.0;
    static inline long frameCount_ = 0;
};

struct EngineConfig {
    std::string assetsRoot = "assets";
    // Where the content is read from: the folder assetsRoot on disk (diskContentFiles), or the
    // page's archive. Required; the caller chooses, so that the page links no disk reader.
    std::shared_ptr<const ContentFiles> contentFiles{};
    std::optional<uint32_t> seed{};  // none: seeded from the clock
};

// An engine that reads the assets folder at `root` from disk: the desktop and headless programs,
// the tools and the tests. Defined with the disk reader, which the page does not link.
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
    // of each type per engine, made on first use, told of the frame steps they own, and gone with
    // the engine, so a new engine is a new game. A service may keep its constructor private and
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

    void runSteps(FrameStep step);
    static size_t& serviceTypeCount();
    void startAndUpdateComponents();
    void runDueRoutinesAndCalls();
    static bool ownerGone(const Ref<Component>& owner);
    // Runs a routine to its next yield and notes when it wants to go on.
    void advance(RunningRoutine& running);

    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Scene> scene_;
    InputQueue inputQueue_;
    InputState input_;
    std::vector<std::unique_ptr<Service>> services_;  // by service type index
    std::vector<Service*> serviceOrder_;               // in the order they were made
    std::list<DelayedCall> delayedCalls_;
    std::list<RunningRoutine> routines_;
};

template <class S>
S& Engine::service() {
    static const size_t index = serviceTypeCount()++;
    if (services_.size() <= index) services_.resize(index + 1);
    if (!services_[index]) {
        services_[index].reset(new S());
        serviceOrder_.push_back(services_[index].get());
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
