/*
 * Builds three pieces of ad-related interface in code: a cross-promotion tile, a developer's ad
 * console and a no-network panel. Each function creates the widgets, adds the component that
 * drives them and hands it pointers to the widgets it works with. Rectangles are x, y, width and
 * height on a 1080 × 1920 page with y pointing up, and children use the same page coordinates as
 * their parents.
 */
#include "content/ad_feature_screens.h"

#include <string>

#include "ad_mediation/ad_test_console.h"
#include "ad_mediation/check_internet_connection.h"
#include "ad_mediation/cross_promotion.h"
#include "content/ui_factory.h"
#include "platform/core/log.h"
#include "platform/storage/settings.h"
#include "platform/ui/interface_layer.h"

namespace content {

void AddCrossPromotionTile(Transform* screen) {
  GameObject* tile = MakeWidget("CrossPromotion", screen, {140, 180, 800, 200});
  // The face repeats the tile's rectangle because child rectangles are not relative to the parent.
  auto* face = MakeImage("Face", &tile->transform(), {140, 180, 800, 200}, "panel");
  face->color = {1, 1, 1, 0.85f};
  auto* promo = tile->AddComponent<CrossPrromotionAdHandler>();
  promo->ads = {
      {"Stack Tower", Sprite{"promo_stack", {140, 140}, Palette::WARM},
       "https://play.google.com/store/apps/details?id=com.fennockstudio.stacktower"},
      {"Knife Rush", Sprite{"promo_knife", {140, 140}, Palette::ALERT},
       "https://play.google.com/store/apps/details?id=com.fennockstudio.kniferush"},
      {"Color Sort", Sprite{"promo_sort", {140, 140}, Palette::VIDEO},
       "https://play.google.com/store/apps/details?id=com.fennockstudio.colorsort"},
  };
  promo->shuffleIntervalInSec = 3;
  promo->iconHolder = MakeImage("Icon", &tile->transform(), {170, 210, 140, 140}, "");
  promo->appNameText = MakeLabel("AppName", &tile->transform(), {330, 290, 380, 70}, "");
  promo->appNameText->color = Palette::INK;
  MakeLabel("Caption", &tile->transform(), {330, 220, 380, 60}, "More from us")->color = Palette::INK;
  // The button is built without an action of its own; the handler receives it as urlOpenerBtn.
  promo->urlOpenerBtn = Face(MakeButton("Open", &tile->transform(), {730, 225, 180, 110}, "Get", {}), Palette::GO);
}

void AddAdConsole(Transform* canvas, Transform* screen) {
  // Leaves before anything is built, so without the setting neither the panel nor the "Ads" button
  // that opens it exists.
  if (AppSettings::Get("DEVELOPER_MODE") != "1") return;
  // The panel hangs on the canvas and covers the full page, while its opening button below sits on
  // screen. The final true gives the widget an Image, which the next line dereferences without a
  // check.
  GameObject* panel = MakeWidget("AdConsole", canvas, {0, 0, 1080, 1920}, true);
  panel->GetComponent<Image>()->color = {0.07f, 0.08f, 0.12f, 0.96f};
  auto* relay = panel->AddComponent<EnableDisableEventHandler>();
  relay->onEnable.AddListener([] { Debug::Log("Ad console opened"); });
  relay->onDisable.AddListener([] { Debug::Log("Ad console closed"); });
  auto* demo = panel->AddComponent<Demo>();
  MakeLabel("Title", &panel->transform(), {140, 1760, 800, 110}, "Ad console")->fontSize = 64;
  MakeLabel("InputCaption", &panel->transform(), {60, 1620, 420, 90}, "Placement (index or name)");

  GameObject* input = MakeWidget("Input", &panel->transform(), {500, 1610, 520, 110}, true);
  input->GetComponent<Image>()->color = {1, 1, 1, 1};
  auto* field = input->AddComponent<InputField>();
  field->textComponent = MakeLabel("Text", &input->transform(), {520, 1610, 480, 110}, "");
  field->textComponent->color = Palette::INK;
  field->placeholder = MakeLabel("Placeholder", &input->transform(), {520, 1610, 480, 110}, "0 or MainMenu");
  field->placeholder->color = Palette::QUIET;
  demo->sceneIndexInput = field;

  MakeLabel("MechanismCaption", &panel->transform(), {60, 1480, 420, 90}, "Show mechanism");
  GameObject* drop = MakeWidget("Mechanism", &panel->transform(), {500, 1470, 520, 110}, true);
  drop->GetComponent<Image>()->color = Palette::BUTTON;
  auto* dropdown = drop->AddComponent<Dropdown>();
  dropdown->captionText = MakeLabel("Text", &drop->transform(), {500, 1470, 520, 110}, "");
  demo->adShowMechanismDropdown = dropdown;

  // Pairs each button's name and caption with the Demo method it calls. The order of the entries
  // decides their place in the grid.
  struct Op {
    const char* name;
    void (Demo::*call)();
  } ops[] = {{"ShowBanner", &Demo::ShowBanner},       {"HideBanner", &Demo::HideBanner},
             {"DestroyBanner", &Demo::DestroyBanner}, {"ShowInterstitial", &Demo::ShowInterstitial},
             {"LoadRewarded", &Demo::LoadRewarded},   {"ShowRewarded", &Demo::ShowRewarded},
             {"ShowAppOpen", &Demo::ShowAppOpen},     {"ShowMREC", &Demo::ShowMREC},
             {"HideMREC", &Demo::HideMREC},           {"DestroyMREC", &Demo::DestroyMREC},
             {"LoadScene", &Demo::LoadScene}};
  for (size_t i = 0; i < std::size(ops); ++i) {
    const float x = i % 2 == 0 ? 60.0f : 560.0f;
    // Two entries share a row because i / 2 is an integer division: entries 0 and 1 sit at y 1300,
    // entry 2 at 1150 and entry 10 at 550. "Close" stands at x 560, y 400, which is the place
    // entry 13 would take, so a longer table needs that button moved.
    const float y = 1300.0f - 150.0f * static_cast<float>(i / 2);
    MakeButton(ops[i].name, &panel->transform(), {x, y, 460, 120}, ops[i].name, Call(demo, ops[i].call));
  }
  Face(MakeButton("Close", &panel->transform(), {560, 400, 460, 120}, "Close", SetShown(panel, false)), Palette::QUIET);
  // Hidden only after its contents are in place; the "Ads" button shows it again.
  panel->SetActive(false);
  Face(MakeButton("Ads", screen, {880, 1540, 160, 110}, "Ads", SetShown(panel, true)), Palette::QUIET);
}

void AddNoNetworkPanel() {
  GameObject* canvas = MakeCanvas("NetworkCanvas", 800);  // over the scene's own pages
  // The check sits on the canvas and not on the panel, so hiding the panel does not switch the
  // check off with it.
  auto* check = canvas->AddComponent<CheckInternetConnection>();
  check->checkOnUpdate = true;
  GameObject* panel = MakeWidget("NoNetworkPanel", &canvas->transform(), {0, 0, 1080, 1920}, true);
  panel->GetComponent<Image>()->color = Palette::DIM;
  MakeImage("Box", &panel->transform(), {140, 760, 800, 520}, "panel")->color = {0.12f, 0.13f, 0.18f, 0.96f};
  MakeLabel("Title", &panel->transform(), {160, 1120, 760, 120}, "No internet connection")->fontSize = 56;
  MakeLabel("Text", &panel->transform(), {160, 1020, 760, 90}, "Connect, then try again")->fontSize = 40;
  Face(MakeButton("Retry", &panel->transform(), {180, 800, 340, 140}, "Retry",
                  Call(check, &CheckInternetConnection::Retry)),
       Palette::GO);
  Face(MakeButton("Quit", &panel->transform(), {560, 800, 340, 140}, "Quit",
                  Call(check, &CheckInternetConnection::QuitGame)),
       Palette::ALERT);
  panel->SetActive(false);
  // The panel is handed over already hidden, so the page starts uncovered.
  check->networkNotAvailablePanel = panel;
}

}  // namespace content
