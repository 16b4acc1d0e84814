#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tilewick::platform {

// A mono clip of 32-bit float samples at a given sample rate, fully in memory. Immutable once made,
// so voices on the audio thread read it without locks; share it as std::shared_ptr<const AudioClip>.
// Threads: any thread (read-only).
class AudioClip {
public:
    // `frequency`: the clip's sample rate in Hz (at least 1). `samples`: one per frame.
    AudioClip(std::string name, int frequency, std::vector<float> samples);

    static std::shared_ptr<const AudioClip> Make(std::string name, int frequency, std::vector<float> samples);

    const std::string& Name() const { return _name; }
    int Frequency() const { return _frequency; }
    size_t Frames() const { return _samples.size(); }
    const std::vector<float>& Samples() const { return _samples; }
    // Seconds at pitch 1.
    double Length() const { return static_cast<double>(_samples.size()) / _frequency; }

private:
    std::string _name;
    int _frequency;
    std::vector<float> _samples;
};

}  // namespace tilewick::platform
