/*
 * Checks the loaded scene and templates against what the game needs and turns each finding into a
 * ContentProblem, a refusal or a warning. GameContent answers the lookups by name and path, and
 * Rules walks the scene, screens, talk lines, levels, pieces and prop models in a fixed order,
 * since later steps use pointers and sets that earlier ones fill. gameContentRules is the callback
 * handed to the engine's content loading: the first refusal becomes the error it returns, and
 * warnings are passed on only when nothing was refused. The two functions at the end read a
 * piece's cells from its tray template and its box template, so that the rules can compare the two
 * shapes.
 */
#include "flow/ContentRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "box/Box.h"
#include "core/SceneSetup.h"
#include "pieces/Model.h"
#include "pieces/SlectCube.h"
#include "pieces/TextCube.h"
#include "platform/text/Quote.h"
#include "platform/text/Utf8.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"
#include "platform/world/Camera.h"
#include "platform/world/MeshRenderer.h"
#include "platform/world/Physics.h"
#include "presentation/GirdFriend.h"
#include "tray/SlectCubes.h"

// --- the content, as the rules look at it --------------------------------------------------------

engine::GameObject* GameContent::find(const std::string& name) const {
    // Objects inactive in the hierarchy are passed over, so a switched-off object counts as
    // absent. When several active objects share a name, the first in the scene's order wins.
    for (const auto& object : scene_.objects)
        if (object->name() == name && object->activeInHierarchy()) return object.get();
    return nullptr;
}

SceneSetup* GameContent::setup() const {
    engine::GameObject* camera = find("Main Camera");
    return camera ? camera->getComponent<SceneSetup>() : nullptr;
}

engine::GameObject* GameContent::templateAt(const std::string& path) const { return resources_.get(path); }

std::vector<std::string> GameContent::templatesUnder(const std::string& folder) const {
    std::vector<std::string> paths;
    // The added slash keeps a folder from matching a longer sibling: "Prefabs/SelectCube" takes
    // "Prefabs/SelectCube/TextCube_1" but not "Prefabs/SelectCubes/X".
    for (const std::string& path : resources_.templatePaths())
        if (path.rfind(folder + "/", 0) == 0) paths.push_back(path);
    return paths;
}

// Climbs to the topmost parent and looks for a template with that very root, compared by address.
// An object that belongs to no template is taken to be part of the scene.
std::string GameContent::fileOf(const engine::GameObject& object) const {
    const engine::GameObject* root = &object;
    while (root->transform().parent()) root = root->transform().parent();
    for (const std::string& path : resources_.templatePaths())
        if (resources_.get(path) == root) return path + ".json";
    return engine::Resources::kSceneFile;
}

namespace {

// A piece number put straight after this prefix gives the path of its tray template, and
// checkTrayTemplateFiles cuts the number off again.
constexpr const char* kTrayPrefix = "Prefabs/SelectCube/TextCube_";
constexpr const char* kModelFolder = "Prefabs/PropModel";
// The two layer numbers are also written out in the texts of checkTrayPiece and checkTray, so a
// change here has to be made there too.
constexpr int kTrayPieceLayer = 7;
constexpr int kPackedLayer = 6;

// Every screen the game opens by its path; without one of them the game waits for ever.
constexpr const char* kScreenTemplates[] = {
    "Prefabs/UIs/TalkUI",         "Prefabs/UIs/Btn_GameStart",   "Prefabs/UIs/Pel_FakeLoad",
    "Prefabs/UIs/Pel_HowMuchFull", "Prefabs/UIs/Pel_GameReStart", "Prefabs/UIs/Pel_NextLevel",
};

// A tuning value and the range in which the game still plays.
struct Tuning {
    // Becomes the last part of the problem's field path, so it must be spelled as in the authored
    // content, not as a label.
    const char* field;
    float value;
    float lowest, highest;
    // False makes the lower end open: with lowest 0, a value of 0 is refused and 0.001 passes. The
    // upper end is always part of the range.
    bool lowestIncluded;
    const char* unit;
};

std::string text(float v) { return engine::numberText(double(v)); }

// Works on a sorted copy, so that two shapes with the same cells read the same whatever order they
// were authored in: (1,0,0) and (0,0,0) come out as "(0,0,0) (1,0,0)".
std::string describe(const PieceCells& shape) {
    PieceCells sorted = shape;
    std::sort(sorted.begin(), sorted.end(), [](const glm::ivec3& a, const glm::ivec3& b) {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    });
    std::string out;
    for (const glm::ivec3& c : sorted) {
        if (!out.empty()) out += ' ';
        out += '(';
        out += std::to_string(c.x);
        out += ',';
        out += std::to_string(c.y);
        out += ',';
        out += std::to_string(c.z);
        out += ')';
    }
    return out.empty() ? "no cells" : out;
}

// Cells as a set, floors counted from the lowest one.
std::set<std::tuple<int, int, int>> normalised(const PieceCells& shape) {
    // The minimum starts from the first cell and not from 0, so a shape authored wholly above the
    // ground is lowered too: floors 2 and 3 become 0 and 1. Only y is shifted; x and z must agree
    // between two shapes as they stand.
    int low = 0;
    for (size_t i = 0; i < shape.size(); ++i) low = i == 0 ? shape[i].y : std::min(low, shape[i].y);
    std::set<std::tuple<int, int, int>> cells;
    for (const glm::ivec3& c : shape) cells.insert({c.x, c.y - low, c.z});
    return cells;
}

// Accepts a value within 0.05 of a whole number: 2.96 gives 3, while 2.9 fails. NaN, infinities
// and sizes above 1000 are turned away before the conversion to int, which would be undefined for
// a value int can't hold. On failure `out` is left as it was.
bool wholeNumber(float v, int& out) {
    if (!std::isfinite(v) || std::fabs(v) > 1000.0f) return false;
    float rounded = std::round(v);
    if (std::fabs(v - rounded) > 0.05f) return false;
    out = int(rounded);
    return true;
}

// The walk starts at the object itself, so the root counts as its own descendant; a null object
// gives false.
bool isDescendant(const engine::GameObject* object, const engine::GameObject& root) {
    for (const engine::GameObject* at = object; at; at = at->transform().parent())
        if (at == &root) return true;
    return false;
}

// Looks at direct children only: a collider on the piece itself or on a grandchild doesn't count,
// nor does one whose layer is outside the mask.
bool hasColliderChild(const engine::GameObject& piece, uint32_t layerMask) {
    for (int i = 0; i < piece.transform().childCount(); ++i) {
        const engine::GameObject* child = piece.transform().child(i);
        if (child->getComponent<engine::BoxCollider>() && (engine::Physics::layerBit(child->layer()) & layerMask))
            return true;
    }
    return false;
}

// Uses the index in the name table as the enum's value, which holds as long as Cubeclass counts up
// from 0 in the order of its names. The match is exact, including upper and lower case.
std::optional<Cubeclass> classNamed(const std::string& name) {
    const auto& names = engine::EnumNames<Cubeclass>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return Cubeclass(i);
    return std::nullopt;
}

// The names of an object and its parents, root first: how content errors name it.
std::vector<std::string> objectPath(const engine::GameObject& object) {
    std::vector<std::string> names;
    for (const engine::GameObject* at = &object; at; at = at->transform().parent()) names.push_back(at->name());
    std::reverse(names.begin(), names.end());
    return names;
}

// Holds the state of a single pass. It keeps a reference to the content, which must outlive it,
// and raw pointers to components that are still owned by the scene.
class Rules {
public:
    explicit Rules(const GameContent& content) : content_(content) {}

