#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tilewick::tool {

// A usage error: exit 2, the message names the option and what it expects.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The work itself failed (a file that cannot be written, a server that cannot be reached): exit 1.
struct WorkError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A subcommand gets the arguments after its name and returns the exit code.
using CommandFn = int (*)(std::span<const std::string> args);

// Each subcommand registers itself from its own file:
//   const CommandRegistration registration{"play", RunPlay};
struct CommandRegistration {
    CommandRegistration(std::string_view name, CommandFn run);
};

struct RegisteredCommand {
    std::string_view Name;
    CommandFn Run;
};
// Every registered subcommand, sorted by name.
std::vector<RegisteredCommand> RegisteredCommands();

}  // namespace tilewick::tool
