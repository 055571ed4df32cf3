// The game executable: in a window that a person plays with the mouse, or headless, with a seed, a
// data folder and a script of inputs, printing a trace of the run (the same over either backend).
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>

#include "content/battle_data.h"
#include "platform/backends/boot.h"
#include "platform/backends/frame_loop.h"
#include "content/scenes.h"
#include "platform/core/engine.h"
#include "platform/storage/files.h"
#include "platform/backends/headless.h"
#if !defined(__EMSCRIPTEN__)
#include "platform/backends/system_browser.h"
#endif
#include "platform/core/application.h"
#include "platform/storage/settings.h"
#include "platform/core/time.h"
#include "shell/game_data_manager.h"

namespace {
// Exit status for bad arguments and for input files that cannot be used; 1 is kept for a window
// that fails to start and for failed script steps.
constexpr int kUsageError = 2;
// Applies to a run that is not live and has neither a script step nor --seconds, which would
// otherwise have no end given.
constexpr double kDefaultSeconds = 15.0;

std::string HelpFooter() {
  SceneRegistry scenes;
  content::RegisterScenes(scenes);
  std::string s = "Scenes (build number, name):";
  for (int i = 0; i < scenes.Count(); ++i)
    s += " " + std::to_string(i) + " " + *scenes.NameOf(i) + (i + 1 < scenes.Count() ? "," : "");
  s += "; the game starts at " + std::string(content::FIRST_SCENE) + ".\n";
  s += "The data folder defaults to $XDG_DATA_HOME/merge-game (an absolute XDG_DATA_HOME), else\n"
       "$HOME/.local/share/merge-game, else merge-game in the temporary folder; here: " +
       Files::DefaultDataFolder("merge-game") + "\n";
  s += "--help-script describes the script format and the main object paths.";
  return s;
}

// Lists the commands from the parser's own table, so a command added there shows up here.
std::string ScriptHelp() {
  std::string s =
      "Script format: one command per line; blank lines and lines starting with '#' are skipped.\n"
      "X and Y are pixels of a 1080 x 1920 portrait screen, origin at the bottom left.\n\n";
  for (const ScriptCommand& c : HeadlessScript::Commands()) {
    std::string usage = std::string(c.name) + (*c.arguments ? " " : "") + c.arguments;
    // Pads the usage to 30 columns so the meanings line up; the max keeps a longer usage whole,
    // where a plain resize to 30 would cut it.
    usage.resize(std::max<size_t>(usage.size(), 30), ' ');
    s += "  " + usage + " " + c.meaning + "\n";
  }
  s += "\nMain buttons for 'press', by scene:\n" + content::DescribeScriptButtons() +
       "A unit card is shown while its kind is owned (archar and sword from the start). docs/fruit-drop.md\n"
       "and docs/battle.md list every object path, with the screen points of the boards and buttons.\n";
  return s;
}
}  // namespace

