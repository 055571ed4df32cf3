// The game in its window, played by a script under SDL's offscreen video driver and the dummy sound
// driver: screenshots show what a player sees, and the trace is the one a headless run prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "game_process.h"
#include "platform/render/png_file.h"
#include "platform/storage/prefs.h"

namespace {
// No display of the machine's own is used: the window is drawn offscreen by Mesa. Under the address
// sanitizer the GL driver's own allocations are still held at exit, after the driver was unloaded,
// so they cannot be told from the game's: leak checks stay on for every headless run, off here.
const std::string kOffscreen =
    "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
    "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" ";

ProcessResult PlayGame(const std::string& env, const std::string& backend, const std::string& dataDir,
                       const std::string& script) {
  return RunCommand(env + ShellQuote(GameBinary()) + " " + backend + " --seed 4 --data-dir " + ShellQuote(dataDir) +
                    " --script " + ShellQuote(script));
}

// The trace without what only a window can do (screenshots), the closing count of failed steps, and
// with the run's own data folder named the same in every run.
std::string Trace(const ProcessResult& run, const std::string& dataDir) {
  std::istringstream in(run.output);
  std::string out;
  for (std::string l; std::getline(in, l);) {
    if (l.empty() || l[0] != '[' || l.find("screenshot") != std::string::npos || l.find("] end") != std::string::npos)
      continue;
    for (size_t at; (at = l.find(dataDir)) != std::string::npos;) l.replace(at, dataDir.size(), "DATA");
    out += l + "\n";
  }
  return out;
}

PngImage Shot(const std::string& path) {
  PngImage img;
  std::string error;
  EXPECT_TRUE(ReadPng(path, img, &error)) << error;
  return img;
}

// A pixel at a point of the 1080 x 1920 logical screen (origin bottom left), whatever the picture's size.
const uint8_t* At(const PngImage& img, float x, float y) {
  const int px = std::clamp(static_cast<int>(x / 1080.0f * static_cast<float>(img.width)), 0, img.width - 1);
  const int py = std::clamp(static_cast<int>((1.0f - y / 1920.0f) * static_cast<float>(img.height)), 0, img.height - 1);
  return img.At(px, py);
}

// Loose enough for another Mesa or font version, tight enough to tell the colours of the game apart.
::testing::AssertionResult Near(const uint8_t* p, int r, int g, int b, int tolerance = 45) {
  const int d = std::max({std::abs(p[0] - r), std::abs(p[1] - g), std::abs(p[2] - b)});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2])
                                       << ") is not near (" << r << ", " << g << ", " << b << ")";
}

// A picture of one colour (a blank frame, a failed draw) has few colours; a screen of the game many.
size_t Colours(const PngImage& img) {
  std::vector<uint32_t> seen;
  for (size_t i = 0; i < img.rgba.size(); i += 4 * 97)
    seen.push_back((uint32_t{img.rgba[i]} << 16) | (uint32_t{img.rgba[i + 1]} << 8) | img.rgba[i + 2]);
  std::sort(seen.begin(), seen.end());
  return static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

struct ModeRun {
  ProcessResult window, headless;
  std::string windowTrace, headlessTrace;
};

ModeRun PlayBoth(const TempDir& dir, const std::string& script,
                 const std::function<void(const std::string&)>& prepare) {
  ModeRun r;
  for (const char* folder : {"/window", "/headless"}) {
    std::filesystem::create_directories(dir.path() + folder);
    if (prepare) prepare(dir.path() + folder);
  }
  r.window = PlayGame(kOffscreen, "--window", dir.path() + "/window", script);
  r.headless = PlayGame("", "--headless", dir.path() + "/headless", script);
  r.windowTrace = Trace(r.window, dir.path() + "/window");
  r.headlessTrace = Trace(r.headless, dir.path() + "/headless");
  return r;
}
}  // namespace

TEST(WindowPlay, TheFruitDropShowsItsBoxFruitAndButtonsAndTracesAsHeadless) {
  TempDir dir;
  const std::string script = dir.Write(
      "fruit.script", "wait-scene MainMenu 20\nwait 2.5\nscreenshot " + dir.path() +
                          "/menu.png\n"
                          "press Canvas/ModeSelection/Play2D\nwait-scene MergeGameplay 10\nwait 2.5\n"
                          "screenshot " +
                          dir.path() +
                          "/board.png\n"
                          "down 300 960\nwait 0.4\nup 300 960\nwait 0.5\ndown 800 960\nwait 0.4\nup 800 960\nwait 1.5\n"
                          "screenshot " +
                          dir.path() + "/drops.png\n");
  const ModeRun r = PlayBoth(dir, script, nullptr);
  ASSERT_EQ(r.window.status, 0) << r.window.output;
  EXPECT_EQ(r.windowTrace, r.headlessTrace);
  EXPECT_NE(r.windowTrace.find("Drop: fruit"), std::string::npos) << r.window.output;

  const PngImage menu = Shot(dir.path() + "/menu.png");
  EXPECT_EQ(menu.width * 16, menu.height * 9);
  EXPECT_GT(Colours(menu), 20u);
  EXPECT_TRUE(Near(At(menu, 380, 470), 56, 184, 84)) << "the green play button";
  EXPECT_TRUE(Near(At(menu, 200, 1060), 250, 153, 41)) << "the orange fruit-drop button";

  const PngImage board = Shot(dir.path() + "/board.png");
  EXPECT_GT(Colours(board), 20u);
  EXPECT_TRUE(Near(At(board, 108, 900), 148, 97, 56)) << "the box's wooden wall";
  EXPECT_TRUE(Near(At(board, 540, 1600), 215, 38, 61, 60)) << "the held fruit, a red cherry, at the drop point";
  EXPECT_TRUE(Near(At(board, 540, 1740), 240, 245, 252, 30)) << "the cloud above it";
  EXPECT_TRUE(Near(At(board, 540, 60), 41, 43, 56, 30)) << "the banner of the ad networks";
  const PngImage drops = Shot(dir.path() + "/drops.png");
  EXPECT_NE(drops.rgba, board.rgba);
}

