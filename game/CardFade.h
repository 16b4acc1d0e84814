#pragma once

namespace tilewick {

// The game-over card fading in: from 0.18 s after it is shown, for 0.26 s, growing from 0.88 to 1. It
// accepts "Play again" once it has been up for more than ReadyTime.
class CardFade {
public:
    // Seconds.
    static constexpr float FadeDelay = 0.18f;
    static constexpr float FadeTime = 0.26f;
    static constexpr float ReadyTime = 0.35f;
    static constexpr float StartScale = 0.88f;
    static constexpr float ScaleGain = 0.12f;

    bool Running() const { return _time >= 0.0f; }
    bool Ready() const { return _time > ReadyTime; }
    void Start() { _time = 0.0f; }
    void Stop() { _time = -1.0f; }
    // Advances by dt seconds while running; the time keeps growing while the card is up.
    void Tick(float dt);
    // The fade's progress 0..1: the layer's alpha.
    float Alpha() const;
    // The card's scale at that progress.
    float Scale() const { return StartScale + ScaleGain * Alpha(); }
    // Running and not yet fully in, or not yet ready for "Play again".
    bool Moving() const { return Running() && (_time < FadeDelay + FadeTime || !Ready()); }

private:
    float _time = -1.0f;  // seconds since shown; -1 when hidden
};

}  // namespace tilewick
