#pragma once

#include <cstdint>
#include <optional>

namespace tilewick {

// The score on display rolling up to the score to show: 9 x the remaining difference per second, at
// least 60 points per second. A lower score is never rolled down; it shows at the next tick.
class ScoreRoll {
public:
    static constexpr float RollRate = 9.0f;
    static constexpr float RollMinRate = 60.0f;

    int32_t Target() const { return _target; }
    // The value on display, fractional while rolling.
    float Shown() const { return _shown; }

    // The next ticks roll the shown value up to score.
    void RollTo(int32_t score) { _target = score; }
    // score shows at once; any roll ends.
    void Show(int32_t score);
    // Advances by dt seconds; the value to display when it changed (the shown value rounded halves to
    // even).
    std::optional<int64_t> Tick(float dt);
    // The next Tick changes the value on display.
    bool Rolling() const { return _shown != static_cast<float>(_target); }

private:
    int32_t _target = 0;
    float _shown = 0.0f;
};

}  // namespace tilewick
