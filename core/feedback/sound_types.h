/*
 * Names the sounds that callers request from SoundManager, which also keys its clip map by them.
 */
#pragma once
// Clip i of the sounds list plays kind i.
#include <cstdint>

// Explicit values tie kinds to list positions: Squish = 19 needs the twentieth clip, so
// renumbering a kind without moving its clip changes what plays.
enum class SoundTypes : int32_t {
    PopIt = 0,
    PopSoap = 1,
    SanderSoftObject = 2,
    SanderMidObject = 3,
    SanderHardObject = 4,
    JapanesePlaneDrag = 5,
    JapanesePlaneRelease = 6,
    PlasmaBallElectric = 7,
    PlasmaBallCollectStar = 8,
    SuccessSound = 9,
    Aaahhh = 10,
    EatSound = 11,
    LevelCompleted = 12,
    LevelFailed = 13,
    Slice = 14,
    CrashThings = 15,
    EatSound2 = 16,
    FidgetSpinner = 17,
    EatSound3 = 18,
    Squish = 19,
    HidrolikDrag = 20,
    Wilhelm = 21,
};
