#include "platform/PhoneServices.h"

#include "platform/PhoneError.h"
#include "platform/WebPackageSource.h"

namespace tilewick::platform {
namespace {

class UnsupportedPhone final : public PhoneHaptics,
                               public PackageInstaller,
                               public InstalledApp,
                               public NetworkKind {
public:
    void Perform(HapticFeedback, std::function<void()>) override { Refuse(); }
    bool Supported() const override { return false; }
    bool CanInstall() override { Refuse(); }
    void Install(const std::string&) override { Refuse(); }
    void OpenInstallSettings() override { Refuse(); }
    std::optional<std::string> Status() override { Refuse(); }
    int32_t VersionCode() override { Refuse(); }
    NetworkReachability Current() override { Refuse(); }

private:
    [[noreturn]] static void Refuse() { throw PhoneError(UnsupportedMessage); }
};

}  // namespace

PhoneServices PhoneServices::Unsupported() {
    const auto phone = std::make_shared<UnsupportedPhone>();
    return PhoneServices{phone, phone, phone, phone, std::make_shared<WebPackageSource>()};
}

}  // namespace tilewick::platform
