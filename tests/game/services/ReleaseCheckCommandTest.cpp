#include <gtest/gtest.h>

#include "platform/desktop/net/Digest.h"
#include "tests/app/ToolRun.h"
#include "tests/game/services/ReleaseTestServer.h"
#include "tests/platform/ClosedPort.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace tilewick {
namespace {

using test::ReleaseTestServer;

// The lines without the times and the progress, which vary from run to run (the progress is the last
// value seen while the download ran).
std::vector<std::string> Untimed(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    const std::regex timed(R"(^\{"t":[0-9]+(\.[0-9]+)?,(.*)$)");
    const std::regex progress(R"(,"progress":[^,]*)");
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        const std::string untimed =
            std::regex_match(line, match, timed) ? "{" + match[2].str() : "untimed: " + line;
        lines.push_back(std::regex_replace(untimed, progress, ""));
    }
    return lines;
}

class ReleaseCheckCommandTest : public ::testing::Test {
protected:
    ReleaseCheckCommandTest() {
        _package = std::string(150000, 'p');
        _server.SetFile("/tilewick-7.apk", _package);
        SetRecord(platform::net::Digest::Sha256(_package));
    }

    void SetRecord(const std::string& sha256) {
        _server.SetVersionJson(
            "{\"versionCode\":7,\"versionName\":\"1.7\",\"apk\":\"tilewick-7.apk\",\"sha256\":\"" + sha256 +
            "\"}");
    }

    tilewick::testing::ToolRun Check(const std::string& options) {
        return tilewick::testing::RunTool("release-check --base-url " + _server.BaseUrl() + " " + options);
    }

    ReleaseTestServer _server;
    std::string _package;
};

const std::string Downloading = R"({"state":"Downloading","version":"1.7"})";
const std::string Ready = R"({"state":"Ready","version":"1.7"})";
const std::string Available = R"({"state":"Available","version":"1.7"})";

TEST_F(ReleaseCheckCommandTest, ANewerReleaseOnTheLocalNetworkEndsReady) {
    const auto run = Check("--installed-version 6");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Untimed(run.Out), (std::vector{Downloading, Ready}));
    EXPECT_EQ(_server.CountHits("/tilewick-7.apk"), 1);
}

TEST_F(ReleaseCheckCommandTest, OnMobileDataItEndsAvailableAndATapCarriesOn) {
    auto run = Check("--network mobile");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Untimed(run.Out), (std::vector{Available}));
    EXPECT_EQ(_server.CountHits("/tilewick-7.apk"), 0);

    run = Check("--network=mobile --tap");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Untimed(run.Out), (std::vector{Available, Downloading, Ready,
                                             std::string(R"({"state":"Installing","version":"1.7"})")}));

    run = Check("--network mobile --tap --can-install no");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Untimed(run.Out), (std::vector{Available, Downloading, Ready,
                                             std::string(R"({"state":"NeedsPermission","version":"1.7"})")}));
}

TEST_F(ReleaseCheckCommandTest, ABadDigestWarnsAndEndsAvailable) {
    SetRecord(std::string(64, '0'));
    auto run = Check("");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string warning =
        R"({"warning":"[Tilewick] Downloaded update failed its SHA-256 check; discarded."})";
    EXPECT_EQ(Untimed(run.Out), (std::vector{Downloading, warning, Available}));

    run = Check("--tap");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Untimed(run.Out),
              (std::vector{Downloading, warning, Available, Downloading, warning, Available}))
        << "one tap, then the state has settled";
}

TEST_F(ReleaseCheckCommandTest, TheSameVersionOffersNothing) {
    const auto run = Check("--installed-version 7 --tap");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "") << "the state stays None";
    EXPECT_EQ(_server.CountHits("/tilewick-7.apk"), 0);
}

TEST_F(ReleaseCheckCommandTest, AnUnreadableRecordIsReported) {
    _server.SetVersionJson("{\"versionCode\":7");
    const auto run = Check("");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const auto lines = Untimed(run.Out);
    ASSERT_EQ(lines.size(), 1u) << run.Out;
    EXPECT_TRUE(lines[0].starts_with(R"({"warning":"[Tilewick] Unreadable version.json: )")) << lines[0];
}

TEST_F(ReleaseCheckCommandTest, AKeptCacheFolderOffersTheVerifiedPackageWithoutADownload) {
    tilewick::testing::TempFolder folder;
    const std::string cache = (folder / "cache").string();
    auto run = Check("--cache " + cache);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(std::filesystem::exists(folder / "cache" / "tilewick-7.apk"));
    run = Check("--cache " + cache);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Untimed(run.Out), (std::vector{std::string(R"({"state":"Ready","version":"1.7"})")}));
    EXPECT_EQ(_server.CountHits("/tilewick-7.apk"), 1);
}

