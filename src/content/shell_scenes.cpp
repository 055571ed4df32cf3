// The start-up scenes: the splash the game opens with, and the mode-selection menu.
#include "ad_mediation/cross_promotion.h"
#include "content/ad_feature_screens.h"
#include "content/scenes.h"
#include "content/ui_factory.h"
#include "platform/render/rendering.h"
#include "shell/mode_selection.h"
#include "shell/purchase_confirmation.h"
#include "shell/splash_screen.h"
#include "shell/toaster.h"

namespace content {
namespace {
constexpr Rect kFull{0, 0, 1080, 1920};
constexpr int TOASTER_ORDER = 70;  // over the battle's pop-ups (50, 60), under its loading cover (100)
constexpr const char* REMOVE_ADS_PRICE = "$2.99";

void AddCamera(const Color& background) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* c = cam->AddComponent<Camera>();
  c->backgroundColor = background;
  c->orthographic = true;
  c->orthographicSize = 9.6f;
  cam->transform().SetPosition({0, 0, -10});
}

// The loading overlay of a menu: panel, bar and percentage label, hidden until a mode is chosen. The
// medium rectangle shown with it fills the top or the bottom of the screen (900 x 750 pixels, as its
// placement says), so the caption, bar and percentage keep to the band between the two.
LoadingOverlay MakeLoadingOverlay(Transform* canvas) {
  LoadingOverlay o;
  GameObject* screen = MakeWidget("LoadingScreen", canvas, kFull, true);
  MakeImage("Background", &screen->transform(), kFull, "loading_background")->color = {0.11f, 0.13f, 0.24f};
  MakeLabel("Caption", &screen->transform(), {140, 1040, 800, 110}, "Loading")->fontSize = 72;
  MakeImage("LoadingBarBg", &screen->transform(), {140, 950, 800, 60}, "bar_background")->color = Palette::BAR_BACK;
  o.loadingBarFg = MakeImage("LoadingBarFg", &screen->transform(), {140, 950, 800, 60}, "bar_fill", 0.0f);
  o.loadingBarFg->color = Palette::WARM;
  o.loadingPercentageText = MakeLabel("LoadingPercentage", &screen->transform(), {390, 860, 300, 80}, "0%");
  o.loadingPercentageText->fontSize = 48;
  screen->SetActive(false);
  o.loadingScreen = screen;
  return o;
}
}  // namespace

// The first scene: the game's title over the studio's name and one bar. It holds both splashes. The
// second one's check of an expired 24-hour ad removal runs as the scene starts, before the ad service
// (made after it) reads the switch; the first one fills the bar and opens the mode selection two
// seconds after start, which also ends the second one's longer wait.
void BuildBootScene() {
  AddCamera({0.99f, 0.80f, 0.42f});
  GameObject* canvas = MakeCanvas("Canvas");
  Image* title = MakeImage("Title", &canvas->transform(), {190, 1000, 700, 400}, "game_title");
  title->color = Palette::ALERT;
  MakeLabel("Text", &title->transform(), {190, 1000, 700, 400}, "Merge\nGame")->fontSize = 130;
  Text* studio = MakeLabel("StudioName", &canvas->transform(), {140, 560, 800, 90}, "Fennock Studio");
  studio->fontSize = 56;
  studio->color = Palette::INK;
  MakeImage("FillBg", &canvas->transform(), {140, 400, 800, 40}, "bar_background")->color = {0.0f, 0.0f, 0.0f, 0.18f};
  Image* fill = MakeImage("Fill", &canvas->transform(), {140, 400, 800, 40}, "bar_fill", 0.0f);
  fill->color = Palette::GO;
  auto* expiry = canvas->AddComponent<Splash>();
  expiry->nextSceneName = "MainMenu";
  AddAdService();
  auto* s = canvas->AddComponent<SplashScreen>();
  s->nextSceneName = "MainMenu";
  s->startingDelay = 1.0f;
  s->fillbar = fill;
}

