// sounds: render every game sound into a WAV file, exactly the samples the game plays.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/tool/Command.h"
#include "app/tool/Options.h"
#include "app/tool/OutputFolder.h"
#include "app/tool/WavWriter.h"
#include "audio/SoundSynth.h"

namespace tilewick::tool {
namespace {

// The highest sample rate audio hardware commonly offers; it also keeps every buffer's sample index
// exact in single precision.
constexpr int32_t MaxRate = 768000;

struct Sound {
    const char* File;
    std::vector<float> (*Render)(int32_t rate);
};

const Sound Sounds[] = {
    {"PickUp.wav", audio::SoundSynth::PickUp},     {"Place.wav", audio::SoundSynth::Place},
    {"Invalid.wav", audio::SoundSynth::Invalid},   {"Chime.wav", audio::SoundSynth::Chime},
    {"Impact.wav", audio::SoundSynth::Impact},     {"AllClear.wav", audio::SoundSynth::AllClear},
    {"GameOver.wav", audio::SoundSynth::GameOver}, {"Spawn.wav", audio::SoundSynth::Spawn},
};

int RunSounds(std::span<const std::string> args) {
    const Options options(args, {"--rate", "--out"});
    const auto rate = options.I32("--rate", 1, MaxRate);
    if (!rate) throw Options::Missing("--rate");
    const std::filesystem::path dir = OutputFolder(options);
    for (const Sound& sound : Sounds) {
        WavWriter::WriteMonoFloat(dir / sound.File, sound.Render(*rate), static_cast<uint32_t>(*rate));
    }
    return 0;
}

const CommandRegistration registration{"sounds", RunSounds};

}  // namespace
}  // namespace tilewick::tool
