/*
 * Chooses a trend test at construction and runs it on each Tick, raising OnPaintEnd when the test
 * no longer holds. It keeps no record of having ended, so the owner must stop ticking after the
 * first event.
 */
#include "minigames/shirtcleaning/paint_counter.h"

namespace engine {
const EnumTable& EnumNames<GameMechBehaviours::MiniGames::Trend>::Get() {
    static const EnumTable t{{{"Ascending", 0}, {"Descending", 1}}};
    return t;
}
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

PaintCounter::PaintCounter(float paint, engine::ChangeCounter* counter, Trend trend)
    : RemainingPaint(paint), Counter(counter) {
    if (trend == Trend::Ascending)
        _onTrending = [this] { return AscendingTrend(); };
    else if (trend == Trend::Descending)
        _onTrending = [this] { return DescendingTrend(); };
}

int PaintCounter::Count() const {
    engine::ChangeCounter* c = Counter.get();
    // A missing counter reads as 0, which Tick takes as no reading.
    return c ? c->count() : 0;
}

bool PaintCounter::AscendingTrend() const {
    // With a target of 100, a count of 99 goes on and 100 ends it.
    return RemainingPaint > float(Count());
}
bool PaintCounter::DescendingTrend() const {
    return RemainingPaint < float(Count());
}

void PaintCounter::Tick() {
    // Zero lies below a positive descending target, so without this check such a watcher would end
    // before anything was counted.
    if (NoReading()) return;
    if (!_onTrending || _onTrending()) return;
    CheckForPaintingEnd();
}

void PaintCounter::CheckForPaintingEnd() {
    OnPaintEnd.Raise();
}

}  // namespace GameMechBehaviours::MiniGames