    // The order matters. checkNamedObjects finds the girl and the tray that checkTalk and
    // checkTrayPiece use, and both piece passes must come before checkPropModels, which skips the
    // kinds they have already dealt with.
    std::vector<ContentProblem> run() {
        setup_ = content_.setup();
        // The checks below read setup_ without testing it, so without it this one refusal is the
        // whole result.
        if (!setup_) {
            refuse(inFile(engine::Resources::kSceneFile, "no object \"Main Camera\" carrying EnterScript"));
            return problems_;
        }
        checkTables();
        checkNamedObjects();
        checkScreens();
        checkTalk();
        checkLevels();
        checkTrayTemplateFiles();
        checkPropModels();
        return problems_;
    }

private:
    // --- where a problem is, and how bad -------------------------------------------------------

    void refuse(ContentProblem problem) { problems_.push_back(std::move(problem)); }
    void warn(ContentProblem problem) {
        problem.warning = true;
        problems_.push_back(std::move(problem));
    }
    // Leaves the field path empty, for findings that concern a whole file or something that isn't
    // there to point at.
    static ContentProblem inFile(std::string file, std::string why) { return {std::move(file), {}, std::move(why)}; }
    // One authored field of a component, or deeper: {"levelData", "0", "floorNum"}.
    ContentProblem atField(const engine::Component& component, std::vector<std::string> field, std::string why) const {
        // The path runs from the root object's name down to the component's object, then
        // "components", the component's type name and the field parts, for example "Main Camera",
        // "components", the type, "levelData", "0", "floorNum".
        std::vector<std::string> path = objectPath(component.gameObject());
        path.push_back("components");
        path.push_back(component.type().name);
        path.insert(path.end(), field.begin(), field.end());
        return {content_.fileOf(component.gameObject()), std::move(path), std::move(why)};
    }
    ContentProblem atSetup(std::vector<std::string> field, std::string why) const {
        return atField(*setup_, std::move(field), std::move(why));
    }
    ContentProblem atObject(const engine::GameObject& object, std::string why) const {
        return {content_.fileOf(object), objectPath(object), std::move(why)};
    }

    // Refuses every value outside its range, each at its own field. NaN fails the comparisons as
    // well and is therefore refused.
    void checkTuning(const engine::Component& component, std::initializer_list<Tuning> values) {
        for (const Tuning& t : values) {
            bool aboveLowest = t.lowestIncluded ? t.value >= t.lowest : t.value > t.lowest;
            if (aboveLowest && t.value <= t.highest) continue;
            std::string range = t.lowestIncluded ? text(t.lowest) + " to " + text(t.highest)
                                                 : "above " + text(t.lowest) + ", up to " + text(t.highest);
            refuse(atField(component, {t.field}, text(t.value) + " is out of range: the game plays with values " + range + " " + t.unit));
        }
    }

