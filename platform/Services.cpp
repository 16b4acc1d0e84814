#include "platform/Services.h"

#include <cassert>
#include <stdexcept>
#include <string>
#include <utility>

namespace tilewick::platform {
namespace {

Services* installed = nullptr;

}  // namespace

void Services::Install(Services* services) {
    if (services != nullptr) {
        const std::pair<bool, const char*> members[] = {
            {services->Logger != nullptr, "Logger"},
            {services->Clocks != nullptr, "Clocks"},
            {services->Random != nullptr, "Random"},
            {services->Info != nullptr, "Info"},
            {services->Prefs != nullptr, "Prefs"},
            {services->Audio != nullptr, "Audio"},
            {services->Digests != nullptr, "Digests"},
            {services->Workers != nullptr, "Workers"},
            {services->Web != nullptr, "Web"},
            {services->Phone.Haptics != nullptr, "Phone.Haptics"},
            {services->Phone.Installer != nullptr, "Phone.Installer"},
            {services->Phone.App != nullptr, "Phone.App"},
            {services->Phone.Network != nullptr, "Phone.Network"},
            {services->Phone.Packages != nullptr, "Phone.Packages"},
        };
        for (const auto& [present, name] : members) {
            if (!present) throw std::invalid_argument(std::string("a services set without ") + name);
        }
    }
    installed = services;
}

Services& Services::Current() {
    assert(installed != nullptr && "no platform::Services installed");
    return *installed;
}

bool Services::Installed() {
    return installed != nullptr;
}

void Services::BeginFrame() {
    Workers->RunPending();
    Web->Update();
}

Wake Services::NextWake() const {
    // Requests not yet taken do not count: a device that cannot run yet (a page before the player's
    // first gesture) would otherwise keep the frames going.
    const bool sounding = Audio->IsPlaying() && Audio->GetMixer().Playing();
    return Workers->Busy() || Web->Pending() || sounding ? Wake::Now() : Wake::Never();
}

}  // namespace tilewick::platform
