// The start-up scenes: the boot splash, the splash that opens the menu, and the mode-selection menu.
#include "content/scenes.h"
#include "content/ui_factory.h"
#include "platform/render/rendering.h"
#include "shell/mode_selection.h"
#include "shell/splash_screen.h"
#include "shell/toaster.h"

namespace content {
namespace {
constexpr Rect kFull{0, 0, 1080, 1920};

void AddCamera() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* c = cam->AddComponent<Camera>();
  c->orthographic = true;
  c->orthographicSize = 9.6f;
  cam->transform().SetPosition({0, 0, -10});
}

// The loading overlay of a menu: panel, bar and percentage label, hidden until a mode is chosen.
LoadingOverlay MakeLoadingOverlay(Transform* canvas) {
  LoadingOverlay o;
  GameObject* screen = MakeWidget("LoadingScreen", canvas, kFull, true);
  MakeImage("Background", &screen->transform(), kFull, "loading_background");
  MakeImage("LoadingBarBg", &screen->transform(), {140, 300, 800, 60}, "bar_background");
  o.loadingBarFg = MakeImage("LoadingBarFg", &screen->transform(), {140, 300, 800, 60}, "bar_fill", 0.0f);
  o.loadingPercentageText = MakeLabel("LoadingPercentage", &screen->transform(), {440, 380, 200, 60}, "0%");
  screen->SetActive(false);
  o.loadingScreen = screen;
  return o;
}
}  // namespace

void BuildBootScene() {
  AddCamera();
  GameObject* canvas = MakeCanvas("Canvas");
  MakeImage("Logo", &canvas->transform(), {290, 1100, 500, 500}, "studio_logo");
  MakeImage("FillBg", &canvas->transform(), {140, 400, 800, 40}, "bar_background");
  Image* fill = MakeImage("Fill", &canvas->transform(), {140, 400, 800, 40}, "bar_fill", 0.0f);
  auto* splash = canvas->AddComponent<Splash>();
  splash->nextSceneName = "Splash";
  splash->fillImg = fill;
}

void BuildSplashScene() {
  AddCamera();
  AddAdService();
  GameObject* canvas = MakeCanvas("Canvas");
  MakeImage("Title", &canvas->transform(), {190, 1000, 700, 400}, "game_title");
  MakeImage("FillBg", &canvas->transform(), {140, 400, 800, 40}, "bar_background");
  Image* fill = MakeImage("Fill", &canvas->transform(), {140, 400, 800, 40}, "bar_fill", 0.0f);
  auto* s = canvas->AddComponent<SplashScreen>();
  s->nextSceneName = "MainMenu";
  s->startingDelay = 2.0f;
  s->fillbar = fill;
}

void BuildMainMenuScene() {
  AddCamera();
  AddAdService();  // a copy for starting here; the first service keeps its place
  GameObject* canvas = MakeCanvas("Canvas");
  MakeImage("Background", &canvas->transform(), kFull, "menu_background");
  GameObject* screen = MakeWidget("ModeSelection", &canvas->transform(), kFull);
  auto* modes = screen->AddComponent<ModeSelection>();
  auto* menu = screen->AddComponent<MainMenu>();
  MakeButton("Play2D", &screen->transform(), {140, 1000, 800, 220}, "Fruit Drop",
             Call(modes, &ModeSelection::Play2DMergeGame));
  MakeButton("Play3D", &screen->transform(), {140, 700, 800, 220}, "Merge Battle",
             Call(modes, &ModeSelection::Play3DMergeGame));
  menu->removeAdBtn = MakeButton("RemoveAds", &screen->transform(), {60, 1700, 300, 140}, "No Ads",
                                 Call(menu, &MainMenu::RemoveAd));
  MakeButton("MoreGames", &screen->transform(), {390, 1700, 300, 140}, "More Games", Call(menu, &MainMenu::MoreGames));
  MakeButton("RateUs", &screen->transform(), {720, 1700, 300, 140}, "Rate Us", Call(menu, &MainMenu::Rateus));
  MakeButton("Play", &screen->transform(), {340, 420, 400, 160}, "Play", Call(menu, &MainMenu::Play));
  menu->nextSceneName = "MergeGameplay";
  menu->moreGamesLink = "https://play.google.com/store/apps/developer?id=Fennock+Studio";
  const LoadingOverlay overlay = MakeLoadingOverlay(&canvas->transform());
  modes->overlay = overlay;
  menu->overlay = overlay;
}

Toaster* AddToaster() {
  GameObject* canvas = MakeCanvas("ToasterCanvas");
  auto* t = canvas->AddComponent<Toaster>();
  GameObject* toast = MakeAnimatedPanel("Toast", &canvas->transform(), {140, 1500, 800, 140}, true);
  t->toastObj = toast;
  t->toastIcon = MakeImage("Icon", &toast->transform(), {160, 1520, 100, 100}, "icon_info");
  t->toastText = MakeLabel("Text", &toast->transform(), {280, 1520, 640, 100}, "");
  t->infoIcon = Sprite{"icon_info"};
  t->warningIcon = Sprite{"icon_warning"};
  t->successIcon = Sprite{"icon_success"};
  t->errorIcon = Sprite{"icon_error"};
  t->questionIcon = Sprite{"icon_question"};
  GameObject* dialog = MakeAnimatedPanel("Dialog", &canvas->transform(), {90, 660, 900, 600}, true);
  t->dialog = dialog;
  t->dialogTitle = MakeLabel("Title", &dialog->transform(), {120, 1120, 840, 100}, "");
  t->dialogDescription = MakeLabel("Description", &dialog->transform(), {120, 880, 840, 220}, "");
  t->positiveButton = MakeButton("PositiveButton", &dialog->transform(), {540, 700, 400, 140}, "OK", {});
  t->negativeButton = MakeButton("NegativeButton", &dialog->transform(), {140, 700, 400, 140}, "Cancel", {});
  return t;
}

}  // namespace content
