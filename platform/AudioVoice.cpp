#include "platform/AudioVoice.h"

#include "platform/AudioOutput.h"

namespace tilewick::platform {

void AudioVoice::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch) {
    if (_output != nullptr) _output->_mixer.Play(_index, std::move(clip), volume, pitch, Mixer::Now);
}

void AudioVoice::PlayAt(std::shared_ptr<const AudioClip> clip, float volume, float pitch, double dspTime) {
    if (_output != nullptr) {
        _output->_mixer.Play(_index, std::move(clip), volume, pitch, _output->_mixer.FrameAt(dspTime));
    }
}

void AudioVoice::Stop() {
    if (_output != nullptr) _output->_mixer.Stop(_index);
}

}  // namespace tilewick::platform
