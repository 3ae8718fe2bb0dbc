// Shared fixtures of the engine tests: a scratch assets folder and a probe component that writes
// what happens to it into a journal.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/engine/Engine.h"

namespace enginetest {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

struct Probe : engine::Component {
    static constexpr const char* kTypeName = "Probe";
    using ComponentKinds = engine::Kinds<Probe>;  // InheritedProbe derives from it
    static void describe(engine::TypeBuilder<Probe>& t) {
        t.field("label", &Probe::label)
            .field("speed", &Probe::speed)
            .field("count", &Probe::count)
            .field("enabledAtStart", &Probe::enabledAtStart)
            .field("target", &Probe::target)
            .field("peer", &Probe::peer)
            .field("targets", &Probe::targets)
            .field("offset", &Probe::offset)
            .method("Ping", &Probe::Ping);
    }
    std::string label;
    float speed = 1.0f;
    int count = 0;
    bool enabledAtStart = false;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> peer;
    std::vector<engine::Ref<engine::GameObject>> targets;
    glm::vec3 offset{0.0f};

    // A probe added in code awakes before its label is set: it then goes by its object's name.
    void awake() override { journal().push_back((label.empty() ? gameObject().name() : label) + ".awake"); }
    void start() override { journal().push_back(label + ".start"); }
    void update() override { journal().push_back(label + ".update"); }
    void Ping() { journal().push_back(label + ".Ping@" + std::to_string(engine::Time::frameCount())); }
};

// A folder of content files made for one test and removed after it.
class ScratchAssets {
public:
    ScratchAssets() {
        root_ = std::filesystem::temp_directory_path() /
                ("packitup-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(root_);
    }
    ~ScratchAssets() { std::filesystem::remove_all(root_); }
    void write(const std::string& relative, const std::string& text) const {
        auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string root() const { return root_.string(); }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path root_;
};

// An engine over a scratch assets folder, with the probe registered and the journal emptied.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::componentType<Probe>();
        journal().clear();
    }
    engine::Engine& makeEngine() {
        engine_ = std::make_unique<engine::Engine>(engine::onDiskConfig(assets.root(), 7));
        return *engine_;
    }
    void TearDown() override { engine_.reset(); }

    ScratchAssets assets;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace enginetest
