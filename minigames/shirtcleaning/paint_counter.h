#pragma once
// Watches a change counter toward a target count. A count of 0 is taken as no reading yet, so a
// watcher never ends on it; a trend other than the two known ones never ends at all.
#include <functional>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/paint/change_counter.h"

namespace GameMechBehaviours::MiniGames {

enum class Trend { Ascending = 0, Descending = 1 };

class PaintCounter {
public:
    PaintCounter(float paint, engine::ChangeCounter* counter, Trend trend);

    float RemainingPaint = 0.f;
    engine::Ref<engine::ChangeCounter> Counter;
    engine::Event<> OnPaintEnd;

    void Tick();
    void CheckForPaintingEnd();
    // Still rising toward the target.
    bool AscendingTrend() const;
    // Still falling toward it.
    bool DescendingTrend() const;
    // Nothing counted yet.
    bool NoReading() const { return Count() == 0; }

private:
    int Count() const;
    std::function<bool()> _onTrending;
};

}  // namespace GameMechBehaviours::MiniGames

namespace engine {
template <>
struct EnumNames<GameMechBehaviours::MiniGames::Trend> {
    static const EnumTable& Get();
};
}  // namespace engine