    // The levels the flow plays: 1, 2 and 3, whatever else the table holds.
    size_t playedLevels() const { return std::min(setup_->levelData.size(), size_t(kLevelCount)); }

    // --- the scene -----------------------------------------------------------------------------

    void checkTables() {
        // Too few entries are refused because a level would lack its data; too many only give a
        // warning, since the surplus does no harm. With 3 levels, 2 entries are refused and 4 are
        // warned about.
        auto count = [&](const char* field, size_t n) {
            if (n < size_t(kLevelCount))
                refuse(atSetup({field}, "has " + std::to_string(n) + " entries; the game needs " +
                                            std::to_string(kLevelCount) + ", one per level"));
            else if (n > size_t(kLevelCount))
                warn(atSetup({field}, "has " + std::to_string(n) + " entries; the game plays levels 1 to " +
                                          std::to_string(kLevelCount) + " and round again, so entries from " +
                                          std::to_string(kLevelCount + 1) + " on are never used"));
        };
        count("levelData", setup_->levelData.size());
        count("m_Levels", setup_->m_Levels.size());
        count("ZeroPoss", setup_->ZeroPoss.size());
        // Stays within both the table and the played levels: a short table has been reported by
        // its count, and empty slots beyond the last played level don't matter.
        for (size_t i = 0; i < std::min(setup_->m_Levels.size(), size_t(kLevelCount)); ++i)
            if (!setup_->m_Levels[i]) refuse(atSetup({"m_Levels", std::to_string(i)}, "names no level scene"));
        // No number of effects is asked for, so an empty list passes; only a slot that is present
        // and names nothing is refused.
        for (size_t i = 0; i < setup_->Particles.size(); ++i)
            if (!setup_->Particles[i]) refuse(atSetup({"Particles", std::to_string(i)}, "names no particle effect"));
        if (!setup_->zeroPos)
            warn(atSetup({"zeroPos"}, "names no object: the game state is handed it and never reads it back, so the game plays "
                                      "without it"));
    }

    // What the code finds by name must be there, and the authored fields must be the same objects.
    void checkNamedObjects() {
        // `field` is null for objects that are looked up by name alone. Those can only be missing;
        // the others must also be the object that the authored field refers to.
        struct Named {
            const char* name;
            const engine::Ref<engine::GameObject>* field;
            const char* fieldName;
        };
        const Named named[] = {{"Box", &setup_->theBox, "theBox"},      {"Cubes", &setup_->Cubes, "Cubes"},
                               {"GirdFriend", &setup_->GirdFriend, "GirdFriend"}, {"lid", nullptr, nullptr},
                               {"Forword", nullptr, nullptr},           {"BoyFriend", nullptr, nullptr}};
        for (const Named& n : named) {
            engine::GameObject* found = content_.find(n.name);
            // With an authored field, a missing object and a field that names another object are
            // reported the same way, at the field, because that is the place to correct. A null
            // field goes on to the plain test for presence.
            if (n.field && (!found || n.field->get() != found)) {
                refuse(atSetup({n.fieldName}, std::string("must name the active object \"") + n.name + "\""));
            } else if (!found) {
                refuse(inFile(engine::Resources::kSceneFile, std::string("no active object named \"") + n.name + "\""));
            }
        }
        // Goes by the object found by name, so the box is checked even if the authored field was
        // refused above.
        if (engine::GameObject* box = content_.find("Box")) checkBox(*box);
        if (engine::GameObject* cubes = content_.find("Cubes")) checkTray(*cubes);
        if (engine::GameObject* girl = content_.find("GirdFriend")) {
            // Stays null when the component is missing, and checkTalk then keeps quiet because the
            // cause is already reported.
            girl_ = girl->getComponent<GirdFriend>();
            if (!girl_) refuse(atObject(*girl, "carries no GirdFriend component"));
        }
        if (!setup_->Camera || !setup_->Camera->getComponent<engine::Camera>())
            refuse(atSetup({"Camera"}, "names no object with a Camera"));
        if (!setup_->mUIs || !setup_->mUIs->getComponent<engine::Canvas>())
            refuse(atSetup({"mUIs"}, "names no object with a Canvas (the screen root)"));
    }

    void checkBox(const engine::GameObject& box) {
        // Without the component there are no fields to look at, so the check ends after the one
        // refusal.
        box_ = box.getComponent<Box>();
        if (!box_) return refuse(atObject(box, "carries no Box component"));
        const std::pair<const char*, bool> parts[] = {{"Plane", bool(box_->Plane)},
                                                      {"position", bool(box_->position)},
                                                      {"lid", bool(box_->lid)},
                                                      {"textCube", bool(box_->textCube)}};
        for (const auto& [field, named] : parts)
            if (!named) refuse(atField(*box_, {field}, "the box needs it (its guide plane, origin marker, lid and the lid's pivot)"));
        if (box.transform().childCount() < 3) refuse(atObject(box, "needs its three fixed children (the first holds the guides)"));
        // unitLength must be above 0, so a box with cells of no size is refused; sensitivity may
        // be exactly 1.
        checkTuning(*box_, {{"unitLength", box_->unitLength, 0.0f, 1.0f, false, "world units per cell"},
                            {"sensitivity", box_->sensitivity, 1.0f, 2000.0f, true, "pixels of drag per cell"}});
    }

