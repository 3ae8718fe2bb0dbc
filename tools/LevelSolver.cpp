#include "tools/LevelSolver.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <set>

namespace tools {

namespace {

// Big enough for any box a phone shows; larger grids are refused rather than searched for ever.
constexpr long kMaxCells = 4096;

struct Variant {
    Shape cells;
    int turns = 0;
};

// The distinct orientations of a shape under 0 to 3 clockwise quarter turns.
std::vector<Variant> variantsOf(const Shape& shape) {
    std::vector<Variant> variants;
    std::set<std::vector<std::tuple<int, int, int>>> seen;
    Shape turned = shape;
    for (int turns = 0; turns < 4; ++turns) {
        std::vector<std::tuple<int, int, int>> key;
        for (const glm::ivec3& c : turned) key.emplace_back(c.x, c.y, c.z);
        std::sort(key.begin(), key.end());
        if (seen.insert(key).second) variants.push_back({turned, turns});
        turned = turnClockwise(turned);
    }
    return variants;
}

class Search {
public:
    Search(const PackingLevel& level, long budget) : level_(level), budget_(budget) {}

    PackingResult run() {
        PackingResult result;
        result.totalCells = level_.floors * level_.columns * level_.rows;
        result.valid = true;
        filled_.assign(size_t(result.totalCells), false);

        // Largest pieces first: they are the hardest to fit late. Empty shapes fill nothing.
        for (size_t i = 0; i < level_.pieces.size(); ++i)
            if (!level_.pieces[i].empty()) order_.push_back(int(i));
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            return level_.pieces[size_t(a)].size() > level_.pieces[size_t(b)].size();
        });
        for (int i : order_) variants_.push_back(variantsOf(level_.pieces[size_t(i)]));
        remaining_.assign(order_.size() + 1, 0);
        for (size_t k = order_.size(); k-- > 0;)
            remaining_[k] = remaining_[k + 1] + int(level_.pieces[size_t(order_[k])].size());
        perfect_ = std::min(result.totalCells, remaining_.empty() ? 0 : remaining_[0]);

        dfs(0, 0);

        result.bestCells = best_;
        result.moves = bestMoves_;
        result.nodes = nodes_;
        // The box's own arithmetic: filled cells over the integer product, as floats.
        result.bestFill = result.totalCells > 0 ? float(best_) / float(result.totalCells) : 0.0f;
        result.passable = result.bestFill > level_.clearanceCondition;
        return result;
    }

private:
    struct Candidate {
        std::vector<int> cells;  // indices into filled_
        Placement place;
        int support = 0;         // cells resting on the bottom or on a filled cell
    };

    int index(int floor, int column, int row) const {
        return ((floor - 1) * level_.columns + (column - 1)) * level_.rows + (row - 1);
    }

