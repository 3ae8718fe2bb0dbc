#include "tools/ContentCheck.h"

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
#include "platform/Camera.h"
#include "platform/MeshRenderer.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "presentation/GirdFriend.h"
#include "tools/LoadedContent.h"
#include "tray/SlectCubes.h"

namespace tools {

namespace {

constexpr const char* kTrayPrefix = "Prefabs/SelectCube/TextCube_";
constexpr const char* kModelFolder = "Prefabs/PropModel";
constexpr int kLevelCount = 3;  // the flow runs levels 1, 2, 3 and round again
constexpr int kTrayPieceLayer = 7;
constexpr int kPackedLayer = 6;

std::string text(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(v));
    return buffer;
}

std::string describe(const Shape& shape) {
    Shape sorted = shape;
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
std::set<std::tuple<int, int, int>> normalised(const Shape& shape) {
    int low = 0;
    for (size_t i = 0; i < shape.size(); ++i) low = i == 0 ? shape[i].y : std::min(low, shape[i].y);
    std::set<std::tuple<int, int, int>> cells;
    for (const glm::ivec3& c : shape) cells.insert({c.x, c.y - low, c.z});
    return cells;
}

bool wholeNumber(float v, int& out) {
    if (!std::isfinite(v) || std::fabs(v) > 1000.0f) return false;
    float rounded = std::round(v);
    if (std::fabs(v - rounded) > 0.05f) return false;
    out = int(rounded);
    return true;
}

bool isDescendant(const engine::GameObject* object, const engine::GameObject& root) {
    for (const engine::GameObject* at = object; at; at = at->transform().parent())
        if (at == &root) return true;
    return false;
}

bool hasColliderChild(const engine::GameObject& piece, uint32_t layerMask) {
    for (int i = 0; i < piece.transform().childCount(); ++i) {
        const engine::GameObject* child = piece.transform().child(i);
        if (child->getComponent<engine::BoxCollider>() && (engine::Physics::layerBit(child->layer()) & layerMask))
            return true;
    }
    return false;
}

std::optional<Cubeclass> classNamed(const std::string& name) {
    const auto& names = engine::EnumNames<Cubeclass>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return Cubeclass(i);
    return std::nullopt;
}

const char* className(Cubeclass c) { return engine::enumName(c); }

class Checker {
public:
    explicit Checker(const LoadedContent& content) : content_(content) {}

    ContentReport run() {
        if (!content_.ok()) {
            problem(content_.error());
            return report();
        }
        setup_ = content_.setup();
        if (!setup_) {
            problem("Scene.json: no object \"Main Camera\" carrying EnterScript");
            return report();
        }
        checkTables();
        checkNamedObjects();
        checkTalk();
        checkLevels();
        checkTrayTemplateFiles();
        checkPropModels();
        return report();
    }

private:
    void problem(std::string line) { report_.problems.push_back(std::move(line)); }

    ContentReport report() {
        if (report_.problems.empty())
            report_.summary = "content ok: " + std::to_string(setup_ ? setup_->levelData.size() : 0) + " levels, " +
                              std::to_string(piecesChecked_.size()) + " piece templates, " +
                              std::to_string(modelCount_) + " prop models in " + std::to_string(kinds_.size()) +
                              (kinds_.size() == 1 ? " kind" : " kinds");
        return report_;
    }

    void checkTables() {
        auto count = [&](const char* field, size_t n) {
            if (n != size_t(kLevelCount))
                problem("EnterScript." + std::string(field) + " has " + std::to_string(n) + " entries; the game needs " +
                        std::to_string(kLevelCount) + ", one per level");
        };
        count("levelData", setup_->levelData.size());
        count("m_Levels", setup_->m_Levels.size());
        count("ZeroPoss", setup_->ZeroPoss.size());
        for (size_t i = 0; i < setup_->m_Levels.size(); ++i)
            if (!setup_->m_Levels[i]) problem("EnterScript.m_Levels[" + std::to_string(i) + "] names no level scene");
        for (size_t i = 0; i < setup_->Particles.size(); ++i)
            if (!setup_->Particles[i]) problem("EnterScript.Particles[" + std::to_string(i) + "] names no particle effect");
    }

    // What the code finds by name must be there, and the authored fields must be the same objects.
    void checkNamedObjects() {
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
            if (!found) {
                problem(std::string("Scene.json: no active object named \"") + n.name + "\"");
                continue;
            }
            if (n.field && n.field->get() != found)
                problem(std::string("EnterScript.") + n.fieldName + " is not the object named \"" + n.name + "\"");
        }
        if (engine::GameObject* box = content_.find("Box")) {
            box_ = box->getComponent<Box>();
            if (!box_) problem("\"Box\" carries no Box component");
            else if (!box_->Plane || !box_->position || !box_->lid || !box_->textCube)
                problem("Box needs its Plane template, position marker, lid and textCube");
            if (box->transform().childCount() < 3) problem("\"Box\" needs its three fixed children (the first holds the guides)");
        }
        if (engine::GameObject* cubes = content_.find("Cubes")) {
            tray_ = cubes->getComponent<SlectCubes>();
            if (!tray_) problem("\"Cubes\" carries no SlectCubes component");
            else if (!(tray_->SetMask & engine::Physics::layerBit(kPackedLayer)))
                problem("SlectCubes.SetMask leaves out layer 6, so packed pieces can never be put back");
        }
        if (engine::GameObject* girl = content_.find("GirdFriend")) {
            girl_ = girl->getComponent<GirdFriend>();
            if (!girl_) problem("\"GirdFriend\" carries no GirdFriend component");
        }
        if (!setup_->Camera || !setup_->Camera->getComponent<engine::Camera>())
            problem("EnterScript.Camera names no object with a Camera");
        if (!setup_->mUIs || !setup_->mUIs->getComponent<engine::Canvas>())
            problem("EnterScript.mUIs names no object with a Canvas (the screen root)");
    }

    void checkTalk() {
        if (!girl_) return;
        for (size_t i = 0; i < setup_->levelData.size(); ++i) {
            if (i >= girl_->Talkcontent.size())
                problem("GirdFriend.Talkcontent has no line for level " + std::to_string(i + 1));
            else if (girl_->Talkcontent[i].empty())
                problem("GirdFriend.Talkcontent line for level " + std::to_string(i + 1) + " is empty");
        }
    }

    void checkLevels() {
        for (size_t i = 0; i < setup_->levelData.size(); ++i) {
            const Level& level = setup_->levelData[i];
            std::string where = "level " + std::to_string(i + 1);
            if (level.floorNum < 1 || level.columnNum < 1 || level.rowNum < 1)
                problem(where + ": the grid needs at least one floor, column and row");
            if (!(level.clearancecondition >= 0.0f && level.clearancecondition < 1.0f))
                problem(where + ": clearancecondition " + text(level.clearancecondition) +
                        " can never be exceeded by a fill ratio of 0 to 1");
            if (level.haveWhichCubes.empty()) problem(where + ": names no pieces");
            for (const CubeInfo& info : level.haveWhichCubes) checkPiece(info.index, where);
        }
    }

    // Both templates of one piece, checked once however many levels name it.
    void checkPiece(int n, const std::string& where) {
        if (!piecesChecked_.insert(n).second) return;
        std::string piece = "piece " + std::to_string(n) + " (named by " + where + ")";
        if (n < 0 || n > 99) {
            problem(piece + ": a template number has one or two digits, as the box reads it back from the name");
            return;
        }
        engine::GameObject* tray = content_.templateAt(kTrayPrefix + std::to_string(n));
        engine::GameObject* boxPiece =
            size_t(n) < setup_->Cube.size() ? setup_->Cube[size_t(n)].get() : nullptr;
        if (!tray) problem(piece + ": no tray template " + kTrayPrefix + std::to_string(n));
        if (!boxPiece) problem(piece + ": no box template in EnterScript.Cube[" + std::to_string(n) + "]");

        const SlectCube* select = tray ? tray->getComponent<SlectCube>() : nullptr;
        if (tray && !select) problem(piece + ": the tray template carries no SlectCube");
        const TextCube* shape = boxPiece ? boxPiece->getComponent<TextCube>() : nullptr;
        if (boxPiece && !shape) problem(piece + ": the box template carries no TextCube");
        if (boxPiece && boxPiece->name() != "TextCube_" + std::to_string(n))
            problem(piece + ": the box template is named \"" + boxPiece->name() + "\", not \"TextCube_" +
                    std::to_string(n) + "\"");
        if (select) checkTrayPiece(*tray, *select, n, piece);
        if (shape) checkBoxPiece(*boxPiece, *shape, piece);
        if (!select || !shape) return;

        std::string trayProblem, boxProblem;
        Shape trayCells = trayTemplateCells(*tray, trayProblem);
        Shape boxCells = boxTemplateCells(*boxPiece, boxProblem);
        if (!trayProblem.empty()) problem(piece + ": tray template: " + trayProblem);
        if (!boxProblem.empty()) problem(piece + ": box template: " + boxProblem);
        if (!trayProblem.empty() || !boxProblem.empty()) return;
        if (normalised(trayCells) != normalised(boxCells))
            problem(piece + ": the shapes differ: the tray template shows " + describe(trayCells) +
                    ", the box template packs " + describe(boxCells));
        if (boxCells.empty()) return;
        int xMin = boxCells[0].x, xMax = xMin, zMin = boxCells[0].z, zMax = zMin;
        for (const glm::ivec3& c : boxCells) {
            xMin = std::min(xMin, c.x), xMax = std::max(xMax, c.x);
            zMin = std::min(zMin, c.z), zMax = std::max(zMax, c.z);
        }
        if (select->Length_1 != float(xMax - xMin + 1) || select->Length_2 != float(zMax - zMin + 1))
            problem(piece + ": Length_1/Length_2 are " + text(select->Length_1) + "/" + text(select->Length_2) +
                    " but the cells span " + std::to_string(xMax - xMin + 1) + "/" + std::to_string(zMax - zMin + 1));
    }

    void checkTrayPiece(const engine::GameObject& tray, const SlectCube& select, int n, const std::string& piece) {
        if (select.whichCube != n)
            problem(piece + ": the tray template's whichCube is " + std::to_string(select.whichCube));
        if (tray.layer() != kTrayPieceLayer) problem(piece + ": the tray template is not on layer 7");
        if (!select.RadiusPoint || !isDescendant(select.RadiusPoint.get(), tray))
            problem(piece + ": the tray template's RadiusPoint is not a point of the template");
        uint32_t mask = tray_ ? tray_->CubeMask : engine::Physics::layerBit(kTrayPieceLayer);
        if (!hasColliderChild(tray, mask))
            problem(piece + ": the tray template has no collision shape on a direct child on a layer of the tray's CubeMask");
        if (!select.whichKindModel.empty()) {
            kindsNamed_.insert(select.whichKindModel);
            if (!content_.templateAt(std::string(kModelFolder) + "/" + select.whichKindModel + "/General/Model_1"))
                problem(piece + ": the model kind \"" + select.whichKindModel + "\" has no fallback " + kModelFolder +
                        "/" + select.whichKindModel + "/General/Model_1");
        }
    }

    void checkBoxPiece(const engine::GameObject& boxPiece, const TextCube& shape, const std::string& piece) {
        if (shape.EachCubePos.empty()) problem(piece + ": the box template has no cells");
        int bottom = 0;
        for (const glm::vec3& c : shape.EachCubePos)
            if (c.y <= 0.0f) ++bottom;
        if (bottom > kMaxBottomCells)
            problem(piece + ": " + std::to_string(bottom) + " bottom cells, more than the box's " +
                    std::to_string(kMaxBottomCells) + " guide planes");
        if (!hasColliderChild(boxPiece, engine::Physics::kAllLayers))
            problem(piece + ": the box template has no collision shape on a direct child, so it can never be put back");
    }

    // Tray templates no level names yet must still be whole.
    void checkTrayTemplateFiles() {
        std::string prefix = kTrayPrefix;
        for (const std::string& path : content_.templatesUnder("Prefabs/SelectCube")) {
            if (path.rfind(prefix, 0) != 0) {
                problem(path + ": tray templates are named TextCube_ and a number");
                continue;
            }
            std::string digits = path.substr(prefix.size());
            int n = -1;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
                problem(path + ": tray templates are named TextCube_ and a number");
                continue;
            }
            checkPiece(n, "its file " + path);
        }
    }