    void checkTray(const engine::GameObject& cubes) {
        tray_ = cubes.getComponent<SlectCubes>();
        if (!tray_) return refuse(atObject(cubes, "carries no SlectCubes component"));
        // Only a warning: the game can still be played without this bit, but pieces once packed
        // stay where they are.
        if (!(tray_->SetMask & engine::Physics::layerBit(kPackedLayer)))
            warn(atField(*tray_, {"SetMask"}, "leaves out layer 6, so packed pieces can never be put back"));
        checkTuning(*tray_, {{"moveSpeed", tray_->moveSpeed, 0.0f, 20.0f, false, "world units per second"},
                             {"cubeSpace", tray_->cubeSpace, 0.0f, 1.0f, true, "world units"},
                             {"fingerTouchedSensitivity", tray_->fingerTouchedSensitivity, 1.0f, 2000.0f, true, "pixels"}});
    }

    void checkScreens() {
        for (const char* path : kScreenTemplates)
            if (!content_.templateAt(path)) refuse(inFile(std::string(path) + ".json", "missing: the game opens this screen by its path"));
    }

    void checkTalk() {
        if (!girl_) return;
        // Only the levels that are played need a line. A list that is too short is reported once
        // for each level without one, so 1 line for 3 levels gives two refusals.
        for (size_t i = 0; i < playedLevels(); ++i) {
            const std::string level = std::to_string(i + 1);
            if (i >= girl_->Talkcontent.size()) {
                refuse(atField(*girl_, {"Talkcontent"}, "has no line for level " + level));
                continue;
            }
            const std::string& line = girl_->Talkcontent[i];
            // Counts code points in the parsed runs rather than bytes in the raw string, so an
            // accented letter that takes two bytes in UTF-8 is one character against the limit.
            size_t characters = 0;
            for (const engine::TextRun& run : engine::RichText::parse(line, glm::vec4(1.0f)))
                characters += engine::utf8::codePointCount(run.text);
            if (line.empty())
                warn(atField(*girl_, {"Talkcontent", std::to_string(i)},
                             "the line for level " + level + " is empty, so her talk ends at once and the start button follows"));
            else if (characters > kLongestTalkLine)
                refuse(atField(*girl_, {"Talkcontent", std::to_string(i)},
                               "the line for level " + level + " has " + std::to_string(characters) +
                                   " characters; the talk screen shows " + std::to_string(kLongestTalkLine) + " at most"));
        }
    }

    void checkLevels() {
        for (size_t i = 0; i < playedLevels(); ++i) {
            const Level& level = setup_->levelData[i];
            const std::string at = std::to_string(i);
            const std::pair<const char*, int32_t> sides[] = {
                {"floorNum", level.floorNum}, {"columnNum", level.columnNum}, {"rowNum", level.rowNum}};
            // Turns false once a side is out of range, which later holds back the comparison of
            // cells with the grid, as its size would mean nothing.
            bool sized = true;
            for (const auto& [field, value] : sides)
                if (value < 1 || value > Box::kLargestSide) {
                    refuse(atSetup({"levelData", at, field}, "the box's grid holds 1 to " + std::to_string(Box::kLargestSide) +
                                                                 " cells along each side, not " + std::to_string(value)));
                    sized = false;
                }
            // The bounds follow from the level passing only when the fill ratio is greater than
            // this value. A full box has ratio 1, which doesn't exceed 1, so 1 can't be passed any
            // more than 1.2 can.
            const float threshold = level.clearancecondition;
            if (threshold <= 0.0f)
                warn(atSetup({"levelData", at, "clearancecondition"},
                             text(threshold) + ": the level passes once the fill ratio exceeds it, so on the first packed cell"));
            else if (threshold >= 1.0f)
                warn(atSetup({"levelData", at, "clearancecondition"},
                             text(threshold) + ": the fill ratio never exceeds it, so the level never passes and only Restart "
                                               "goes on"));
            // An empty path is allowed and raises nothing; only a path that is given has to stay
            // inside the assets.
            if (!level.ScenePrefabs.empty() && !engine::isConfinedResourcePath(level.ScenePrefabs))
                refuse(atSetup({"levelData", at, "ScenePrefabs"},
                               engine::quoted(level.ScenePrefabs) +
                                   " is no resource path: one inside the assets, relative, '/'-separated, without empty, "
                                   "\".\" or \"..\" parts"));
            if (level.haveWhichCubes.empty()) warn(atSetup({"levelData", at, "haveWhichCubes"}, "names no pieces, so the tray stays empty"));
            // Sums over the entries, so a piece listed twice adds its cells twice, even though it
            // is checked only once.
            long cells = 0;
            bool whole = true;  // a broken piece is reported on its own; the sum would say nothing more
            for (size_t j = 0; j < level.haveWhichCubes.size(); ++j) {
                // The path of this entry goes along so that a problem with the piece can be shown
                // where the level names it. If an earlier entry named the same number, the
                // remembered count comes back and nothing is reported again.
                long pieceCells = checkPiece(level.haveWhichCubes[j].index, {"levelData", at, "haveWhichCubes", std::to_string(j), "index"});
                whole = whole && pieceCells > 0;
                cells += pieceCells;
            }
            // Example: a 2 x 3 x 3 box has 18 cells, and a threshold of 0.5 asks for more than 9.
            // Pieces with 9 cells together bring the warning, 10 don't. The comparison is skipped
            // for a bad side, a broken piece, an empty list or a threshold that has had its own
            // warning.
            long gridCells = long(level.floorNum) * level.columnNum * level.rowNum;
            const bool passable = threshold > 0.0f && threshold < 1.0f;
            if (sized && passable && whole && !level.haveWhichCubes.empty() &&
                double(cells) <= double(threshold) * double(gridCells))
                warn(atSetup({"levelData", at, "haveWhichCubes"},
                             "its pieces hold " + std::to_string(cells) + " cells, too few to fill more than " + text(threshold) +
                                 " of the box's " + std::to_string(gridCells) + ", so the level never passes and only Restart "
                                                                                "goes on"));
        }
    }

