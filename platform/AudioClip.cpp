#include "platform/AudioClip.h"

#include <algorithm>

namespace tilewick::platform {

AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples)
    : _name(std::move(name)), _frequency(std::max(frequency, 1)), _samples(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, int frequency,
                                                 std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), frequency, std::move(samples));
}

}  // namespace tilewick::platform
