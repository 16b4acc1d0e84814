#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

namespace tilewick::testing {

struct ToolRun {
    int ExitCode;
    std::string Out;  // stdout only; stderr goes to a file of its own
    std::string Err;
};

// A run that waits on a server longer than this is killed (exit code 124): a hung run fails the test
// instead of holding it.
inline constexpr const char* ToolTimeLimit = "timeout --kill-after=10 120";

// Runs the developer tool with the given (already shell-quoted) arguments, and `environment`
// ("NAME=value ...") set for it.
inline ToolRun RunTool(const std::string& arguments, const std::string& environment = "") {
    // ctest runs test cases in parallel processes: each run gets a stderr file of its own.
    static int runs = 0;
    const std::string errPath = ::testing::TempDir() + "tool-stderr-" + std::to_string(getpid()) + "-" +
                                std::to_string(runs++) + ".txt";
    const std::string command = environment + " " + ToolTimeLimit + " " + std::string(TILEWICK_TOOL_PATH) +
                                " " + arguments + " 2>" + errPath;
    ToolRun run{-1, {}, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 65536> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.Out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* err = fopen(errPath.c_str(), "r")) {
        while ((n = fread(buffer.data(), 1, buffer.size(), err)) > 0) run.Err.append(buffer.data(), n);
        fclose(err);
    }
    std::remove(errPath.c_str());
    return run;
}

}  // namespace tilewick::testing