    // --- the pieces ----------------------------------------------------------------------------

    // Both templates of one piece, checked once however many places name it; the cells it packs
    // (0 when it is broken). `field` is the level table's entry when a level names it.
    long checkPiece(int n, std::vector<std::string> field) {
        // A number that has been seen returns its count at once, which keeps problems from being
        // listed twice. A broken piece is remembered as well, with 0.
        if (auto known = pieceCells_.find(n); known != pieceCells_.end()) return known->second;
        // This creates the entry with 0, so every early return below leaves the piece recorded as
        // broken. The reference stays valid because a std::map doesn't move its elements.
        long& cells = pieceCells_[n];
        const std::string piece = "piece " + std::to_string(n);
        // Puts the problem at the level's entry when a level asked for the piece, otherwise at the
        // tray template's file.
        auto report = [&](const std::string& why) {
            if (field.empty()) refuse(inFile(std::string(kTrayPrefix) + std::to_string(n) + ".json", piece + ": " + why));
            else refuse(atSetup(field, piece + ": " + why));
        };
        // Also keeps a negative number from reaching the conversion to size_t below, where it
        // would become a huge index.
        if (n < 0 || n > 99) {
            report("a template number has one or two digits, as the box reads it back from the name");
            return 0;
        }
        engine::GameObject* tray = content_.templateAt(kTrayPrefix + std::to_string(n));
        // Null both for a number past the end of the table and for an empty slot; the branch below
        // tells them apart, as only an existing slot can be pointed at.
        engine::GameObject* boxPiece = size_t(n) < setup_->Cube.size() ? setup_->Cube[size_t(n)].get() : nullptr;
        if (!tray) report("no tray template " + std::string(kTrayPrefix) + std::to_string(n));
        if (!boxPiece) {
            if (size_t(n) < setup_->Cube.size()) refuse(atSetup({"Cube", std::to_string(n)}, "names no box template for " + piece));
            else report("no box template in EnterScript.Cube[" + std::to_string(n) + "]");
        }
        // From here on each half is checked as far as it exists instead of stopping at the first
        // fault, so one run shows what is wrong with the tray template and the box template
        // together.
        const SlectCube* select = tray ? tray->getComponent<SlectCube>() : nullptr;
        if (tray && !select) refuse(atObject(*tray, "the tray template of " + piece + " carries no SlectCube"));
        const TextCube* shape = boxPiece ? boxPiece->getComponent<TextCube>() : nullptr;
        if (boxPiece && !shape) refuse(atObject(*boxPiece, "the box template of " + piece + " carries no TextCube"));
        if (boxPiece && boxPiece->name() != "TextCube_" + std::to_string(n))
            refuse(atSetup({"Cube", std::to_string(n)}, "names \"" + boxPiece->name() + "\", not \"TextCube_" + std::to_string(n) +
                                                            "\", as the box template of " + piece));
        if (select) checkTrayPiece(*tray, *select, n);
        if (shape) checkBoxPiece(*boxPiece, *shape, n);
        // Comparing shapes and counting cells need both components; what is missing has been
        // reported by now.
        if (!select || !shape) return 0;

        // An empty string after the call means the cells could be read; otherwise it holds the
        // reason.
        std::string trayProblem, boxProblem;
        PieceCells trayCells = trayTemplateCells(*tray, trayProblem);
        PieceCells boxCells = boxTemplateCells(*boxPiece, boxProblem);
        if (!trayProblem.empty()) refuse(atObject(*tray, "tray template of " + piece + ": " + trayProblem));
        if (!boxProblem.empty()) refuse(atField(*shape, {"EachCubePos"}, boxProblem));
        if (!trayProblem.empty() || !boxProblem.empty()) return 0;
        // Floors are aligned first, so the two templates may start at different heights. A
        // mismatch is refused, but the count still goes on with the box template's cells, since
        // those are what gets packed.
        if (normalised(trayCells) != normalised(boxCells))
            refuse(atField(*shape, {"EachCubePos"}, piece + ": the shapes differ: the tray template shows " + describe(trayCells) +
                                                        ", the box template packs " + describe(boxCells)));
        // checkBoxPiece has already refused a shape without cells; this return protects the access
        // to the first cell below.
        if (boxCells.empty()) return 0;
        // The span counts both ends: cells at x -1, 0 and 1 span 1 - (-1) + 1 = 3. Length_1 is
        // held against x and Length_2 against z.
        int xMin = boxCells[0].x, xMax = xMin, zMin = boxCells[0].z, zMax = zMin;
        for (const glm::ivec3& c : boxCells) {
            xMin = std::min(xMin, c.x), xMax = std::max(xMax, c.x);
            zMin = std::min(zMin, c.z), zMax = std::max(zMax, c.z);
        }
        // Exact comparison of floats works here because small whole numbers have an exact float
        // form; an authored 2.99 for a span of 3 is meant to be noticed. The warning sits at
        // Length_1 even when only Length_2 differs, and its text gives both.
        if (select->Length_1 != float(xMax - xMin + 1) || select->Length_2 != float(zMax - zMin + 1))
            warn(atField(*select, {"Length_1"}, "Length_1/Length_2 are " + text(select->Length_1) + "/" + text(select->Length_2) +
                                                    " but the cells span " + std::to_string(xMax - xMin + 1) + "/" +
                                                    std::to_string(zMax - zMin + 1) +
                                                    ": the row spaces its pieces by them, so this one overlaps or leaves a gap"));
        // Writes through the reference into pieceCells_, so later callers get this count.
        cells = long(boxCells.size());
        return cells;
    }