    void checkPropModels() {
        std::set<std::string> withFallback;
        std::string prefix = std::string(kModelFolder) + "/";
        for (const std::string& path : content_.templatesUnder(kModelFolder)) {
            // Kind / Class / Model_n
            std::string rest = path.substr(prefix.size());
            size_t a = rest.find('/'), b = a == std::string::npos ? a : rest.find('/', a + 1);
            if (b == std::string::npos || rest.find('/', b + 1) != std::string::npos) {
                problem(path + ": prop models live at " + prefix + "<kind>/<class>/Model_<n>");
                continue;
            }
            std::string kind = rest.substr(0, a), folder = rest.substr(a + 1, b - a - 1), file = rest.substr(b + 1);
            kinds_.insert(kind);
            ++modelCount_;
            std::optional<Cubeclass> folderClass = classNamed(folder);
            if (!folderClass) {
                problem(path + ": \"" + folder + "\" is no class (Beach, Work, Party, General, BadItem, DropUnHappyProp)");
                continue;
            }
            if (file != "Model_1" && file != "Model_2" && file != "Model_3")
                problem(path + ": only Model_1, Model_2 and Model_3 are ever drawn");
            if (folder == "General" && file == "Model_1") withFallback.insert(kind);
            engine::GameObject* model = content_.templateAt(path);
            const Model* tag = model ? model->getComponent<Model>() : nullptr;
            if (!tag)
                problem(path + ": carries no Model component with its class");
            else if (tag->m_Class != *folderClass)
                problem(path + ": its Model says " + className(tag->m_Class) + " but it lies in the " + folder +
                        " folder");
        }
        for (const std::string& kind : kinds_)
            if (!withFallback.count(kind) && !kindsNamed_.count(kind))
                problem(prefix + kind + ": the kind has no fallback General/Model_1");
    }