void BuildMainMenuScene() {
  AddCamera({0.38f, 0.64f, 0.96f});
  AddAdService();  // a copy for starting here; the first service keeps its place
  GameObject* canvas = MakeCanvas("Canvas");
  MakeImage("Background", &canvas->transform(), kFull, "menu_background")->color = {0.45f, 0.72f, 1.0f};
  GameObject* screen = MakeWidget("ModeSelection", &canvas->transform(), kFull);
  auto* modes = screen->AddComponent<ModeSelection>();
  auto* menu = screen->AddComponent<MainMenu>();
  MakeLabel("Heading", &screen->transform(), {140, 1300, 800, 140}, "Choose a game")->fontSize = 80;
  Face(MakeButton("Play2D", &screen->transform(), {140, 1000, 800, 220}, "Fruit Drop",
                  Call(modes, &ModeSelection::Play2DMergeGame)),
       Palette::WARM);
  Face(MakeButton("Play3D", &screen->transform(), {140, 700, 800, 220}, "Merge Battle",
                  Call(modes, &ModeSelection::Play3DMergeGame)),
       Palette::ALERT);
  menu->removeAdBtn =
      MakeButton("RemoveAds", &screen->transform(), {60, 1700, 300, 140}, "No Ads",
                 PurchaseConfirmation::Asking("Remove all ads", REMOVE_ADS_PRICE, Call(menu, &MainMenu::RemoveAd)));
  MakeButton("MoreGames", &screen->transform(), {390, 1700, 300, 140}, "More Games", Call(menu, &MainMenu::MoreGames));
  MakeButton("RateUs", &screen->transform(), {720, 1700, 300, 140}, "Rate Us", Call(menu, &MainMenu::Rateus));
  Face(MakeButton("Play", &screen->transform(), {340, 420, 400, 160}, "Play", Call(menu, &MainMenu::Play)),
       Palette::GO);
  menu->nextSceneName = "MergeGameplay";
  menu->moreGamesLink = "https://play.google.com/store/apps/developer?id=Fennock+Studio";
  // A purchase dialog takes the foreground; coming back from it must not show an app-open ad.
  menu->removeAdBtn->gameObject()->AddComponent<FennockStudio::InAppPurchaseButton>();
  AddCrossPromotionTile(&screen->transform());
  const LoadingOverlay overlay = MakeLoadingOverlay(&canvas->transform());
  modes->overlay = overlay;
  menu->overlay = overlay;
  AddAdConsole(&canvas->transform(), &screen->transform());
  AddToaster();  // the purchase confirmation, the question the back key asks, the link's toast
}

Toaster* AddToaster() {
  // Over every screen's own panels: the first toaster made serves the scenes that come after it.
  GameObject* canvas = MakeCanvas("ToasterCanvas", TOASTER_ORDER);
  auto* t = canvas->AddComponent<Toaster>();
  GameObject* toast = MakeAnimatedPanel("Toast", &canvas->transform(), {140, 1500, 800, 140}, true);
  auto* toastFace = toast->GetComponent<Image>();
  toastFace->sprite = Sprite{"panel"};
  toastFace->color = {0.12f, 0.13f, 0.18f, 0.94f};
  t->toastObj = toast;
  t->toastIcon = MakeImage("Icon", &toast->transform(), {160, 1520, 100, 100}, "icon_info");
  t->toastText = MakeLabel("Text", &toast->transform(), {280, 1520, 640, 100}, "");
  t->toastText->fontSize = 40;
  t->infoIcon = Sprite{"icon_info"};
  t->warningIcon = Sprite{"icon_warning"};
  t->successIcon = Sprite{"icon_success"};
  t->errorIcon = Sprite{"icon_error"};
  t->questionIcon = Sprite{"icon_question"};
  // The dialog dims and holds the whole screen: nothing under it takes a tap while it asks.
  GameObject* dialog = MakeAnimatedPanel("Dialog", &canvas->transform(), kFull, true);
  dialog->GetComponent<Image>()->color = Palette::DIM;
  MakeImage("Box", &dialog->transform(), {90, 660, 900, 600}, "panel")->color = {0.97f, 0.96f, 0.93f};
  t->dialog = dialog;
  t->dialogTitle = MakeLabel("Title", &dialog->transform(), {120, 1120, 840, 100}, "");
  t->dialogTitle->fontSize = 56;
  t->dialogTitle->color = Palette::INK;
  t->dialogDescription = MakeLabel("Description", &dialog->transform(), {120, 880, 840, 220}, "");
  t->dialogDescription->fontSize = 40;
  t->dialogDescription->color = Palette::INK;
  t->positiveButton =
      Face(MakeButton("PositiveButton", &dialog->transform(), {540, 700, 400, 140}, "OK", {}), Palette::GO);
  t->negativeButton =
      Face(MakeButton("NegativeButton", &dialog->transform(), {140, 700, 400, 140}, "Cancel", {}), Palette::QUIET);
  return t;
}

}  // namespace content