// Settles all input before anything is booted: arguments, settings, battle data, script and clock,
// each with its own message and exit status. Then it boots the game, loads the first scene and
// hands two callbacks to the frame loop, one run per frame and one at the end.
int main(int argc, char** argv) {
  CLI::App app{"merge-game: the merge-battle and fruit-drop game"};
  bool headless = false;
  bool window = false;
  std::string seedText = "1";
  std::string dataDir;
  std::string scriptPath;
  std::optional<double> seconds;
  std::string clock;
  std::string settingsFile;
  std::string assetsDir;
  std::vector<std::string> sets;
  bool showVersion = false;
  bool scriptHelp = false;
  auto* headlessFlag = app.add_flag("--headless", headless, "run without a window or sound");
  app.add_flag("--window", window, "run in a window (default when a display exists)")->excludes(headlessFlag);
  app.add_option("--seed", seedText, "seed of the random generator (0 to 2^64 - 1)");
  app.add_option("--data-dir", dataDir, "persistent data folder (default below)");
  app.add_option("--script", scriptPath, "input script to play (format: --help-script)")->check(CLI::ExistingFile);
  app.add_option("--seconds", seconds, "run this much game time, then quit")->check(CLI::PositiveNumber);
  app.add_option("--clock", clock, "local date and time at start, ISO 8601 (default: the system clock)");
  app.add_option("--settings", settingsFile, "settings file (JSON object of KEY: value)")->check(CLI::ExistingFile);
  app.add_option("--set", sets, "a setting KEY=VALUE (repeatable)");
  app.add_option("--assets", assetsDir, "folder of the game's editor data (default: the built-in data folder)")
      ->check(CLI::ExistingDirectory);
  app.add_flag("--version", showVersion, "print the app's version (setting APP_VERSION) and exit");
  app.add_flag("--help-script", scriptHelp, "describe the script format and the main object paths, and exit");
  app.footer(HelpFooter());
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // `exit` prints the help or the error. Asking for help gives 0; CLI11's various error codes
    // are folded into one.
    const int code = app.exit(e);
    return code == 0 ? 0 : kUsageError;
  }
  // CLI11 turns an oversized number into the largest one and lets nan through its range checks.
  uint64_t seed = 0;
  // The seed stays text until here so that it is read exactly. A minus sign, an empty text or a
  // number past 64 bits sets `ec`; "12x" parses as 12 but stops early, which the test of `end`
  // catches.
  const auto [end, ec] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
  if (ec != std::errc() || end != seedText.data() + seedText.size()) {
    std::cerr << "--seed " << seedText << ": expected a whole number from 0 to 18446744073709551615\n";
    return kUsageError;
  }
  // Written as a negated range on purpose: comparisons with nan are false, so nan is refused,
  // while `*seconds <= 0 || *seconds > MAX` would let it pass.
  if (seconds && !(*seconds > 0 && *seconds <= HeadlessScript::MAX_SECONDS)) {
    std::cerr << "--seconds: expected a number of seconds above 0 and at most 86400\n";
    return kUsageError;
  }

  for (const std::string& kv : sets) {
    // Splits at the first '=', so "A=b=c" sets A to "b=c" and "A=" sets it to an empty text; "=b"
    // has no key and is refused.
    const auto eq = kv.find('=');
    if (eq == std::string::npos || eq == 0) {
      std::cerr << "--set " << kv << ": expected KEY=VALUE\n";
      return kUsageError;
    }
    AppSettings::SetFromCommandLine(kv.substr(0, eq), kv.substr(eq + 1));
  }
  if (!settingsFile.empty()) {
    std::string err;
    if (!AppSettings::LoadFile(settingsFile, &err)) {
      std::cerr << "--settings " << settingsFile << ": " << err << "\n";
      return kUsageError;
    }
  }
  if (!assetsDir.empty()) Assets::SetRoot(assetsDir);
  EngineOptions options;
  // Read after --set and --settings have been applied, so --version prints a version given by
  // either.
  options.version = AppSettings::Get("APP_VERSION", options.version);
  // Answered before the battle data is loaded, so both flags work on an install whose data is
  // broken. With both given, the version is printed.
  if (showVersion || scriptHelp) {
    std::cout << (showVersion ? options.version + "\n" : ScriptHelp());
    return 0;
  }
  // The battle has no built-in data to fall back on: data it cannot use is a broken install.
  try {
    content::battle::LoadBattleData();
  } catch (const std::exception& e) {
    std::cerr << "The battle's editor data cannot be read: " << e.what() << "\n";
    return kUsageError;
  }

  std::vector<ScriptStep> steps;
  if (!scriptPath.empty()) {
    ScriptError err{};
    std::string text;
    try {
      text = Files::ReadAllText(scriptPath, HeadlessScript::MAX_BYTES);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      return kUsageError;
    }
    // The whole script is parsed before the boot, so a mistake in its last line is reported before
    // any step has run.
    auto parsed = HeadlessScript::Parse(text, &err);
    if (!parsed) {
      std::cerr << scriptPath << ":" << err.line << ": " << err.message << "\n";
      return kUsageError;
    }
    steps = std::move(*parsed);
  }

  options.seed = seed;
  options.dataDir = dataDir.empty() ? Files::DefaultDataFolder("merge-game") : dataDir;
  if (!clock.empty()) {
    auto start = DateTime::ParseIso8601(clock);
    if (!start) {
      std::cerr << "--clock " << clock << ": expected an ISO 8601 date and time (2026-12-30T09:00:00+01:00)\n";
      return kUsageError;
    }
    // The given time moves on with the engine's own time: started at 09:00:00, the clock shows
    // 09:01:30 once realtimeSinceStartup reaches 90. The lambda holds its own copy of the start,
    // as the local one ends with this block.
    options.clock = [start = *start] { return start.AddSeconds(Time::realtimeSinceStartup()); };
  }
  BootOptions boot;
  // The parser refuses --headless together with --window, so the order of these tests decides
  // nothing; with neither flag the choice is left to Auto.
  boot.backend = headless ? BackendChoice::Headless : window ? BackendChoice::Window : BackendChoice::Auto;
  // Takes a copy, so every field of `options` has to be set before this line.
  boot.engine = options;
  boot.window.openGlEs = AppSettings::Get("GLES", "0") == "1";  // the phone's GL on a desktop
  boot.services = content::StartGameServices;
  boot.scenes = content::RegisterScenes;

  // The run lives on the heap: in the browser main returns while the page plays on.
  struct Run {
    // Declared before `runner`, which is given this game's engine and backend: members are
    // destroyed in reverse, so the runner goes first.
    GameBoot game;
    std::unique_ptr<HeadlessRunner> runner;
    int failures = 0;
    explicit Run(BootOptions o) : game(std::move(o)) {}
  };
  auto run = std::make_shared<Run>(boot);
  if (!run->game.started()) {
    std::cerr << "merge-game: --window: " << run->game.failure() << "\n";
    return 1;
  }
  Engine& engine = run->game.engine();
  run->runner = std::make_unique<HeadlessRunner>(engine, std::cout, &run->game.backend());
  HeadlessRunner& runner = *run->runner;
  // Traced before the scene is loaded, so that the start line comes ahead of anything the scene's
  // loading may trace.
  runner.Trace("start: seed " + std::to_string(seed) + ", data folder " + engine.dataDir());
  engine.LoadSceneNow(content::FIRST_SCENE);
  // Looks at the steps, not at --script: a script that yields no steps still gives a live run on a
  // real-time backend. Must be worked out before `steps` is moved away below.
  const bool live = run->game.backend().RealTime() && steps.empty();
  if (live) {
#if !defined(__EMSCRIPTEN__)
    // A person plays: links open in the desktop's browser (a scripted run only records them).
    Application::SetUrlOpener(SystemBrowser::Open);
#endif
    runner.BeginLive(seconds);  // until the window closes, or the time given
  } else {
    // A script without --seconds passes on no limit; the default fills in when there are no steps
    // either.
    if (!seconds && steps.empty()) seconds = kDefaultSeconds;
    runner.BeginScript(std::move(steps), seconds);
  }
  // An empty result tells the loop that the run is over. Otherwise a live run passes on the
  // runner's idle seconds and a scripted one gives 0. Capturing `run` by value keeps the game
  // alive after main has returned.
  auto frame = [run, live]() -> std::optional<double> {
    HeadlessRunner& r = *run->runner;
    if (live ? !r.LiveFrame() : !r.ScriptFrame()) return std::nullopt;
    return live ? r.idleSeconds() : 0.0;
  };
  auto finished = [run] {
    // Copied out first, because the runner is dropped at the end of this callback while main's
    // exit status still needs the count.
    run->failures = run->runner->failures();
    GameDataManager::SaveIfLoaded();
    run->runner->Trace(run->failures ? "end: " + std::to_string(run->failures) + " script step(s) failed" : "end");
    run->runner.reset();
  };
  RunFrameLoop(frame, finished);
  // Uses the count saved in `run`; where main returns while the game plays on, it is still 0.
  return run->failures ? 1 : 0;
}