    const LoadedContent& content_;
    SceneSetup* setup_ = nullptr;
    const Box* box_ = nullptr;
    const SlectCubes* tray_ = nullptr;
    const GirdFriend* girl_ = nullptr;
    std::set<int> piecesChecked_;
    std::set<std::string> kinds_, kindsNamed_;
    int modelCount_ = 0;
    ContentReport report_;
};

}  // namespace

Shape trayTemplateCells(const engine::GameObject& trayTemplate, std::string& problem) {
    Shape cells;
    const engine::GameObject* holder = nullptr;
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
    float base = positions[0].y;
    for (const glm::vec3& p : positions) base = std::min(base, p.y);
    for (const glm::vec3& p : positions) {
        glm::ivec3 c;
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

Shape boxTemplateCells(const engine::GameObject& boxTemplate, std::string& problem) {
    Shape cells;
    const TextCube* shape = boxTemplate.getComponent<TextCube>();
    if (!shape) {
        problem = "no TextCube";
        return {};
    }
    for (const glm::vec3& p : shape->EachCubePos) {
        glm::ivec3 c;
        if (!wholeNumber(p.x, c.x) || !wholeNumber(p.y, c.y) || !wholeNumber(p.z, c.z) || p.x != float(c.x) ||
            p.y != float(c.y) || p.z != float(c.z)) {
            problem = "the offset (" + text(p.x) + ", " + text(p.y) + ", " + text(p.z) + ") is not a whole cell";
            return {};
        }
        cells.push_back(c);
    }
    return cells;
}

ContentReport checkContent(const LoadedContent& content) { return Checker(content).run(); }

int runCheckContent(const std::vector<std::string>& args, std::string& out) {
    std::string assets;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--assets" && i + 1 < args.size()) {
            assets = args[++i];
        } else {
            out += "usage: packitup-check-content --assets DIR\n";
            return 2;
        }
    }
    if (assets.empty()) {
        out += "usage: packitup-check-content --assets DIR\n";
        return 2;
    }
    LoadedContent content(assets);
    ContentReport report = checkContent(content);
    for (const std::string& line : report.problems) out += line + "\n";
    if (!report.problems.empty()) {
        out += std::to_string(report.problems.size()) + " content problem" + (report.problems.size() == 1 ? "" : "s") +
               " in " + assets + "\n";
        return 1;
    }
    out += report.summary + "\n";
    return 0;
}

}  // namespace tools