    void checkTrayPiece(const engine::GameObject& tray, const SlectCube& select, int n) {
        // The number stored in the component has to agree with the one in the template's name, as
        // both identify the piece.
        if (select.whichCube != n)
            refuse(atField(select, {"whichCube"}, "is " + std::to_string(select.whichCube) + " in the tray template of piece " +
                                                      std::to_string(n)));
        if (tray.layer() != kTrayPieceLayer) refuse(atObject(tray, "a tray template lies on layer 7"));
        if (!select.RadiusPoint || !isDescendant(select.RadiusPoint.get(), tray))
            refuse(atField(select, {"RadiusPoint"}, "is not a point of the tray template"));
        // Falls back to the tray layer when the scene has no usable tray component, so that
        // templates are still checked and don't all fail because of that one fault.
        uint32_t mask = tray_ ? tray_->CubeMask : engine::Physics::layerBit(kTrayPieceLayer);
        if (!hasColliderChild(tray, mask))
            refuse(atObject(tray, "the tray template has no collision shape on a direct child on a layer of the tray's CubeMask"));
        // A piece without a model kind is allowed, and the remaining checks all concern its
        // models.
        if (select.whichKindModel.empty()) return;
        const std::string& kind = select.whichKindModel;
        // Noted whether or not the fallback exists: if it is missing, the warning below points at
        // the field, and checkPropModels then doesn't repeat it for the folder.
        kindsNamed_.insert(kind);
        const std::string kindFolder = std::string(kModelFolder) + "/" + kind;
        if (!content_.templateAt(kindFolder + "/General/Model_1"))
            warn(atField(select, {"whichKindModel"}, "the model kind \"" + kind + "\" has no fallback " + kindFolder +
                                                         "/General/Model_1: a piece whose class has no model there shows no prop, "
                                                         "and packs as General"));
        // `most` is 0 when the kind has no drawable model in any class folder, so any positive
        // HowManyModel brings the warning.
        if (const int most = mostModelsInAClassFolder(kind); select.HowManyModel > most)
            warn(atField(select, {"HowManyModel"}, "is " + std::to_string(select.HowManyModel) + ", but no class folder of " +
                                                       kindFolder + " holds more than " + std::to_string(most) +
                                                       (most == 1 ? " model" : " models") + "; nothing reads it"));
    }

    void checkBoxPiece(const engine::GameObject& boxPiece, const TextCube& shape, int n) {
        if (shape.EachCubePos.empty()) refuse(atField(shape, {"EachCubePos"}, "the box template of piece " + std::to_string(n) + " has no cells"));
        // Counts the cells at or below y 0, the ones that each need a guide plane. Offsets with y
        // 0, 0 and 1 give 2; cells stacked higher take no plane.
        int bottom = 0;
        for (const glm::vec3& c : shape.EachCubePos)
            if (c.y <= 0.0f) ++bottom;
        if (bottom > kMaxBottomCells)
            refuse(atField(shape, {"EachCubePos"}, std::to_string(bottom) + " bottom cells, more than the box's " +
                                                       std::to_string(kMaxBottomCells) + " guide planes"));
        // Any layer will do here, unlike the tray template, whose collider must lie on a layer the
        // tray looks for.
        if (!hasColliderChild(boxPiece, engine::Physics::kAllLayers))
            warn(atObject(boxPiece, "the box template has no collision shape on a direct child, so once packed the piece can "
                                    "never be put back"));
    }

