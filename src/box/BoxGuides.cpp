// The guide planes under the held piece's bottom cells: red all over where it cannot go; where it
// can, green under the cells that will rest on the highest stack and red, lowered onto the lower
// stacks, where gaps would stay under the piece. A red plane also shows a cross (its "Cross..."
// children), so red reads apart from green by shape too, for players who cannot tell the hues apart.
#include <algorithm>

#include "box/Box.h"
#include "platform/world/MeshRenderer.h"

namespace {

// The guides lay cells out 0.15 apart whatever the box's unitLength (they match at 0.15).
constexpr float kGuideCell = 0.15f;
constexpr float kGuideHalfCell = 0.075f;
// Just under the piece, where it cannot go.
constexpr float kBlockedDrop = 0.08f;

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// A bottom cell is one with nothing of the piece below it: its height is not above the pivot's.
bool isBottomCell(const glm::vec3& offset) { return !(offset.y > 0.0f); }

void showCross(engine::GameObject& plane, bool shown) {
    for (int i = 0; i < plane.transform().childCount(); ++i) {
        engine::GameObject& child = *plane.transform().child(i);
        if (!child.name().starts_with("Cross")) continue;
        if (auto* renderer = child.getComponent<engine::MeshRenderer>()) renderer->enabled = shown;
    }
}

// Places plane k of the pool, colours its own material and shows its cross on red; planes the
// pool does not have are skipped.
void placePlane(const std::vector<engine::Ref<engine::GameObject>>& planes, size_t k, const glm::vec3& at,
                const glm::vec4& colour) {
    if (k >= planes.size() || !planes[k]) return;
    engine::GameObject& plane = *planes[k];
    plane.transform().setPosition(at);
    if (auto* renderer = plane.getComponent<engine::MeshRenderer>())
        if (engine::Material* material = renderer->material(0)) material->color = colour;
    showCross(plane, colour == kRed);
}

}  // namespace

void Box::CreateAuxiliaryUI(const std::vector<glm::vec3>& EachPos) {
    if (!m_CurCube) return;
    const glm::vec3 piece = m_CurCube->transform().position();
    size_t k = 0;
    for (const glm::vec3& cell : EachPos) {
        if (!isBottomCell(cell)) continue;
        const glm::vec3 at(piece.x + cell.x * kGuideCell, piece.y + cell.y * kGuideCell - kBlockedDrop,
                           piece.z + cell.z * kGuideCell);
        placePlane(Planes, k++, at, kRed);
    }
}

void Box::CreateCouldAuxiliaryUI(const std::vector<glm::vec3>& EachPos, glm::vec2 GirdPos) {
    if (!m_CurCube) return;
    const glm::vec3 piece = m_CurCube->transform().position();

    // How high the stack under each bottom cell stands, and the highest of them.
    std::vector<int32_t> stack;
    for (const glm::vec3& cell : EachPos)
        if (isBottomCell(cell)) stack.push_back(JudgeFloor(glm::vec2(GirdPos.x - cell.z, GirdPos.y - cell.x)));
    const int32_t highest = stack.empty() ? 0 : std::max(0, *std::max_element(stack.begin(), stack.end()));

    size_t k = 0;
    for (const glm::vec3& cell : EachPos) {
        if (!isBottomCell(cell)) continue;
        const int32_t height = stack[k];
        const float x = piece.x + cell.x * kGuideCell;
        const float z = piece.z + cell.z * kGuideCell;
        if (height < highest) {
            // A gap would stay under this cell: the red plane sits on the lower stack.
            const float drop = kGuideHalfCell + float(highest - height) * kGuideCell;
            placePlane(Planes, k, glm::vec3(x, piece.y + cell.y * kGuideCell - drop, z), kRed);
        } else {
            placePlane(Planes, k, glm::vec3(x, piece.y + cell.y * kGuideCell - kGuideHalfCell, z), kGreen);
        }
        ++k;
    }
}

void Box::ParkPlanes() {
    for (const auto& plane : Planes)
        if (plane) plane->transform().setPosition(kParkedPosition);
}
