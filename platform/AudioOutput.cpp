#include "platform/AudioOutput.h"

namespace tilewick::platform {

AudioOutput::AudioOutput(std::unique_ptr<AudioDevice> device, AudioConfiguration configuration, OpenAt openAt)
    : _device(std::move(device)), _configuration(configuration), _mixer(configuration.SampleRate) {
    if (openAt == OpenAt::Construction) Reset(configuration);
}

AudioOutput::~AudioOutput() {
    if (_device) _device->Close();
}

bool AudioOutput::Reset(const AudioConfiguration& configuration) {
    _configuration = configuration;
    if (_device) _device->Close();
    _mixer.Reset(configuration.SampleRate);
    _playing = false;
    if (_device) {
        if (const auto obtained = _device->Open(configuration, _mixer)) {
            // The device has not pulled a frame yet when Open returns with the wanted rate; a device
            // that changed the rate is reopened at it so that the mixer and the device agree.
            if (obtained->SampleRate != _mixer.SampleRate()) {
                _device->Close();
                _mixer.Reset(obtained->SampleRate);
                _playing = _device->Open(*obtained, _mixer).has_value();
            } else {
                _playing = true;
            }
        }
    }
    return _playing;
}

AudioVoice AudioOutput::CreateVoice() {
    const int index = _mixer.AddVoice();
    return index < 0 ? AudioVoice() : AudioVoice(this, index);
}

}  // namespace tilewick::platform
