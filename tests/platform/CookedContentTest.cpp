// Cooked content builds the objects the JSON built, to the bit, and a damaged or foreign archive is
// refused with a reason, never read past its end.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/content/CookedContent.h"

namespace {

using namespace engine;
using enginetest::Probe;

class CookedContentTest : public enginetest::EngineTest {
protected:
    // The scratch folder cooked; the test fails without it.
    std::string cooked() {
        // Stands for what the build does ahead of time: reads the folder's files and turns them
        // into one archive. An ASSERT cannot be used in a function that returns a value, so a
        // failure is only recorded and an empty string goes back, which the tests then see
        // refused.
        std::optional<ContentError> error;
        std::optional<std::string> bytes = cookContent(assets.root(), diskContentFiles(assets.root()), error);
        EXPECT_TRUE(bytes) << error->text;
        return bytes.value_or("");
    }

    // An engine reading `bytes`, its content loaded: the load's error, or none.
    std::optional<std::string> loadCooked(const std::string& bytes) {
        std::string why;
        auto archive = CookedArchive::unpack(assets.root(), bytes, why);
        if (!archive) return "unpack: " + why;
        engine_ = std::make_unique<Engine>(EngineConfig{.assetsRoot = assets.root(), .contentFiles = archive, .seed = 7});
        if (auto error = engine_->loadContent()) return error->text;
        return std::nullopt;
    }

    // Values such as 0.1, 33.3, 0.7 and 1e-7 have no exact binary form, so a detour through
    // rounded text would show. The files also hold a reference to a later object, one to another
    // template's component, a null entry and an inactive child.
    void writeContent() {
        assets.write("Prefabs/Thing.json", R"({"name": "Thing", "children": [{"name": "Inner",
            "components": {"Probe": {"label": "inner", "peer": {"template": "Prefabs/Other", "component": "Probe"}}}}]})");
        assets.write("Prefabs/Other.json", R"({"name": "Other", "components": {"Probe": {"label": "other"}}})");
        assets.write("Scene.json", R"({"objects": [
            {"name": "Box", "layer": 6, "position": [1, 2, 3], "rotation": [10, 33.3, 0.1], "scale": [2, 0.7, 2],
             "components": {"Probe": {"label": "box", "speed": 0.1, "count": -3, "enabledAtStart": true,
                                      "target": {"ref": "Box/Guides"}, "peer": {"ref": "Cubes", "component": "Probe"},
                                      "targets": [{"template": "Prefabs/Thing"}, null], "offset": [0, 1e-7, -2.5]}},
             "children": [{"name": "Guides", "active": false}]},
            {"name": "Cubes", "components": {"Probe": {"label": "cubes"}}}
        ]})");
    }
};

TEST_F(CookedContentTest, BuildsWhatTheJsonBuiltToTheBit) {
    writeContent();
    const std::string bytes = cooked();
    ASSERT_FALSE(loadCooked(bytes));
    EXPECT_EQ(enginetest::journal(), (std::vector<std::string>{"box.awake", "cubes.awake"}));

    GameObject* box = engine_->scene().find("Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->layer(), 6);
    EXPECT_EQ(box->transform().localPosition(), glm::vec3(1, 2, 3));
    // Compared exactly: the cooked rotation has to equal what the same conversion gives for the
    // same float angles, without a tolerance.
    EXPECT_EQ(box->transform().localRotation(), quatFromEuler({10, 33.3f, 0.1f}));
    EXPECT_EQ(box->transform().localScale(), glm::vec3(2, 0.7f, 2));
    auto* p = box->getComponent<Probe>();
    EXPECT_EQ(p->label, "box");
    EXPECT_EQ(p->speed, 0.1f);
    EXPECT_EQ(p->count, -3);
    EXPECT_TRUE(p->enabledAtStart);
    EXPECT_EQ(p->target.get(), box->transform().child(0));
    EXPECT_FALSE(p->target->activeSelf());
    EXPECT_EQ(p->peer.get(), engine_->scene().find("Cubes")->getComponent<Probe>());
    ASSERT_EQ(p->targets.size(), 2u);
    GameObject* thing = Resources::load("Prefabs/Thing");
    EXPECT_EQ(p->targets[0].get(), thing);
    EXPECT_FALSE(p->targets[1]);
    EXPECT_EQ(p->offset, glm::vec3(0, 1e-7f, -2.5f));
    // A template's reference to another template's component.
    EXPECT_EQ(thing->transform().child(0)->getComponent<Probe>()->peer.get(),
              Resources::load("Prefabs/Other")->getComponent<Probe>());

    // What was read back cooks to the same bytes: no field was lost on the way.
    std::optional<ContentError> error;
    std::string why;
    auto archive = CookedArchive::unpack(assets.root(), bytes, why);
    // The archive takes the place of the folder as the source of files, so this cooks what was
    // just read back. A field dropped or changed on either way would make the two byte strings
    // differ, even one that no check above looks at.
    std::optional<std::string> again = cookContent(assets.root(), archive, error);
    ASSERT_TRUE(again) << error->text;
    EXPECT_EQ(*again, bytes);
}

// Cooking runs the loader's checks, so a mistake stops it with the message the JSON load would
// give, and no archive comes out.
TEST_F(CookedContentTest, ContentThatFailsTheLoadersChecksIsNotCooked) {
    assets.write("Scene.json", R"({"objects": [{"name": "Box", "components": {"Probe": {"count": 1.5}}}]})");
    std::optional<ContentError> error;
    EXPECT_FALSE(cookContent(assets.root(), diskContentFiles(assets.root()), error));
    ASSERT_TRUE(error);
    EXPECT_NE(error->text.find("Box/components/Probe/count: expected a whole number in range"), std::string::npos) << error->text;
}

TEST_F(CookedContentTest, AForeignOrDamagedArchiveIsRefusedWithAReason) {
    writeContent();
    const std::string bytes = cooked();
    ASSERT_FALSE(bytes.empty());

    struct Case {
        std::string bytes;
        const char* says;
    };
    std::string otherBuild = bytes;
    // Flipping one bit is enough: the fingerprint, from byte 4 on, has to match this build's own,
    // and the four bytes before it are left as they were so that the archive is still recognised
    // as cooked content.
    otherBuild[4] ^= 0x01;  // the fingerprint's first byte
    const std::vector<Case> cases = {
        {"", "it is not cooked content"},
        {"{\"objects\": []}", "it is not cooked content"},
        {otherBuild, "it was cooked by another build of the game"},
        {bytes.substr(0, bytes.size() - 1), "cut short"},
        {bytes + "x", "bytes after the last file"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> error = loadCooked(c.bytes);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(c.says), std::string::npos) << *error;
        engine_.reset();
    }

    // Cut anywhere, or with any byte changed, the archive is refused or builds objects: never a
    // read past its end (the sanitized build checks that) and never a crash.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        // The loop stops before the full size, so each text here lacks at least its last byte and
        // has to be refused.
        EXPECT_TRUE(loadCooked(bytes.substr(0, cut))) << "cut at " << cut;
        engine_.reset();
    }
    for (size_t at = 0; at < bytes.size(); ++at)
        for (const unsigned char flip : {0x01, 0x80, 0xff}) {
            // A fresh copy each time, so one byte is damaged at once: its lowest bit, its highest
            // bit or all eight. The result is not checked because a change inside a label or a
            // number can leave an archive that still loads.
            std::string changed = bytes;
            changed[at] = char(changed[at] ^ flip);
            loadCooked(changed);
            engine_.reset();
        }
}

}  // namespace
