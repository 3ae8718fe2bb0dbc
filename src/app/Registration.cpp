#include "app/Registration.h"

// The engine's and the game's component types join here as they are written; content naming a
// type that is not registered is a content error.
void registerAllComponents() {}