    std::vector<Candidate> candidates(size_t k) {
        std::vector<Candidate> found;
        std::set<std::vector<int>> seen;
        for (const Variant& v : variants_[k]) {
            glm::ivec2 cols = pivotColumnRange(level_, v.cells);
            glm::ivec2 rows = pivotRowRange(level_, v.cells);
            for (int c = cols.x; c <= cols.y; ++c) {
                for (int r = rows.x; r <= rows.y; ++r) {
                    int w = dropFloor(level_, filled_, v.cells, c, r);
                    if (w == 0) continue;
                    Candidate cand;
                    cand.place = {order_[k], v.turns, c, r, w};
                    for (const glm::ivec3& cell : v.cells) {
                        int f = w + cell.y, col = c - cell.z, row = r - cell.x;
                        cand.cells.push_back(index(f, col, row));
                        if (f == 1 || filled_[size_t(index(f - 1, col, row))]) ++cand.support;
                    }
                    std::vector<int> key = cand.cells;
                    std::sort(key.begin(), key.end());
                    if (seen.insert(key).second) found.push_back(std::move(cand));
                }
            }
        }
        // Low and well supported first: a packing without gaps under it leaves the most room.
        std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
            if (a.place.floor != b.place.floor) return a.place.floor < b.place.floor;
            return a.support > b.support;
        });
        return found;
    }

    bool done() const { return best_ >= perfect_ || nodes_ >= budget_; }

    void dfs(size_t k, int cells) {
        ++nodes_;
        if (cells > best_) {
            best_ = cells;
            bestMoves_ = moves_;
        }
        if (k >= order_.size() || done()) return;
        // Even packing every piece left cannot beat what was found.
        if (cells + remaining_[k] <= best_) return;
        for (const Candidate& cand : candidates(k)) {
            for (int i : cand.cells) filled_[size_t(i)] = true;
            moves_.push_back(cand.place);
            dfs(k + 1, cells + int(cand.cells.size()));
            moves_.pop_back();
            for (int i : cand.cells) filled_[size_t(i)] = false;
            if (done() || cells + remaining_[k] <= best_) return;
        }
        dfs(k + 1, cells);  // this piece stays in the tray
    }

    const PackingLevel& level_;
    long budget_;
    long nodes_ = 0;
    int best_ = 0;
    int perfect_ = 0;
    std::vector<bool> filled_;
    std::vector<int> order_;
    std::vector<std::vector<Variant>> variants_;
    std::vector<int> remaining_;
    std::vector<Placement> moves_, bestMoves_;
};

}  // namespace

Shape turnClockwise(const Shape& shape) {
    Shape turned;
    turned.reserve(shape.size());
    for (const glm::ivec3& c : shape) turned.push_back({c.z, c.y, -c.x});
    return turned;
}

glm::ivec2 pivotColumnRange(const PackingLevel& level, const Shape& shape) {
    // The drag steps keep every cell and the pivot inside: the extents are taken together with 0.
    int zMax = 0, zMin = 0;
    for (const glm::ivec3& c : shape) zMax = std::max(zMax, c.z), zMin = std::min(zMin, c.z);
    return {1 + zMax, level.columns + zMin};
}

glm::ivec2 pivotRowRange(const PackingLevel& level, const Shape& shape) {
    int xMax = 0, xMin = 0;
    for (const glm::ivec3& c : shape) xMax = std::max(xMax, c.x), xMin = std::min(xMin, c.x);
    return {1 + xMax, level.rows + xMin};
}

int dropFloor(const PackingLevel& level, const std::vector<bool>& filled, const Shape& shape, int column, int row) {
    if (filled.size() != size_t(level.floors) * size_t(level.columns) * size_t(level.rows)) return 0;
    // First-floor test: with the pivot on floor 1 every cell must lie inside the grid.
    for (const glm::ivec3& c : shape) {
        int col = column - c.z, r = row - c.x, f = 1 + c.y;
        if (col < 1 || col > level.columns || r < 1 || r > level.rows || f < 1 || f > level.floors) return 0;
    }
    // The drop: from floor 1 upward, the first floor at which every cell is free.
    int w = 1;
    for (size_t i = 0; i < shape.size();) {
        const glm::ivec3& c = shape[i];
        int f = w + c.y;
        if (f > level.floors) return 0;
        size_t at = (size_t(f - 1) * size_t(level.columns) + size_t(column - c.z - 1)) * size_t(level.rows) +
                    size_t(row - c.x - 1);
        if (filled[at]) {
            if (++w > level.floors) return 0;
            i = 0;  // start again at the first cell
            continue;
        }
        ++i;
    }
    return w;
}

PackingResult solveLevel(const PackingLevel& level, long nodeBudget) {
    PackingResult result;
    if (level.floors < 1 || level.columns < 1 || level.rows < 1) {
        result.problem = "the grid needs at least one floor, column and row";
        return result;
    }
    if (level.floors > kMaxCells || level.columns > kMaxCells || level.rows > kMaxCells ||
        long(level.floors) * level.columns * level.rows > kMaxCells) {
        result.problem = "the grid has more than " + std::to_string(kMaxCells) + " cells";
        return result;
    }
    return Search(level, std::max(1L, nodeBudget)).run();
}

}  // namespace tools
