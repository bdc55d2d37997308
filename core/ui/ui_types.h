#pragma once
// The kinds under which screens are registered with the interface manager.
#include <cstdint>
#include <string>

#include "engine/content/reflect.h"

enum class PanelTypes : int32_t {
    GamePanel = 0,
};

// There is no 2 and no 3.
enum class PopupTypes : int32_t {
    LevelEndPopup = 0,
    SecondChanceRetryPopup = 1,
    SecondChanceSkipPopup = 4,
};

enum class OverlayTypes : int32_t {
    Floating3DRewardedPrimaryMoneyOverlayUI = 0,
    Floating3DRewardedKeyOverlayUI = 1,
    KeySlotsRect3DOverlayUI = 2,
    AndroidRateUsOverlayUI = 3,
    MiniGameDescriptionOverlayUI = 4,
    TutorialHandOverlayUI = 5,
    Floating3DRewardedSecondaryMoneyOverlayUI = 6,
    FeedBackOverlay = 7,
};

// A negative value, used only in a request, asks for a random default transition.
enum class TransitionParticleTypes : int32_t {
    PrimarySetParticles = 0,
    SecondarySetParticles = 1,
    AlphaTransition = 2,
};

std::string ToString(PanelTypes type);
std::string ToString(PopupTypes type);
std::string ToString(OverlayTypes type);
std::string ToString(TransitionParticleTypes type);

template <>
struct engine::EnumNames<PanelTypes> {
    static const EnumTable& Get();
};
template <>
struct engine::EnumNames<PopupTypes> {
    static const EnumTable& Get();
};
template <>
struct engine::EnumNames<OverlayTypes> {
    static const EnumTable& Get();
};
template <>
struct engine::EnumNames<TransitionParticleTypes> {
    static const EnumTable& Get();
};
