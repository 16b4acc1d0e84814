// tilewick-tool: drives the game's own code without a window. See README.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/tool/Command.h"

namespace {

void PrintKnown(std::FILE* out) {
    std::fprintf(out, "subcommands:");
    for (const auto& command : tilewick::tool::RegisteredCommands()) {
        std::fprintf(out, " %.*s", static_cast<int>(command.Name.size()), command.Name.data());
    }
    std::fprintf(out, "\n");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tilewick::tool;
    if (argc < 2) {
        std::fprintf(stderr, "usage: tilewick-tool <subcommand> [options]\n");
        PrintKnown(stderr);
        return 2;
    }
    const std::string name = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& command : RegisteredCommands()) {
        if (command.Name != name) continue;
        try {
            return command.Run(args);
        } catch (const UsageError& e) {
            std::fprintf(stderr, "tilewick-tool %s: %s\n", name.c_str(), e.what());
            return 2;
        } catch (const WorkError& e) {
            std::fprintf(stderr, "tilewick-tool %s: %s\n", name.c_str(), e.what());
            return 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tilewick-tool %s: failed: %s\n", name.c_str(), e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "tilewick-tool: unknown subcommand '%s'\n", name.c_str());
    PrintKnown(stderr);
    return 2;
}
