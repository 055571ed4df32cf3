/*
 * Runs the game executable as a child process and judges it from outside, by its exit status, its
 * trace and the files it leaves. Status 0 is a finished run, 1 a script step that failed while
 * playing, and 2 a usage error in options, scripts or data. Most tests go through RunGame, which
 * returns when the process has ended; the one that must see output during the run reads a pipe
 * through RunningGame. Each test has its own temporary folder, but runs within a test that share
 * it also share the saved state.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game_process.h"
#include "platform/backends/headless.h"

namespace {
// The game started with its standard output into a pipe, read as it comes; killed with the object.
class RunningGame {
 public:
  // Takes the whole command line. execv does not search PATH, so the first argument must be a path
  // to the program.
  explicit RunningGame(const std::vector<std::string>& args) {
    int fds[2];
    // With no pipe both members stay -1: the destructor does nothing, and ReadUntil polls a
    // negative descriptor, which poll ignores, until its time is up.
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    // The child must never return into the test runner: if execv fails, _exit ends it without
    // running the parent's exit handlers or flushing its copied buffers.
    if (pid_ == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      // execv wants a null-terminated array of pointers. They point into args, which lives until
      // the call.
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    // The parent has closed its write end by now; while it stayed open, read would never report
    // the end of the output after the game exits.
    fd_ = fds[0];
  }
  ~RunningGame() {
    // The test for a positive pid matters: kill with -1 would signal every process the user may
    // signal. The wait after it reaps the child, so no zombie is left.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  // What arrived until `text` did, or until `seconds` passed.
  std::string ReadUntil(const std::string& text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The search covers all output so far, so a text split between two reads is still found.
    while (output_.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
      pollfd p{fd_, POLLIN, 0};
      // Waiting in slices of 50 ms lets the loop look at the deadline even when the game prints
      // nothing. An interrupted poll is simply tried again.
      if (::poll(&p, 1, 50) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      // 0 means the game closed its output and a negative value is an error; either way no more
      // will come, so the wait ends early.
      if (n <= 0) break;
      output_.append(buf, static_cast<size_t>(n));
    }
    return output_;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string output_;
};

// The game gets a subfolder of the temporary folder, which keeps its saves apart from the scripts
// the tests write beside it. A second call with the same folder continues from the first one's
// saves.
ProcessResult RunGame(const TempDir& data, const std::string& args) {
  return RunCommand(ShellQuote(GameBinary()) + " --headless --data-dir " + ShellQuote(data.path() + "/data") + " " +
                    args);
}

// These lines enter the fruit drop only; the battle has a script of its own in the test below.
const char* kEnterBothModes = R"(# boot, enter each mode
wait-scene MainMenu 20
press Canvas/ModeSelection/Play2D
wait-scene MergeGameplay 10
wait 1
)";
}  // namespace

TEST(GameCli, BootsThroughTheSplashIntoTheModeSelection) {
  TempDir dir;
  const ProcessResult r = RunGame(dir, "--seconds 4");
  ASSERT_EQ(r.status, 0) << r.output;
  const auto boot = r.output.find("scene Boot (build 2) loaded");
  const auto menu = r.output.find("scene MainMenu (build 1) loaded");
  ASSERT_NE(boot, std::string::npos) << r.output;
  ASSERT_NE(menu, std::string::npos) << r.output;
  EXPECT_LT(boot, menu);
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/data/GameData.json"));
}

TEST(GameCli, AScriptEntersEachModeAndTheSameSeedGivesTheSameTrace) {
  TempDir dir;
  const std::string script = dir.Write("modes.script", kEnterBothModes);
  const std::string battle = dir.Write(
      "battle.script", "wait-scene MainMenu 20\npress Canvas/ModeSelection/Play3D\nwait-scene GamePlay 10\nwait 1\n");
  const ProcessResult first = RunGame(dir, "--seed 5 --script " + ShellQuote(script));
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("press Canvas/ModeSelection/Play2D"), std::string::npos);
  EXPECT_NE(first.output.find("scene MergeGameplay (build 3) loaded"), std::string::npos) << first.output;
  const ProcessResult battleRun = RunGame(dir, "--seed 5 --script " + ShellQuote(battle));
  ASSERT_EQ(battleRun.status, 0) << battleRun.output;
  EXPECT_NE(battleRun.output.find("scene GamePlay (build 0) loaded"), std::string::npos) << battleRun.output;

  TempDir again;
  const std::string script2 = again.Write("modes.script", kEnterBothModes);
  // RunGame would reuse the folder the earlier runs have saved into. A new one gives this run the
  // same empty start as the first.
  const ProcessResult second =
      RunCommand(ShellQuote(GameBinary()) + " --headless --data-dir " + ShellQuote(dir.path() + "/data2") +
                 " --seed 5 --script " + ShellQuote(script2));
  // The traces differ only where they name the data folder.
  auto normalized = [](std::string s, const std::string& folder) {
    // Each search starts from the beginning again, and the loop ends because the replacement does
    // not contain the folder's path.
    for (size_t at; (at = s.find(folder)) != std::string::npos;) s.replace(at, folder.size(), "<data>");
    return s;
  };
  EXPECT_EQ(normalized(first.output, dir.path() + "/data"), normalized(second.output, dir.path() + "/data2"));
}

TEST(GameCli, BadOptionsAndScriptLinesAreUsageErrors) {
  TempDir dir;
  // The message is a fragment to find in the output. Script errors give the line as counted in the
  // file, comments and blank lines included: the bad wait after "# fine" and an empty line is
  // reported as :3:. 1e300 is a valid number, so it has to be turned down by range, not by
  // parsing.
  struct Case {
    std::string script;  // empty: no script
    std::string args;
    std::string message;
  } cases[] = {
      {"", "--frobnicate", "frobnicate"},
      {"", "--seconds -3", "seconds"},
      {"", "--clock yesterday", "--clock yesterday"},
      {"wait 1\nwiat 2\n", "", ":2: unknown command 'wiat'"},
      {"down 10\n", "", ":1: 'down' takes two numbers"},
      {"# fine\n\nwait x\n", "", ":3: 'wait' takes one number"},
      {"focus sideways\n", "", ":1: 'focus' takes 'lost' or 'gained'"},
      {"", "--seconds nan", "--seconds"},
      {"", "--seconds 1e300", "--seconds"},
      {"", "--seed 99999999999999999999999", "--seed 99999999999999999999999"},
      {"", "--seed -1", "--seed -1"},
      {"", "--script /dev/zero", "/dev/zero is larger than"},
      {"wait 1e300\n", "", ":1: 'wait' names more than 86400 seconds"},
  };
  for (const auto& c : cases) {
    std::string args = c.args;
    if (!c.script.empty()) args += " --script " + ShellQuote(dir.Write("bad.script", c.script));
    const ProcessResult r = RunGame(dir, args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << args << "\n" << r.output;
  }
}

// The script is well formed, so this is status 1 from a step that failed in play, not the 2 of a
// usage error.
TEST(GameCli, APressOnAMissingButtonFailsTheRun) {
  TempDir dir;
  const ProcessResult r = RunGame(dir, "--script " + ShellQuote(dir.Write("s", "wait 1\npress Canvas/Nope\n")));
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("press Canvas/Nope: no shown button there"), std::string::npos);
}

TEST(GameCli, ATapOnAButtonClicksItAndLabelsCanBeCheckedAndPrinted) {
  // The first tap lands while the ad is up. The expect-text after the wait passes only if the menu
  // is still there, so that tap must not have reached the button; the second one does.
  TempDir dir;
  // Play2D is drawn at 140..940 x 1000..1220; its caption reads "Fruit Drop". The app-open ad shown
  // with the menu covers the screen for its first 2 s.
  const std::string script = dir.Write("tap.script", R"(wait-scene MainMenu 20
down 540 1100
up 540 1100
wait 2.5
expect-text Canvas/ModeSelection/Play2D Fruit Drop
print Canvas/ModeSelection/Play3D
print Canvas/LoadingScreen
down 540 1100
up 540 1100
wait-scene MergeGameplay 10
expect-text "Canvas/ModeSelection/Play2D" Fruit Drop
)");
  const ProcessResult r = RunGame(dir, "--script " + ShellQuote(script));
  EXPECT_EQ(r.status, 1) << r.output;  // the last check fails: the menu is gone
  EXPECT_NE(r.output.find("expect-text Canvas/ModeSelection/Play2D: \"Fruit Drop\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("print Canvas/ModeSelection/Play3D: \"Merge Battle\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("print Canvas/LoadingScreen: not shown"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("scene MergeGameplay (build 3) loaded"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("line 11: expect-text Canvas/ModeSelection/Play2D: no shown object there"), std::string::npos)
      << r.output;

  // The command itself is valid, so the run starts and the step fails when it is reached, with
  // status 1.
  const std::string shot = dir.Write("shot.script", "wait 0.1\nscreenshot out.png\n");
  const ProcessResult headless = RunGame(dir, "--script " + ShellQuote(shot));
  EXPECT_EQ(headless.status, 1);
  EXPECT_NE(headless.output.find("screenshot out.png: a screenshot needs a window backend"), std::string::npos)
      << headless.output;
}

TEST(GameCli, VersionAndHelpDescribeTheGame) {
  TempDir dir;
  struct Case {
    std::string args;
    std::string output;
  } versions[] = {{"--version", "1.0\n"}, {"--set APP_VERSION=1.4 --version", "1.4\n"}};
  for (const auto& c : versions) {
    const ProcessResult r = RunGame(dir, c.args);
    EXPECT_EQ(r.status, 0) << c.args;
    EXPECT_EQ(r.output, c.output) << c.args;
  }
  // Built by hand because RunGame passes --data-dir, while the help is to name the default folder
  // under XDG_DATA_HOME.
  const ProcessResult help =
      RunCommand("XDG_DATA_HOME=" + ShellQuote(dir.path() + "/xdg") + " " + ShellQuote(GameBinary()) + " --help");
  ASSERT_EQ(help.status, 0) << help.output;
  for (const std::string& part :
       {dir.path() + "/xdg/merge-game", std::string("0 GamePlay, 1 MainMenu"), std::string("--help-script")})
    EXPECT_NE(help.output.find(part), std::string::npos) << part << "\n" << help.output;
  const ProcessResult script = RunGame(dir, "--help-script");
  ASSERT_EQ(script.status, 0) << script.output;
  // The names come from the command table itself, so a command added without a help entry fails
  // here. The line break and indent before the name rule out a mention inside other text.
  for (const ScriptCommand& c : HeadlessScript::Commands())
    EXPECT_NE(script.output.find(std::string("\n  ") + c.name + " "), std::string::npos) << c.name << "\n"
                                                                                         << script.output;
  EXPECT_NE(script.output.find("Canvas/ModeSelection/Play2D"), std::string::npos);
}

// A trace into a pipe is there line by line while the game runs: the splash's line arrives during the
// two seconds it shows, before the mode selection's. And it is plain text: the ad package's
// styled lines arrive without their tags.
TEST(GameCli, TheTraceReachesAPipeAsItIsWrittenWithoutRichTextTags) {
  TempDir dir;
  {
    // A window plays in real time, so the splash really lasts two seconds.
    RunningGame game({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen",
                      "SDL_AUDIODRIVER=dummy", GameBinary(), "--window", "--seconds", "60", "--data-dir",
                      dir.path() + "/window"});
    // The game plays for 60 s and the wait ends after 30, so a trace held back until exit would
    // not arrive in time.
    const std::string t = game.ReadUntil("scene Boot (build 2) loaded\n", 30);
    EXPECT_NE(t.find("scene Boot (build 2) loaded\n"), std::string::npos) << "nothing came while the game ran:\n" << t;
    EXPECT_EQ(t.find("scene MainMenu"), std::string::npos) << t;
  }
  const ProcessResult r = RunGame(dir, "--seconds 12");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("info: SUCCESS: Showing banner ad FennockStudio.AdmobAdsController at scene index 0\n"),
            std::string::npos)
      << r.output;
  for (const char* tag : {"<color", "</color>", "<b>", "</b>"})
    EXPECT_EQ(r.output.find(tag), std::string::npos) << tag << "\n" << r.output;
}

// Without a sound device the game says so in one line of its own, and the sound libraries say nothing.
TEST(GameCli, NoSoundDeviceIsOneLineOfTheGamesOwn) {
  TempDir dir;
  // The order of the redirections matters: standard error goes to the captured output first, and
  // only then is standard output dropped. Leak detection is off so that a sanitizer report cannot
  // add lines to the one expected.
  const ProcessResult r = RunCommand(
      "(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa AUDIODEV=no-such-device "
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" " +
      ShellQuote(GameBinary()) + " --window --seconds 0.1 --data-dir " + ShellQuote(dir.path() + "/data") +
      " 2>&1 >/dev/null)");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.rfind("merge-game: no sound device (", 0), 0u) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

// The store is opened before the trace exists; its complaint still reaches the trace.
TEST(GameCli, AnUnreadablePreferenceStoreIsToldInTheTrace) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() + "/data");
  dir.Write("data/prefs.sqlite", "not a database, just words that fill a page of text.");
  const ProcessResult r = RunGame(dir, "--seconds 0.5");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("error: The preference store " + dir.path() + "/data/prefs.sqlite was unreadable"),
            std::string::npos)
      << r.output;
  // The complaint must come ahead of the trace's own start line.
  EXPECT_LT(r.output.find("was unreadable"), r.output.find("start: seed"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/data/prefs.sqlite.corrupt"));
}

TEST(GameCli, ASettingsFileLargerThanAnyRealOneIsAUsageError) {
  TempDir dir;
  // 5 << 20 is 5242880 characters, above the limit of 4194304. The JSON is well formed, so only
  // its size can be the reason for the refusal.
  const std::string big = dir.Write("settings.json", "{\"LINK_BASE\": \"" + std::string(5 << 20, 'x') + "\"}");
  const ProcessResult r = RunGame(dir, "--seconds 0.1 --settings " + ShellQuote(big));
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("is larger than 4194304 bytes"), std::string::npos) << r.output;
}

// Editor data out of range: the battle, which has no built-in values, stops the start with a usage
// error; the fruit drop starts with its built-in values. Neither aborts.
TEST(GameCli, EditorDataOutOfRangeNeverAborts) {
  TempDir dir;
  const std::string assets = dir.path() + "/assets";
  // The test spoils a copy, so the source tree's data stays as it is for the other tests.
  std::filesystem::copy(std::string(MG_SOURCE_DIR) + "/data", assets, std::filesystem::copy_options::recursive);
  // 2147483647 still fits a 32-bit int, so it is the range check from 3 to 64 that has to catch
  // it.
  dir.Write("assets/fruit_drop/board.json", R"({"fruitCorners": 2147483647})");
  const std::string enter =
      dir.Write("fruit.script",
                "wait-scene MainMenu 20\npress Canvas/ModeSelection/Play2D\nwait-scene MergeGameplay 10\nwait 1\n");
  const ProcessResult fruit = RunGame(dir, "--assets " + ShellQuote(assets) + " --script " + ShellQuote(enter));
  EXPECT_EQ(fruit.status, 0) << fruit.output;
  EXPECT_NE(fruit.output.find("fruit_drop/board.json cannot be used (Member 'fruitCorners' must be from 3 to 64)"),
            std::string::npos)
      << fruit.output;

  // Spoiled only after the fruit run, because bad battle data stops every start: the run below
  // exits with 2 without a script entering the battle.
  dir.Write("assets/battle/levels.json", R"({"grid": {"columns": 100000, "rows": 100000}})");
  const ProcessResult battle = RunGame(dir, "--seconds 1 --assets " + ShellQuote(assets));
  EXPECT_EQ(battle.status, 2) << battle.output;
  EXPECT_NE(battle.output.find("battle/levels.json: Member 'columns' must be from 1 to 20"), std::string::npos)
      << battle.output;
}
