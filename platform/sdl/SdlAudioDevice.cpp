#include "platform/sdl/SdlAudioDevice.h"

#include "platform/Mixer.h"

#include <SDL.h>

namespace tilewick::platform {
namespace {

void Pull(void* userData, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(userData);
    const int frames = bytes / static_cast<int>(sizeof(float) * SdlAudioDevice::Channels);
#ifndef __EMSCRIPTEN__
    // SDL's thread goes on waking for every buffer, even paused: with nothing to play it sleeps here
    // instead, until a sound is asked for. (A page has no audio thread: its callback runs on the main
    // thread and must never wait.)
    mixer->RestWhileSilent();
#endif
    mixer->Mix(reinterpret_cast<float*>(stream), frames, SdlAudioDevice::Channels);
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

std::optional<AudioConfiguration> SdlAudioDevice::Open(const AudioConfiguration& wanted, Mixer& mixer) {
    Close();
    if (wanted.SampleRate <= 0 || wanted.DspBufferSize <= 0 || wanted.DspBufferSize > 65535)
        return std::nullopt;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::nullopt;

    SDL_AudioSpec want{};
    want.freq = wanted.SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Channels;
    want.samples = static_cast<Uint16>(wanted.DspBufferSize);
    want.callback = Pull;
    want.userdata = &mixer;
    mixer.SetRestAllowed(true);
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the hardware's format, so the mixer's clock and buffer
    // are exactly the ones asked for.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::nullopt;
    }
    _device = device;
    _mixer = &mixer;
    _bufferFrames = have.samples;
    SDL_PauseAudioDevice(_device, 0);
    return AudioConfiguration{have.freq, have.samples};
}

void SdlAudioDevice::Close() {
    if (_device == 0) return;
    // A resting callback holds SDL's device lock, which closing takes: it is woken first.
    _mixer->SetRestAllowed(false);
    // SDL_CloseAudioDevice waits for the callback to return, so the mixer is free afterwards.
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _device = 0;
    _mixer = nullptr;
    _bufferFrames = 0;
}

}  // namespace tilewick::platform
