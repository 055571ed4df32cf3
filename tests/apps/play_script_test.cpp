// scripts/play.sh as a newcomer runs it: the game starts with the project's own back end, which
// serves the shipped ad configuration and stops when the game quits.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>

#include "game_process.h"

namespace {
// Runs the play script end to end and judges it from its exit status, its combined output and the
// port it announces. Play builds the command line and returns only once the output has closed and
// the shell has ended, so later checks of the port and the temporary folder see what the run left
// behind. The last test calls the server binary directly, with push files it has to refuse.
ProcessResult Play(const TempDir& dir, const std::string& env, const std::string& args) {
  const std::string build = std::filesystem::path(MG_APPS_DIR).parent_path().string();
  // env handles its -u options before its assignments, so a MERGE_GAME_LINK_BASE given in the env
  // argument reaches the script while one inherited from the tester's shell does not. env and args
  // go in unquoted: callers may pass several words or none.
  return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u MERGE_GAME_LINK_BASE PLAY_NO_BUILD=1 BUILD_DIR=" +
                    ShellQuote(build) + " TMPDIR=" + ShellQuote(dir.path()) + " " + env + " " +
                    ShellQuote(std::string(MG_SOURCE_DIR) + "/scripts/play.sh") +
                    " --headless --seconds 10 --data-dir " + ShellQuote(dir.path() + "/data") + " " + args);
}

bool Listening(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return connected;
}
}  // namespace

TEST(PlayScript, TheGameFetchesTheShippedConfigurationFromItsOwnBackEndWhichStopsWithIt) {
  TempDir dir;
  const ProcessResult r = Play(dir, "", "");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string announced = "play: the back end serves data/ad_config.json at http://127.0.0.1:";
  const size_t at = r.output.find(announced);
  ASSERT_NE(at, std::string::npos) << r.output;
  // Needs the ASSERT above, since adding to npos would wrap round. stoi stops at the first
  // character that is not a digit, so the rest of the output does no harm.
  const int port = std::stoi(r.output.substr(at + announced.size()));
  EXPECT_EQ(r.output.find("Couldn't download the json"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("info: {\"hide_ads\":0,"), std::string::npos) << "the fetched document\n" << r.output;
  EXPECT_FALSE(Listening(port)) << "the back end outlived the game";
  // TMPDIR pointed here, so temporary files made through it land in this folder; rfind with
  // position 0 is a starts-with test, which the data folder passes.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(e.path().filename().string().rfind("merge-game-back-end.", 0), 0u) << "left behind: " << e.path();

  // A back end the player names is the one used; none is started.
  const ProcessResult named = Play(dir, "MERGE_GAME_LINK_BASE=http://127.0.0.1:1/", "");
  // The run must still succeed although its download fails; the failure message below shows that
  // the named address was tried.
  ASSERT_EQ(named.status, 0) << named.output;
  EXPECT_EQ(named.output.find("play: the back end"), std::string::npos) << named.output;
  EXPECT_NE(named.output.find("Couldn't download the json"), std::string::npos) << named.output;
  const ProcessResult set = Play(dir, "", "--set LINK_BASE=http://127.0.0.1:1/");
  EXPECT_EQ(set.output.find("play: the back end"), std::string::npos) << set.output;
}

// The back end's start-up push: a file it cannot take stops it before it listens, naming the fault.
TEST(PlayScript, ABackEndGivenAnUnusablePushFileSaysWhyAndDoesNotStart) {
  TempDir dir;
  const std::string server = std::string(MG_APPS_DIR) + "/mediation-server/mediation-server";
  for (const char* text : {"{ not json", R"({"appName": "no bundle"})"}) {
    const std::string file = dir.Write("push.json", text);
    // Port 0 lets the system choose a free port. RunCommand reads until the output closes, so this
    // returns only if the server exits by itself.
    const ProcessResult r = RunCommand(ShellQuote(server) + " --port 0 --database " + ShellQuote(dir.path() + "/m.db") +
                                       " --push-file " + ShellQuote(file));
    EXPECT_EQ(r.status, 2) << text << "\n" << r.output;
    // Position 0 demands that the message opens the output, with nothing printed before it.
    EXPECT_EQ(r.output.rfind("mediation-server: " + file + ": ", 0), 0u) << r.output;
    EXPECT_EQ(r.output.find("listening"), std::string::npos) << r.output;
  }
}
