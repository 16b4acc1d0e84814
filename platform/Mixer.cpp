#include "platform/Mixer.h"

#include <algorithm>
#include <cmath>

namespace tilewick::platform {

Mixer::Mixer(int sampleRate) : _sampleRate(std::max(sampleRate, 1)) {}

int Mixer::AddVoice() {
    if (_voiceCount >= MaxVoices) return -1;
    return _voiceCount++;
}

void Mixer::Play(int voice, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                 int64_t startFrame) {
    if (voice < 0 || voice >= _voiceCount) return;
    Request request{std::move(clip), volume, pitch, startFrame};
    _lastRequest[static_cast<size_t>(voice)] = request;
    {
        std::lock_guard lock(_mutex);
        _pending[static_cast<size_t>(voice)] = Pending{true, std::move(request)};
        _anyPending = true;
    }
    _requested.notify_one();
}

void Mixer::Stop(int voice) {
    Play(voice, nullptr, 1.0f, 1.0f, Now);
}

const Mixer::Request& Mixer::LastRequest(int voice) const {
    static const Request None{};
    if (voice < 0 || voice >= _voiceCount) return None;
    return _lastRequest[static_cast<size_t>(voice)];
}

int64_t Mixer::FrameAt(double seconds) const {
    const double frame = std::nearbyint(seconds * _sampleRate);
    if (!(frame > 0.0)) return 0;  // also NaN
    if (frame >= 9.0e18) return INT64_MAX;
    return static_cast<int64_t>(frame);
}

void Mixer::TakeRequests(int64_t bufferStart) {
    std::unique_lock lock(_mutex, std::try_to_lock);
    if (!lock.owns_lock()) return;  // the main thread is handing one over; take it next buffer
    _anyPending = false;
    for (size_t i = 0; i < _pending.size(); ++i) {
        Pending& pending = _pending[i];
        if (!pending.Set) continue;
        pending.Set = false;
        Voice& voice = _voices[i];
        Request& request = pending.What;
        voice.Clip = std::move(request.Clip);
        voice.Position = 0.0;
        voice.Volume = request.Volume;
        voice.Step =
            voice.Clip ? static_cast<double>(request.Pitch) * voice.Clip->Frequency() / _sampleRate : 1.0;
        voice.StartFrame = std::max(request.StartFrame, bufferStart);
        if (!(voice.Step > 0.0)) voice.Clip.reset();  // a pitch of 0, negative or NaN never ends: silence
    }
}

void Mixer::Mix(float* out, int frames, int channels) {
    if (frames <= 0 || channels <= 0) return;
    const int64_t bufferStart = FramesMixed();
    TakeRequests(bufferStart);
    // Whether this buffer held any of a clip.
    bool heard = false;
    std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);

    for (Voice& voice : _voices) {
        if (!voice.Clip) continue;
        const int64_t offset = voice.StartFrame - bufferStart;
        if (offset >= frames) continue;
        heard = true;
        const std::vector<float>& samples = voice.Clip->Samples();
        const double length = static_cast<double>(samples.size());
        for (int frame = static_cast<int>(std::max<int64_t>(offset, 0)); frame < frames; ++frame) {
            if (voice.Position >= length) break;
            const auto index = static_cast<size_t>(voice.Position);
            const auto fraction = static_cast<float>(voice.Position - static_cast<double>(index));
            const float a = samples[index];
            const float b = index + 1 < samples.size() ? samples[index + 1] : 0.0f;
            // a + (b - a) * 0 is exactly a: whole positions play the clip's samples unchanged.
            const float value = (a + (b - a) * fraction) * voice.Volume;
            float* frameOut = out + static_cast<size_t>(frame) * static_cast<size_t>(channels);
            for (int channel = 0; channel < channels; ++channel) frameOut[channel] += value;
            voice.Position += voice.Step;
        }
        if (voice.Position >= length) voice.Clip.reset();
    }
    // A clip goes on, or waits to start, after this buffer.
    const bool sounding =
        std::any_of(_voices.begin(), _voices.end(), [](const Voice& v) { return v.Clip != nullptr; });
    _silentMixes = heard || sounding ? 0 : _silentMixes + 1;
    _sounding.store(sounding, std::memory_order_release);
    _framesMixed.store(bufferStart + frames, std::memory_order_release);
}

bool Mixer::Silent() {
    std::lock_guard lock(_mutex);
    return !_anyPending && !_sounding.load(std::memory_order_acquire);
}

void Mixer::RestWhileSilent() {
    if (_silentMixes < RestAfterSilentMixes) return;
    std::unique_lock lock(_mutex);
    _requested.wait(lock, [this] { return _anyPending || !_restAllowed; });
    _silentMixes = 0;
}

void Mixer::SetRestAllowed(bool allowed) {
    {
        std::lock_guard lock(_mutex);
        _restAllowed = allowed;
    }
    _requested.notify_all();
}

void Mixer::Reset(int sampleRate) {
    _sampleRate = std::max(sampleRate, 1);
    std::lock_guard lock(_mutex);
    _anyPending = false;
    _silentMixes = 0;
    _sounding.store(false, std::memory_order_release);
    for (Pending& pending : _pending) pending = Pending{};
    for (Voice& voice : _voices) voice = Voice{};
    for (Request& request : _lastRequest) request = Request{};
    _framesMixed.store(0, std::memory_order_release);
}

}  // namespace tilewick::platform
