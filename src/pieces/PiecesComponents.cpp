/*
 * Makes the three piece components known to the engine, one call each.
 */
#include "pieces/PiecesComponents.h"

#include "pieces/Model.h"
#include "pieces/SlectCube.h"
#include "pieces/TextCube.h"

void registerPiecesComponents() {
    engine::componentType<Model>();
    engine::componentType<TextCube>();
    engine::componentType<SlectCube>();
}
