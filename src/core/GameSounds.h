// The game's sound effects: what each one is called, how the synthesiser makes it, and the one
// call the game makes when something happens that the player should hear.
#pragma once

#include <array>

#include "platform/sound/Audio.h"
#include "platform/sound/Synth.h"

enum class GameSound {
    Pick,         // a piece flicked up out of the tray
    Step,         // the held piece moved one cell
    Pack,         // the held piece went into the box
    Refused,      // a release over a spot that does not hold it, or a pick taken back
    Turn,         // a tray piece turned a quarter
    Trash,        // a piece thrown into the trash can
    PutBack,      // a packed piece taken back out to the tray
    Clap,         // she claps
    Sulk,         // she sulks
    LevelPassed,  // the box is full enough
    Button,       // any on-screen button
};

inline constexpr std::array kAllGameSounds{GameSound::Pick,    GameSound::Step,   GameSound::Pack,    GameSound::Refused,
                                           GameSound::Turn,    GameSound::Trash,  GameSound::PutBack, GameSound::Clap,
                                           GameSound::Sulk,    GameSound::LevelPassed, GameSound::Button};

// The name the audio service and the trace know the effect by ("pick", "level-passed", ...).
const char* soundName(GameSound sound);

// How the synthesiser makes the effect.
engine::synth::Effect soundRecipe(GameSound sound);

// Defines every effect in `audio`, each made when it is first heard (once per run of the program;
// they never change), and gives the on-screen buttons their press sound.
void defineGameSounds(engine::Audio& audio);

// Starts the effect on the engine's sound (nothing is heard while the player has muted).
void playSound(engine::Engine& engine, GameSound sound);
