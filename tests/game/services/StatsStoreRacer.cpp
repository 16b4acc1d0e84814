// One copy of the game's statistics traffic, for running two at once on one data folder: `rounds`
// times it records a finished game (score 1000 x id + round, one line, best combo id) and sets the
// sound switch, each with its own flush, the way the controller does at game over and at a tap on the
// sound button. Exits 1 when the store warned that it could not be written.
//   stats_store_racer <folder> <id> <rounds>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/StatsStore.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopStartup.h"

int main(int argc, char** argv) {
    using namespace tilewick;
    if (argc != 4) {
        std::fprintf(stderr, "usage: stats_store_racer <folder> <id> <rounds>\n");
        return 2;
    }
    const int32_t id = std::atoi(argv[2]);
    const int32_t rounds = std::atoi(argv[3]);
    bool warned = false;
    const platform::InstalledServices services;
    services->Prefs = std::make_unique<platform::Preferences>(argv[1], [&warned](std::string_view message) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        warned = true;
    });
    for (int32_t round = 1; round <= rounds; ++round) {
        StatsStore::RecordGame(1000 * id + round, 1, id);
        StatsStore::SetSoundOn(round % 2 == id % 2);
    }
    return warned ? 1 : 0;
}
