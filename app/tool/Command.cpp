#include "app/tool/Command.h"

#include <algorithm>

namespace tilewick::tool {
namespace {
std::vector<RegisteredCommand>& Registry() {
    static std::vector<RegisteredCommand> registry;
    return registry;
}
}  // namespace

CommandRegistration::CommandRegistration(std::string_view name, CommandFn run) {
    Registry().push_back({name, run});
}

std::vector<RegisteredCommand> RegisteredCommands() {
    std::vector<RegisteredCommand> sorted = Registry();
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    return sorted;
}

}  // namespace tilewick::tool