    // Tray templates no level names yet must still be whole.
    void checkTrayTemplateFiles() {
        std::string prefix = kTrayPrefix;
        for (const std::string& path : content_.templatesUnder("Prefabs/SelectCube")) {
            // A path in the folder without the expected prefix gets no digits and is refused below
            // along with names that hold no number.
            std::string digits = path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : "";
            int n = -1;
            // The whole rest has to be read as one number: "12" gives 12, while "12b" stops early
            // and a number too large for int sets the error code. Comparing `end` works because it
            // points into `digits`, which must stay alive and unchanged until then.
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
                refuse(inFile(path + ".json", "tray templates are named TextCube_ and a number"));
                continue;
            }
            // The empty path sends general problems to the template's own file. Pieces that a
            // level has named return at once from the remembered counts.
            checkPiece(n, {});
        }
    }

    // --- the prop models -----------------------------------------------------------------------

    // A prop model's place below the model folder: Kind / Class / Model_n.
    struct ModelPlace {
        std::string kind, folder, model;
    };
    // Expects a path below the model folder, as templatesUnder delivers, because it cuts off the
    // folder and one slash without looking. The rest must have exactly two slashes:
    // "K/General/Model_1" splits into "K", "General" and "Model_1", while "K/Model_1" and
    // "K/General/X/Model_1" give nothing.
    static std::optional<ModelPlace> modelPlace(const std::string& path) {
        const std::string rest = path.substr(std::string(kModelFolder).size() + 1);
        // When there is no first slash, b takes over npos from a, so the single test below covers
        // both cases.
        size_t a = rest.find('/'), b = a == std::string::npos ? a : rest.find('/', a + 1);
        if (b == std::string::npos || rest.find('/', b + 1) != std::string::npos) return std::nullopt;
        return ModelPlace{rest.substr(0, a), rest.substr(a + 1, b - a - 1), rest.substr(b + 1)};
    }
    static bool isDrawnModel(const std::string& model) { return model == "Model_1" || model == "Model_2" || model == "Model_3"; }

    // The most models, among Model_1 to Model_3, that one class folder of the kind holds.
    int mostModelsInAClassFolder(const std::string& kind) const {
        // Counts for each class folder and keeps the largest: three models in Beach and one in
        // General give 3, not 4. Without any drawable model the result is 0.
        std::map<std::string, int> perFolder;
        for (const std::string& path : content_.templatesUnder(std::string(kModelFolder) + "/" + kind))
            if (std::optional<ModelPlace> place = modelPlace(path); place && isDrawnModel(place->model)) ++perFolder[place->folder];
        int most = 0;
        for (const auto& [folder, count] : perFolder) most = std::max(most, count);
        return most;
    }

    void checkPropModels() {
        // `kinds` gathers every kind met and `withFallback` those with General/Model_1; the
        // difference, worked out after the loop, doesn't depend on the order of the paths.
        std::set<std::string> kinds, withFallback;
        const std::string prefix = std::string(kModelFolder) + "/";
        for (const std::string& path : content_.templatesUnder(kModelFolder)) {
            const std::string file = path + ".json";
            std::optional<ModelPlace> place = modelPlace(path);
            if (!place) {
                warn(inFile(file, "is never loaded: prop models live at " + prefix + "<kind>/<class>/Model_<n>"));
                continue;
            }
            // Recorded before the class is examined, so a kind whose folders are all misnamed
            // still gets the warning about its missing fallback.
            kinds.insert(place->kind);
            std::optional<Cubeclass> folderClass = classNamed(place->folder);
            if (!folderClass) {
                // The class names in this text are typed out and not taken from the enum's name
                // table, so a change to Cubeclass has to be made here too.
                warn(inFile(file, "is never loaded: \"" + place->folder +
                                      "\" is no class (Beach, Work, Party, General, BadItem, DropUnHappyProp)"));
                continue;
            }
            // Warns without leaving the loop, so the Model component of such a file is still
            // examined.
            if (!isDrawnModel(place->model)) warn(inFile(file, "is never loaded: only Model_1, Model_2 and Model_3 are ever drawn"));
            if (place->folder == "General" && place->model == "Model_1") withFallback.insert(place->kind);
            engine::GameObject* object = content_.templateAt(path);
            const Model* tag = object ? object->getComponent<Model>() : nullptr;
            // Without the component there is no class to compare, so this is refused; a class that
            // disagrees with its folder only changes what the piece packs as and gets a warning.
            if (!tag)
                refuse(inFile(file, "carries no Model component with its class"));
            else if (tag->m_Class != *folderClass)
                warn(atField(*tag, {"m_Class"}, std::string("says ") + engine::enumName(tag->m_Class) + " but the model lies in the " +
                                                    place->folder + " folder: a piece that shows it packs as " +
                                                    engine::enumName(tag->m_Class)));
        }
        // A kind that a tray template names has had its warning there, at the field.
        for (const std::string& kind : kinds)
            if (!withFallback.count(kind) && !kindsNamed_.count(kind))
                warn(inFile(prefix + kind, "the kind has no fallback General/Model_1: a piece whose class has no model there "
                                           "shows no prop, and packs as General"));
    }

    const GameContent& content_;
    SceneSetup* setup_ = nullptr;
    const Box* box_ = nullptr;
    const SlectCubes* tray_ = nullptr;
    const GirdFriend* girl_ = nullptr;
    // Piece number to the cells it packs, with 0 for a broken piece. A key that is present means
    // the piece has been checked.
    std::map<int, long> pieceCells_;
    // The kinds that tray templates ask for, filled by checkTrayPiece and read at the end by
    // checkPropModels.
    std::set<std::string> kindsNamed_;
    std::vector<ContentProblem> problems_;
};

}  // namespace

