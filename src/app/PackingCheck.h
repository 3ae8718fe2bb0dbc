// What must hold of the packing at any frame, whatever the player did: every cell 0 or 1, the
// three records of packed pieces (the box's pieces, their cells, the tray's template numbers) of
// one length, the filled cells exactly the recorded pieces' cells, no cell recorded twice, and
// the box's own count of filled cells the grid's.
// For tools and tests that watch a game played by hand (the page offers it to the browser tests).
#pragma once

#include <string>

namespace engine {
class Engine;
}

// The first rule the engine's game breaks, or "" when all hold (and when there is no box).
std::string packingFault(engine::Engine& engine);