TEST(WindowPlay, TheBattleShowsTheArenaUnitsAndCardsAndTracesAsHeadless) {
  TempDir dir;
  const std::string script = dir.Write(
      "battle.script",
      "wait-scene MainMenu 20\npress Canvas/ModeSelection/RemoveAds\npress ToasterCanvas/Dialog/PositiveButton\n"
      "press Canvas/ModeSelection/Play3D\n"
      "wait-scene GamePlay 10\nwait 1\npress Canvas/Pages/MenuPage/CardPanel/UnitCards/archar\nwait 0.5\npress "
      "Canvas/Pages/MenuPage/CardPanel/UnitCards/archar\nwait 0.5\n"
      "drag 315 620 92 610 0.6\nwait 3\npress Canvas/MergePanel/GotIt\nwait 0.5\nscreenshot " +
          dir.path() + "/army.png\n");
  const ModeRun r = PlayBoth(dir, script, [](const std::string& folder) {
    PreferenceStore prefs(folder);  // coins and a finished tutorial, as a returning player has
    for (auto [key, value] :
         {std::pair{"VIRTUAL_CURRENCY", 1000}, {"LEVELS_KEY", 0}, {"LEVEL_NO_KEY", 1}, {"LEVEL_TUTORIAL_KEY", 6}})
      prefs.SetInt(key, value);
    prefs.Flush();
  });
  ASSERT_EQ(r.window.status, 0) << r.window.output;
  EXPECT_EQ(r.windowTrace, r.headlessTrace);

  const PngImage army = Shot(dir.path() + "/army.png");
  EXPECT_GT(Colours(army), 20u);
  EXPECT_TRUE(Near(At(army, 540, 1100), 113, 176, 84)) << "the grass of the arena";
  EXPECT_TRUE(Near(At(army, 540, 1870), 204, 235, 255)) << "the sky under the arena's island";
  EXPECT_TRUE(Near(At(army, 40, 250), 245, 245, 247, 30)) << "the archer's card";
}

// The share of a picture's pixels that are near black.
double BlackShare(const PngImage& img) {
  size_t black = 0;
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
    black += std::max({img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]}) < 40;
  return static_cast<double>(black) / static_cast<double>(img.rgba.size() / 4);
}