// Returns refusals and warnings mixed, in the order the checks found them; callers tell them apart
// by the `warning` flag.
std::vector<ContentProblem> checkGameRules(const GameContent& content) { return Rules(content).run(); }

engine::ContentError describeProblem(const engine::Resources& resources, const ContentProblem& problem) {
    std::string file = resources.root() + "/" + problem.file;
    bool isScene = problem.file == engine::Resources::kSceneFile;
    std::optional<engine::TextPosition> at;
    // A position in the text is looked up only for names ending in ".json", as a problem may also
    // name a folder, such as a prop kind without a fallback. The size test comes first so that the
    // subtraction can't wrap around on a short name.
    if (problem.file.size() > 5 && problem.file.compare(problem.file.size() - 5, 5, ".json") == 0)
        at = engine::locateField(resources, file, isScene, problem.field);
    return engine::contentError(file, at, engine::joinFieldPath(problem.field), problem.why);
}

std::optional<engine::ContentError> gameContentRules(const engine::ContentFile& scene, engine::Resources& resources) {
    std::vector<ContentProblem> problems = checkGameRules(GameContent(scene, resources));
    // Looks for a refusal in the whole list before any warning is sent on. Only the first refusal
    // is returned, and in that case the warnings stay unsaid.
    for (const ContentProblem& problem : problems)
        if (!problem.warning) return describeProblem(resources, problem);
    for (const ContentProblem& problem : problems) resources.warn(describeProblem(resources, problem));
    return std::nullopt;
}

std::optional<engine::ContentError> loadGameContent(engine::Engine& engine) { return engine.loadContent(gameContentRules); }

// Reads the shape from what the template draws: each child of "Cells" with a MeshRenderer is one
// cell, and other children are ignored. On failure it sets `problem` and returns no cells; on
// success `problem` is not touched, so it must be empty beforehand.
PieceCells trayTemplateCells(const engine::GameObject& trayTemplate, std::string& problem) {
    PieceCells cells;
    const engine::GameObject* holder = nullptr;
    // Runs on after a match, so with two children named "Cells" the last one is used.
    for (int i = 0; i < trayTemplate.transform().childCount(); ++i)
        if (trayTemplate.transform().child(i)->name() == "Cells") holder = trayTemplate.transform().child(i);
    if (!holder) {
        problem = "no child \"Cells\" drawing its cells";
        return {};
    }
    std::vector<glm::vec3> positions;
    for (int i = 0; i < holder->transform().childCount(); ++i) {
        const engine::GameObject* cell = holder->transform().child(i);
        if (cell->getComponent<engine::MeshRenderer>()) positions.push_back(cell->transform().localPosition());
    }
    if (positions.empty()) {
        problem = "\"Cells\" holds no cell";
        return {};
    }
    // Heights are measured from the lowest cell, so the holder's contents may sit at any height. x
    // and z are taken from the holder's origin and have to lie on the pitch themselves.
    float base = positions[0].y;
    for (const glm::vec3& p : positions) base = std::min(base, p.y);
    for (const glm::vec3& p : positions) {
        glm::ivec3 c;
        // Dividing by the pitch turns a position into cell steps: 2.02 pitches from the origin is
        // cell 2, while 2.1 pitches is refused as off the grid.
        if (!wholeNumber(p.x / kTrayCellPitch, c.x) || !wholeNumber((p.y - base) / kTrayCellPitch, c.y) ||
            !wholeNumber(p.z / kTrayCellPitch, c.z)) {
            problem = "a cell at (" + text(p.x) + ", " + text(p.y) + ", " + text(p.z) + ") is off the tray's " +
                      text(kTrayCellPitch) + " cell pitch";
            return {};
        }
        cells.push_back(c);
    }
    return cells;
}

// Takes the offsets as authored, without lowering them to floor 0. An empty list of offsets is no
// problem here and simply gives no cells; checkBoxPiece is the one that refuses it.
PieceCells boxTemplateCells(const engine::GameObject& boxTemplate, std::string& problem) {
    PieceCells cells;
    const TextCube* shape = boxTemplate.getComponent<TextCube>();
    if (!shape) {
        problem = "no TextCube";
        return {};
    }
    for (const glm::vec3& p : shape->EachCubePos) {
        glm::ivec3 c;
        // Stricter than the tray: after the rounding, the offset must equal the whole number
        // exactly, so 1.02 passes wholeNumber but is refused here. The order of the tests matters,
        // as c is only set once wholeNumber has succeeded.
        if (!wholeNumber(p.x, c.x) || !wholeNumber(p.y, c.y) || !wholeNumber(p.z, c.z) || p.x != float(c.x) ||
            p.y != float(c.y) || p.z != float(c.z)) {
            problem = "the offset (" + text(p.x) + ", " + text(p.y) + ", " + text(p.z) + ") is not a whole cell";
            return {};
        }
        cells.push_back(c);
    }
    return cells;
}
