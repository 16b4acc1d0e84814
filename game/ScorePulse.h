#pragma once

#include <optional>

namespace tilewick {

// The score label swelling once after a move: 0.31 s long, growing over the first 29 % to 8 % larger
// and shrinking back over the other 71 %.
class ScorePulse {
public:
    static constexpr float PulseTime = 0.31f;
    static constexpr float PulsePeak = 0.29f;
    static constexpr float PulseFall = 0.71f;
    static constexpr float PulseGrowth = 0.08f;

    void Start() { _progress = 0.0f; }
    // Advances by dt seconds; the label's scale while the pulse runs (1 on its last tick).
    std::optional<float> Tick(float dt);
    bool Running() const { return _progress < 1.0f; }

private:
    float _progress = 1.0f;  // 0..1; 1 is idle
};

}  // namespace tilewick