TEST(WindowPlay, TheCardRevealNeverBlacksOutTheScreen) {
  TempDir dir;
  // Two archers merged into the first archer of generation 1: its card is revealed. Every frame from
  // the drop to the end of the reveal is shot.
  std::string script =
      "wait-scene MainMenu 20\npress Canvas/ModeSelection/RemoveAds\npress ToasterCanvas/Dialog/PositiveButton\n"
      "press Canvas/ModeSelection/Play3D\n"
      "wait-scene GamePlay 10\nwait 1\npress Canvas/Pages/MenuPage/CardPanel/UnitCards/archar\nwait 0.5\n"
      "press Canvas/Pages/MenuPage/CardPanel/UnitCards/archar\nwait 0.5\ndrag 315 620 92 610 0.6\n";
  constexpr int FRAMES = 200;  // 3.3 s: the reveal takes 3.1 s after the drop's 0.1 s
  for (int f = 0; f < FRAMES; ++f)
    script += "screenshot " + dir.path() + "/reveal" + std::to_string(f) + ".png\nwait 0.0167\n";
  script += "print Canvas/MergePanel/GotIt\n";
  const std::string path = dir.Write("reveal.script", script);
  const std::string folder = dir.path() + "/data";
  std::filesystem::create_directories(folder);
  {
    PreferenceStore prefs(folder);
    for (auto [key, value] :
         {std::pair{"VIRTUAL_CURRENCY", 1000}, {"LEVELS_KEY", 0}, {"LEVEL_NO_KEY", 1}, {"LEVEL_TUTORIAL_KEY", 6}})
      prefs.SetInt(key, value);
    prefs.Flush();
  }
  const ProcessResult r = PlayGame(kOffscreen, "--window", folder, path);
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_NE(r.output.find("Merge reveal: archar generation 1"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("print Canvas/MergePanel/GotIt: \"Got it\""), std::string::npos)
      << "the reveal came to its end";
  double darkest = 0;
  int darkestFrame = -1;
  for (int f = 0; f < FRAMES; ++f) {
    const double share = BlackShare(Shot(dir.path() + "/reveal" + std::to_string(f) + ".png"));
    if (share > darkest) darkest = share, darkestFrame = f;
  }
  EXPECT_LE(darkest, 0.5) << "frame " << darkestFrame << " is " << static_cast<int>(darkest * 100) << " % black";
}

TEST(WindowPlay, OpenGlEsDrawsTheSameMenuAsDesktopGl) {
  TempDir dir;
  const std::string script =
      dir.Write("menu.script", "wait-scene MainMenu 20\nwait 2.5\nscreenshot " + dir.path() + "/es.png\n");
  const ProcessResult r = PlayGame(kOffscreen + "MERGE_GAME_GLES=1 ", "--window", dir.path(), script);
  ASSERT_EQ(r.status, 0) << r.output;
  const PngImage menu = Shot(dir.path() + "/es.png");
  EXPECT_TRUE(Near(At(menu, 380, 470), 56, 184, 84)) << "the green play button";
  EXPECT_TRUE(Near(At(menu, 200, 1060), 250, 153, 41)) << "the orange fruit-drop button";
}

TEST(WindowPlay, WithoutADisplayTheGameSaysSoOnceAndRunsHeadlessUnlessAWindowIsDemanded) {
  TempDir dir;
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
  const ProcessResult automatic =
      RunCommand(noDisplay + ShellQuote(GameBinary()) + " --seconds 1 --data-dir " + ShellQuote(dir.path()));
  EXPECT_EQ(automatic.status, 0) << automatic.output;
  size_t said = 0;
  for (size_t at = automatic.output.find("running headless"); at != std::string::npos;
       at = automatic.output.find("running headless", at + 1))
    ++said;
  EXPECT_EQ(said, 1u) << automatic.output;
  EXPECT_NE(automatic.output.find("scene Boot (build 2) loaded"), std::string::npos);
  const ProcessResult forced =
      RunCommand(noDisplay + ShellQuote(GameBinary()) + " --window --seconds 1 --data-dir " + ShellQuote(dir.path()));
  EXPECT_EQ(forced.status, 1) << forced.output;
  EXPECT_NE(forced.output.find("--window: cannot open a window"), std::string::npos) << forced.output;
}

// Every frame handed to the GL driver is held until it is drawn. Mesa's software renderer takes them
// as fast as a script runs them (hundreds a second) and draws them later: unbounded, a scripted fight
// grew past a gigabyte within seconds. Peak memory, read by GNU time, stays low whether the frames
// come back to back (a script) or paced by the clock (a played window). Two drawing threads, as on
// a two-core machine, whatever this one has.
TEST(WindowPlay, MemoryStaysBoundedWhenFramesComeFasterThanTheDriverDraws) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory is not the game's";
#endif
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/time")) << "GNU time is missing (scripts/setup.sh installs it)";
  TempDir dir;
  std::string drops;
  for (int x : {300, 540, 780, 420, 660, 360, 720, 480, 600, 300, 780, 540})
    drops += "down " + std::to_string(x) + " 1700\nwait 0.4\nup " + std::to_string(x) + " 1700\nwait 0.3\n";
  const struct {
    const char* what;
    std::string arguments;
  } runs[] = {
      {"the fight, scripted",
       "--script " +
           ShellQuote(dir.Write("fight.script",
                                "wait-scene MainMenu 20\npress Canvas/ModeSelection/Play3D\n"
                                "wait-scene GamePlay 10\nwait 0.5\npress Canvas/Pages/MenuPage/Play\nwait 12\n"))},
      {"the fruit drop, scripted",
       "--script " + ShellQuote(dir.Write(
                         "drops.script",
                         "wait-scene MainMenu 20\npress Canvas/ModeSelection/Play2D\nwait-scene MergeGameplay 10\n"
                         "wait 2.5\n" +
                             drops))},
      {"the menu, played by the clock", "--seconds 4"},
  };
  constexpr long LIMIT_KB = 300 * 1024;
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    const std::string data = dir.path() + "/" + std::to_string(&run - runs), report = data + ".time";
    std::filesystem::create_directories(data);
    const ProcessResult r = RunCommand("/usr/bin/time -v -o " + ShellQuote(report) + " " + kOffscreen +
                                       "LP_NUM_THREADS=2 " + ShellQuote(GameBinary()) +
                                       " --window --seed 4 --data-dir " + ShellQuote(data) + " " + run.arguments);
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(report);
    const std::string key = "Maximum resident set size (kbytes): ";
    long peakKb = -1;
    for (std::string l; std::getline(in, l);)
      if (const size_t at = l.find(key); at != std::string::npos) peakKb = std::stol(l.substr(at + key.size()));
    ASSERT_GT(peakKb, 0) << "no peak in GNU time's report";
    EXPECT_LT(peakKb, LIMIT_KB) << "peak " << peakKb / 1024 << " MB";
  }
}
