// The small shared types of the game: the interaction state, the prop classes, one entry of a
// level's piece list and the level record. CubeInfo and Level are authored in the scene's level table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/objects/ComponentType.h"

// The interaction state: what the player's input does right now.
enum class GameState : int32_t {
    Set = 0,          // a held piece exists: the player is placing it in the box
    resolve = 1,      // declared; nothing sets or tests it
    select = 2,       // no held piece: the player may scroll the tray and pick a piece
    Dontoperate = 3,  // input is ignored (a level is being built, she talks, the start button waits)
};

// The class of a prop model and of the piece that carries it.
enum class Cubeclass : int32_t {
    Beach = 0,            // ordinary; may be a level's favoured class
    Work = 1,             // ordinary; may be a level's favoured class
    Party = 2,            // ordinary; may be a level's favoured class
    General = 3,          // ordinary; also the fallback model folder of tray pieces
    BadItem = 4,          // packing it angers her, throwing it away pleases her
    DropUnHappyProp = 5,  // throwing it away upsets her
};

template <>
struct engine::EnumNames<GameState> {
    static constexpr std::array names{"Set", "resolve", "select", "Dontoperate"};
};

template <>
struct engine::EnumNames<Cubeclass> {
    static constexpr std::array names{"Beach", "Work", "Party", "General", "BadItem", "DropUnHappyProp"};
};

// One entry of a level's piece list: which tray-piece template ("Prefabs/SelectCube/TextCube_" +
// index) and the class that piece gets.
struct CubeInfo {
    int32_t index = 0;
    Cubeclass Whichclass = Cubeclass::Beach;

    static void describe(engine::FieldTable<CubeInfo>& t) {
        t.absentFields(engine::WhenAbsent::Warns).field("index", &CubeInfo::index).field("Whichclass", &CubeInfo::Whichclass);
    }
};

// One level's definition. A new one holds zeros and empty values until the scene fills it in.
struct Level {
    int32_t floorNum = 0;   // floors (height) of the box grid
    int32_t columnNum = 0;  // columns of the box grid
    int32_t rowNum = 0;     // rows of the box grid
    std::vector<CubeInfo> haveWhichCubes;  // the pieces that stock the tray, in tray order
    // Fraction of the box's cells (0 to 1) that must be exceeded, strictly, to pass the level.
    float clearancecondition = 0.0f;
    std::string ScenePrefabs;  // kept from the content; nothing reads it
    Cubeclass LevelClass = Cubeclass::Beach;  // her favoured class in this level

    static void describe(engine::FieldTable<Level>& t) {
        t.absentFields(engine::WhenAbsent::Warns)
            .field("floorNum", &Level::floorNum)
            .field("columnNum", &Level::columnNum)
            .field("rowNum", &Level::rowNum)
            .field("haveWhichCubes", &Level::haveWhichCubes)
            .field("clearancecondition", &Level::clearancecondition)
            .absentFields(engine::WhenAbsent::KeepsDefault)  // nothing reads it
            .field("ScenePrefabs", &Level::ScenePrefabs)
            .absentFields(engine::WhenAbsent::Warns)
            .field("LevelClass", &Level::LevelClass);
    }
};
