// The fruit-drop screen as a player meets it, played through the script's own commands where they
// fit: the pause panel and the back key, the guard of a panel that has just opened, a Close that must
// not drop the held fruit, and where the labels sit against the box and the cloud.
#include <cmath>

#include "fruit_board_fixture.h"
#include "fruit_drop/pause_menu.h"
#include "platform/core/player_prefs.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/ui/interface_layer.h"
#include "shell/toaster.h"

namespace {
// Screen pixels of the buttons (docs/fruit-drop.md).
constexpr const char* kPauseButton = "76 1856";
constexpr const char* kResume = "540 1135";
constexpr const char* kSound = "540 945";
constexpr const char* kMenu = "540 755";
constexpr const char* kReviveCoins = "540 980";

std::string TapAt(const char* at) { return std::string("down ") + at + "\nup " + at + "\n"; }

// WCAG 2 relative luminance and contrast ratio.
float Luminance(const Color& c) {
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(const Color& a, const Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// A colour with its alpha laid over an opaque ground.
Color Over(const Color& top, const Color& ground) {
  const float a = top.a;
  return {top.r * a + ground.r * (1 - a), top.g * a + ground.g * (1 - a), top.b * a + ground.b * (1 - a), 1};
}
bool Overlap(const Rect2& a, const Rect2& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
std::string Str(const Rect2& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + " x " +
         std::to_string(r.height);
}
}  // namespace

class FruitScreenTest : public FruitBoardTest {
 protected:
  // The scene's first moments are past: its buttons take taps.
  void LoadAndSettle() {
    LoadBoard();
    RunFor(EventSystem::current()->newWidgetGuard);
  }
  PauseMenu& pause() { return *GameObject::Find("Canvas")->GetComponent<PauseMenu>(); }
  // A resting fruit over the fail line: the game is lost 2 s later.
  void Overflow() { Floating(3, kFailY + 0.05f); }

  static Rect2 ScreenRect(const RectTransform& rt) {
    const Rect2 r = rt.CanvasBounds();
    const Vector2 a = rt.canvas()->CanvasToScreen(r.min()), b = rt.canvas()->CanvasToScreen(r.max());
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
  static Rect2 ScreenRect(const Bounds& world) {
    const Vector3 a = Camera::main()->WorldToScreenPoint(world.min()),
                  b = Camera::main()->WorldToScreenPoint(world.max());
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
};

TEST_F(FruitScreenTest, ThePauseButtonAndTheBackKeyStopTheGameUnderThePausePanel) {
  LoadAndSettle();
  Fruit* falling = Place(4, {0, 1.0f});
  Play(TapAt(kPauseButton) +
       "expect-text Canvas/PausePanel/Title Paused\n"
       "expect-text Canvas/PausePanel/Sound Sound: On\n");
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const float y = falling->transform().position().y;
  RunFor(1.0);
  EXPECT_EQ(falling->transform().position().y, y) << "time stands still";
  EXPECT_EQ(BoardFruits(), 1) << "the tap on the pause button dropped nothing";

  const std::string trace =
      Play("back\nprint Canvas/PausePanel\nwait 0.5\nback\nwait 0.5\n" + TapAt(kSound) +
           "expect-text Canvas/PausePanel/Sound Sound: Off\n" + TapAt(kResume) + "print Canvas/PausePanel\n");
  EXPECT_NE(trace.find("info: Resumed\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("info: Paused\n"), std::string::npos) << "the back key pauses as the button does";
  EXPECT_NE(trace.find("print Canvas/PausePanel: not shown"), std::string::npos);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_LT(falling->transform().position().y, y);

  // The switch is the game's one sound switch, and the next visit starts silent.
  EXPECT_EQ(PlayerPrefs::GetInt(PauseMenu::SOUND_KEY), 1);
  EXPECT_TRUE(board().audioSource->mute);
  LoadAndSettle();
  EXPECT_TRUE(board().audioSource->mute);
  EXPECT_EQ(pause().soundLabel->text, PauseMenu::SOUND_OFF_TEXT);
}

TEST_F(FruitScreenTest, LeavingFromThePausePanelSavesAsQuittingDoes) {
  LoadAndSettle();
  Data().highScore = 77;  // held in memory only, as a score passing the best between saves would be
  PlayerPrefs::SetInt("LEAVE_TEST", 5);
  Play("back\nwait 0.5\n" + TapAt(kMenu) + "wait-scene MainMenu 2\n");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // On disk already: read past the game's own writer.
  const std::string file = Files::ReadAllText(GameDataFileHandler::FilePath());
  EXPECT_NE(file.find("\"highScore\": 77"), std::string::npos) << file;
  EXPECT_EQ(PreferenceStore(engine->dataDir()).GetInt("LEAVE_TEST", 0), 5);
  EXPECT_EQ(Data().failCount, 0) << "leaving is no loss";
}

TEST_F(FruitScreenTest, TheBackKeyClosesWhatLiesOnTopFirstAndLeavesALostGameToItsPanel) {
  LoadAndSettle();
  // The store, then its first offer's purchase question over it.
  const std::string trace = Play(
      "down 955 215\nup 955 215\nwait 0.5\n"
      "down 540 1380\nup 540 1380\nwait 0.5\n"
      "back\nwait 0.5\nprint ToasterCanvas/Dialog\nprint Canvas/Store\n"
      "back\nprint Canvas/Store\nprint Canvas/PausePanel\n"
      "back\nprint Canvas/PausePanel\n");
  // A shown panel prints its title.
  const char* expected[] = {"print ToasterCanvas/Dialog: not shown", "print Canvas/Store: \"Store\"",
                            "print Canvas/Store: not shown", "print Canvas/PausePanel: not shown",
                            "print Canvas/PausePanel: \"Paused\""};
  size_t at = 0;
  for (const char* line : expected) {
    at = trace.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << trace;
  }
  EXPECT_EQ(Data().coins, 50) << "the question went without buying";

  pause().Resume();
  Overflow();
  Play("wait-object Canvas/FailPanel 5\nback\n");
  EXPECT_FALSE(pause().isPaused());
  EXPECT_TRUE(Shown("Canvas/FailPanel"));
}

TEST_F(FruitScreenTest, AJustOpenedPanelTakesNoTapAndAPressFromBeforeItNeverClicksIt) {
  struct Case {
    const char* what;
    std::string script;
  } cases[] = {
      {"a drop tap as the panel opens", "wait-object Canvas/FailPanel 5\n" + TapAt(kReviveCoins)},
      {"a press on the board held until the panel is up",
       std::string("down ") + kReviveCoins + "\nwait-object Canvas/FailPanel 5\nwait 0.5\nup " + kReviveCoins + "\n"},
  };
  for (const Case& c : cases) {
    Restart();
    Data().coins = 100;  // one coin revive
    LoadAndSettle();
    Overflow();
    Play(c.script + "wait 0.5\n");
    EXPECT_EQ(Data().coins, 100) << c.what;
    EXPECT_TRUE(Shown("Canvas/FailPanel")) << c.what;
    // Once it has been up a moment, a tap of its own revives.
    Play(TapAt(kReviveCoins));
    EXPECT_EQ(Data().coins, 0) << c.what;
    EXPECT_FALSE(Shown("Canvas/FailPanel")) << c.what;
  }
  EXPECT_TRUE(log.Contains("A press on Canvas/FailPanel/ReviveCoins right after it came on screen is ignored"));
}

TEST_F(FruitScreenTest, ClosingAPanelWithATapDropsNothing) {
  struct Case {
    const char* what;
    const char* open;
    const char* close;
  } cases[] = {
      {"the store's Close", "955 215", "960 1755"},
      {"the upgrade refill panel's Close", "535 215", "540 1000"},
  };
  for (const Case& c : cases) {
    Restart();
    Data().upgradeFruit = 0;  // the upgrade button opens its refill panel
    LoadAndSettle();
    const int before = Drops();
    // One drop, so that the cloud waits where the finger was and a release would drop again.
    Play("down 540 960\nwait 0.4\nup 540 960\nwait 0.5\n" + TapAt(c.open) + "wait 0.5\n" + TapAt(c.close) +
         "wait 0.5\n");
    EXPECT_EQ(Drops() - before, 1) << c.what;
    EXPECT_EQ(BoardFruits(), 1) << c.what;
  }
}

TEST_F(FruitScreenTest, TheLabelsOfTheScoreRowKeepClearOfTheWallsAndTheCloud) {
  LoadAndSettle();
  std::vector<std::pair<std::string, Rect2>> labels;
  for (const char* path :
       {"Canvas/Pause", "Canvas/ScoreCaption", "Canvas/Score", "Canvas/BestCaption", "Canvas/Best",
        "Canvas/NextCaption", "Canvas/Next", "Canvas/GamePlayPanel/CoinIcon", "Canvas/GamePlayPanel/Coins"})
    labels.emplace_back(path, ScreenRect(*GameObject::Find(path)->GetComponent<RectTransform>()));
  auto* ui = UIMangerFM::instance.get();
  labels.emplace_back("the power-up prompt", ScreenRect(*ui->instructionImg->GetComponent<RectTransform>()));
  Transform* countdown = board().timelyInterstitial->transform().Find("InterstitialPanel");
  labels.emplace_back("the interstitial's countdown",
                      ScreenRect(*countdown->gameObject()->GetComponent<RectTransform>()));

  std::vector<std::pair<std::string, Rect2>> pieces;
  for (const char* path : {"Box/LeftWall/Look", "Box/RightWall/Look", "Box/Floor/Look"})
    pieces.emplace_back(path, ScreenRect(GameObject::Find(path)->GetComponent<SpriteRenderer>()->spriteBounds()));
  // The cloud at both ends of its reach.
  auto* cloudLook = input().cloud->GetComponent<SpriteRenderer>();
  for (float x : {input().boundsMin + input().borderOffsetLeft, input().boundsMax - input().borderOffsetRight}) {
    cloud().SetPosition({x, cloud().position().y, 0});
    pieces.emplace_back("the cloud at x " + std::to_string(x), ScreenRect(cloudLook->spriteBounds()));
  }
  for (const auto& [label, r] : labels) {
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= Screen::width() && r.y + r.height <= Screen::height())
        << label << " " << Str(r);
    for (const auto& [piece, b] : pieces)
      EXPECT_FALSE(Overlap(r, b)) << label << " " << Str(r) << " meets " << piece << " " << Str(b);
  }
}

TEST_F(FruitScreenTest, TheArmedPowerUpsPromptAndTheScoreRowReadAtAContrastOfAtLeastFourAndAHalf) {
  LoadAndSettle();
  const Color ground = Camera::main()->backgroundColor;
  const Color row = Over(GameObject::Find("Canvas/ScoreRow")->GetComponent<Image>()->color, ground);
  auto* prompt = UIMangerFM::instance->instructionImg->GetComponent<Image>();
  const struct {
    const char* what;
    Color text, ground;
  } cases[] = {
      {"the prompt", prompt->GetComponentInChildren<Text>(true)->color, Over(prompt->color, ground)},
      {"the score", GameObject::Find("Canvas/Score")->GetComponent<Text>()->color, row},
      {"the best score's caption", GameObject::Find("Canvas/BestCaption")->GetComponent<Text>()->color, row},
      {"the coins", GameObject::Find("Canvas/GamePlayPanel/Coins")->GetComponent<Text>()->color, row},
      {"the next fruit's caption", GameObject::Find("Canvas/NextCaption")->GetComponent<Text>()->color, row},
  };
  for (const auto& c : cases) EXPECT_GE(Contrast(c.text, c.ground), 4.5f) << c.what;
}