TEST_F(ReleaseCheckCommandTest, AServerThatCannotBeReachedExitsOne) {
    _server.SetVersionJson("gone", 404);
    const auto run = Check("");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find(_server.BaseUrl() + "version.json"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("404"), std::string::npos) << run.Err;
}

TEST_F(ReleaseCheckCommandTest, AFailedRequestIsReportedByItsCause) {
    struct Case {
        std::string What;
        std::string BaseUrl;
        std::string Cause;
    };
    _server.SetVersionJson("", 200, ReleaseTestServer::Fault::RedirectLoop);
    ReleaseTestServer large;
    large.SetVersionJson(std::string(5 * 1024 * 1024, ' '));
    const platform::test::ClosedPort closedPort;
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort.Port()) + "/";
    for (const Case& c : {Case{"redirect loop", _server.BaseUrl(), "too many redirects"},
                          Case{"body too large", large.BaseUrl(), "body larger than"},
                          Case{"refused", closed, "connection refused"}}) {
        const auto run = tilewick::testing::RunTool("release-check --base-url " + c.BaseUrl);
        EXPECT_EQ(run.ExitCode, 1) << c.What;
        EXPECT_NE(run.Err.find(c.BaseUrl + "version.json: " + c.Cause), std::string::npos)
            << c.What << ": " << run.Err;
        EXPECT_EQ(run.Err.find("HTTP status"), std::string::npos) << c.What << ": " << run.Err;
    }
}

// Starts the tool with its temporary folder under `temporary`; stdout and stderr are dropped.
pid_t StartTool(const std::vector<std::string>& args, const std::filesystem::path& temporary) {
    std::vector<std::string> words{TILEWICK_TOOL_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment{"TMPDIR=" + temporary.string()};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).rfind("TMPDIR=", 0) != 0) environment.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

TEST_F(ReleaseCheckCommandTest, AStopSignalRemovesTheTemporaryFolder) {
    _server.SetVersionJson("", 200, ReleaseTestServer::Fault::Stall);
    for (const int signal : {SIGTERM, SIGINT}) {
        tilewick::testing::TempFolder temporary;
        const pid_t tool = StartTool({"release-check", "--base-url", _server.BaseUrl()}, temporary.Path());
        ASSERT_GT(tool, 0);
        // The check is under way once the stalled request has reached the server.
        const int hitsBefore = _server.CountHits("/version.json");
        const bool reached =
            tilewick::testing::WaitUntil([&] { return _server.CountHits("/version.json") != hitsBefore; });
        if (!reached) {
            kill(tool, SIGKILL);
            waitpid(tool, nullptr, 0);
        }
        ASSERT_TRUE(reached) << "the tool's request never reached the server";
        ASSERT_FALSE(std::filesystem::is_empty(temporary.Path())) << "the run made its folder";
        ASSERT_EQ(kill(tool, signal), 0);
        int status = 0;
        const bool ended =
            tilewick::testing::WaitUntil([&] { return waitpid(tool, &status, WNOHANG) == tool; });
        if (!ended) {
            kill(tool, SIGKILL);
            waitpid(tool, &status, 0);
        }
        ASSERT_TRUE(ended) << "the tool outlived signal " << signal;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ends by the signal: " << status;
        EXPECT_TRUE(std::filesystem::is_empty(temporary.Path())) << "signal " << signal;
    }
}

TEST(ReleaseCheckCommand, BadOptionsExitTwoNamingTheOption) {
    struct Case {
        const char* Args;
        const char* Option;
    };
    for (const Case& c :
         {Case{"", "--base-url"}, Case{"--base-url http://127.0.0.1:1", "--base-url"},
          Case{"--base-url ftp://x/", "--base-url"}, Case{"--base-url http://x/ --network wifi", "--network"},
          Case{"--base-url http://x/ --can-install maybe", "--can-install"},
          Case{"--base-url http://x/ --installed-version 1.5", "--installed-version"},
          Case{"--base-url http://x/ --tap=yes", "--tap"},
          Case{"--base-url http://x/ --speed 3", "--speed"}}) {
        const auto run = tilewick::testing::RunTool(std::string("release-check ") + c.Args);
        EXPECT_EQ(run.ExitCode, 2) << c.Args;
        EXPECT_EQ(run.Out, "") << c.Args;
        EXPECT_NE(run.Err.find(c.Option), std::string::npos) << c.Args << ": " << run.Err;
    }
}

}  // namespace
}  // namespace tilewick
