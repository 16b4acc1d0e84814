#pragma once

namespace tilewick {

// The move popup's life: it enters from 14 dp below at scale 0.55 with an overshoot of 2.2, holds, and
// leaves rising 52 dp while growing 8 % and fading out; 0.86 s in all.
class PopupMotion {
public:
    // Seconds: entrance, hold and exit.
    static constexpr float PopIn = 0.17f;
    static constexpr float PopHold = 0.43f;
    static constexpr float PopOut = 0.26f;
    static constexpr float RiseDp = 14.0f;
    static constexpr float StartScale = 0.55f;
    static constexpr float ScaleGain = 0.45f;
    static constexpr float Overshoot = 2.2f;
    static constexpr float ExitRiseDp = 52.0f;
    static constexpr float ExitGrowth = 0.08f;

    // Where the popup is at one moment: its offset above its place (dp), its scale and its alpha.
    struct Pose {
        float OffsetDp;
        float Scale;
        float Alpha;
    };

    bool Running() const { return _time >= 0.0f; }
    // From the start (again).
    void Start() { _time = 0.0f; }
    void Stop() { _time = -1.0f; }
    // Advances by dt seconds while running; stops at the end of the exit.
    void Tick(float dt);
    // The pose at the current time (while running).
    Pose Now() const;

private:
    float _time = -1.0f;  // seconds since the start; -1 when not running
};

}  // namespace tilewick
