/*
 * Maps the screen and transition kinds to their names and back to text for printing. Each ToString
 * overload goes through NameOf, which looks the value up in the table of its own enum type. The
 * tables are built on the first call to their Get and then shared, so they need no start-up order.
 */
#include "core/ui/ui_types.h"

namespace {
template <typename E>
std::string NameOf(E value) {
    // A value without a name gives its number as text: PopupTypes 4 prints
    // "SecondChanceSkipPopup", but 2 prints "2", so a bad value still shows up readably.
    if (auto* n = engine::EnumNames<E>::Get().NameOf(static_cast<int>(value))) return *n;
    return std::to_string(static_cast<int>(value));
}
}  // namespace

const engine::EnumTable& engine::EnumNames<PanelTypes>::Get() {
    static const EnumTable table{{{"GamePanel", 0}}};
    return table;
}

const engine::EnumTable& engine::EnumNames<PopupTypes>::Get() {
    static const EnumTable table{{
        {"LevelEndPopup", 0},
        {"SecondChanceRetryPopup", 1},
        {"SecondChanceSkipPopup", 4},
    }};
    return table;
}

const engine::EnumTable& engine::EnumNames<OverlayTypes>::Get() {
    static const EnumTable table{{
        {"Floating3DRewardedPrimaryMoneyOverlayUI", 0},
        {"Floating3DRewardedKeyOverlayUI", 1},
        {"KeySlotsRect3DOverlayUI", 2},
        {"AndroidRateUsOverlayUI", 3},
        {"MiniGameDescriptionOverlayUI", 4},
        {"TutorialHandOverlayUI", 5},
        {"Floating3DRewardedSecondaryMoneyOverlayUI", 6},
        {"FeedBackOverlay", 7},
    }};
    return table;
}

const engine::EnumTable& engine::EnumNames<TransitionParticleTypes>::Get() {
    static const EnumTable table{{
        {"PrimarySetParticles", 0},
        {"SecondarySetParticles", 1},
        {"AlphaTransition", 2},
    }};
    return table;
}

std::string ToString(PanelTypes type) { return NameOf(type); }
std::string ToString(PopupTypes type) { return NameOf(type); }
std::string ToString(OverlayTypes type) { return NameOf(type); }
std::string ToString(TransitionParticleTypes type) { return NameOf(type); }
