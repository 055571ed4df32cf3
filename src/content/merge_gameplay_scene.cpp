// The fruit-drop scene: the box, the cloud with its drop point, the aiming line, the board and the
// drop control, the score labels, the fail panel and the bulk-spawn offer, and the power-up controls
// with their pages (fruit_drop_screens.cpp).
//
// Screen layout (pixels, 1080 x 1920, origin bottom left; the camera shows 8 world units of height):
//   world x = (px / 540 - 1) * 2.25, world y = (py / 960 - 1) * 4. The box's inside spans
//   px 156 to 924; the cloud reaches px 228 to 852. Press, hold and release anywhere in the box
//   area (py 200 to 1650) to aim and drop.
// Buttons: Canvas/FailPanel/ReviveCoins, Canvas/FailPanel/ReviveVideo, Canvas/FailPanel/PlayAgain,
//   Canvas/FailPanel/Menu, Canvas/SpawnInGroupPanel/Watch, Canvas/SpawnInGroupPanel/Close,
//   Canvas/Pause, Canvas/PausePanel/Resume, Canvas/PausePanel/Sound, Canvas/PausePanel/Menu; the
//   power-ups' and shops' are listed in docs/fruit-drop.md.
#include <algorithm>
#include <set>

#include "content/fruit_drop_data.h"
#include "content/fruit_drop_screens.h"
#include "content/scenes.h"
#include "ad_mediation/timely_interstitial.h"
#include "content/ui_factory.h"
#include "fruit_drop/input_manager.h"
#include "fruit_drop/merge_manager.h"
#include "fruit_drop/pause_menu.h"
#include "fruit_drop/ui_manger_fm.h"
#include "platform/audio/audio_source.h"
#include "platform/physics2d/polygon_collider2d.h"
#include "platform/render/rendering.h"
#include "toolkit/feedback/camera_shake.h"

namespace content {
namespace {
constexpr Rect kFull{0, 0, 1080, 1920};

constexpr Color WOOD{0.58f, 0.38f, 0.22f};
constexpr Color INSIDE{1.0f, 1.0f, 1.0f, 0.45f};
constexpr Color FAIL_RED{0.90f, 0.16f, 0.16f, 0.9f};
constexpr Color BOARD_BACKGROUND{0.99f, 0.91f, 0.76f};
constexpr Color CARD{0.97f, 0.96f, 0.93f};
// Above the cloud's path (its picture reaches py 1788 at most).
constexpr Rect kScoreRow{10, 1800, 1060, 112};

// A solid piece of the box; its picture covers the part of it below `shownTop`.
GameObject* StaticBox(const std::string& name, Transform* parent, Vector2 center, Vector2 size,
                      const std::string& sprite, float shownTop) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetPosition({center.x, center.y, 0});
  go->AddComponent<PolygonCollider2D>()->SetPath(PolygonCollider2D::Box(size.x, size.y));
  const float bottom = center.y - size.y * 0.5f;
  const float shown = std::min(shownTop, center.y + size.y * 0.5f) - bottom;
  GameObject* picture = GameObject::Create("Look", &go->transform());
  picture->transform().SetPosition({center.x, bottom + shown * 0.5f, 0});
  auto* look = picture->AddComponent<SpriteRenderer>();
  look->sprite = Sprite{sprite, {size.x * 100.0f, shown * 100.0f}};
  look->color = WOOD;
  return go;
}

void BuildBox(const FruitBoardData& d, InputManager& input) {
  GameObject* box = GameObject::Create("Box");
  const float t = d.thickness;
  const float height = d.wallTop - d.boxFloor;
  const float midY = (d.wallTop + d.boxFloor) * 0.5f;
  // The walls go on up out of sight (no fruit leaves the box), but are drawn only to the rim: the
  // cloud glides over it and the score row has the top of the screen to itself.
  StaticBox("LeftWall", &box->transform(), {d.boxLeft - t * 0.5f, midY}, {t, height + t}, "box_wall", d.rimTop);
  StaticBox("RightWall", &box->transform(), {d.boxRight + t * 0.5f, midY}, {t, height + t}, "box_wall", d.rimTop);
  StaticBox("Floor", &box->transform(), {(d.boxLeft + d.boxRight) * 0.5f, d.boxFloor - t * 0.5f},
            {d.boxRight - d.boxLeft + 2 * t, t}, "box_floor", d.rimTop);
  // The border picture marks the inside of the box; its bounds limit the cloud.
  GameObject* border = GameObject::Create("Border", &box->transform());
  border->transform().SetPosition({(d.boxLeft + d.boxRight) * 0.5f, (d.boxFloor + d.failPosY) * 0.5f, 0});
  auto* borderSprite = border->AddComponent<SpriteRenderer>();
  borderSprite->sprite = Sprite{"box_border", {(d.boxRight - d.boxLeft) * 100.0f, (d.failPosY - d.boxFloor) * 100.0f}};
  borderSprite->color = INSIDE;
  input.borderSprite = borderSprite;
}

GameObject* BuildCloud(const FruitBoardData& d, InputManager& input) {
  GameObject* cloud = GameObject::Create("Cloud");
  cloud->transform().SetPosition({0, d.cloudY, 0});
  auto* sprite = cloud->AddComponent<SpriteRenderer>();
  sprite->sprite = Sprite{"cloud", {120, 70}};
  sprite->sortingOrder = 3;
  GameObject* point = GameObject::Create("DropPoint", &cloud->transform());
  point->transform().SetLocalPosition({0, d.dropPointOffset, 0});
  auto* marker = point->AddComponent<SpriteRenderer>();  // shows where the next fruit hangs
  marker->sprite = Sprite{"drop_marker", {24, 24}};
  marker->color = {0.35f, 0.35f, 0.45f, 0.7f};
  marker->sortingOrder = 1;
  input.cloud = cloud;
  input.cloudSpawnPoint = point;
  GameObject* line = GameObject::Create("AimLine");
  auto* lr = line->AddComponent<LineRenderer>();
  lr->width = 0.03f;
  lr->SetPosition(0, {0, d.cloudY + d.dropPointOffset, 0});
  lr->SetPosition(1, {0, d.boxFloor, 0});
  input.lineRenderer = lr;
  return cloud;
}

void BuildFailPanel(Transform* canvas, MergeManager& board) {
  GameObject* panel = WithTransition(MakeWidget("FailPanel", canvas, kFull, true));
  MakeImage("Background", &panel->transform(), kFull, "fail_background")->color = Palette::DIM;
  MakeLabel("Title", &panel->transform(), {140, 1400, 800, 160}, "Game Over")->fontSize = 110;
  for (Text* caption : {MakeLabel("ScoreCaption", &panel->transform(), {240, 1280, 300, 80}, "Score"),
                        MakeLabel("BestCaption", &panel->transform(), {240, 1180, 300, 80}, "Best")})
    caption->fontSize = 52;
  board.failScoreText = MakeLabel("Score", &panel->transform(), {540, 1280, 300, 80}, "0");
  board.highScoreText.push_back(MakeLabel("Best", &panel->transform(), {540, 1180, 300, 80}, "0"));
  board.failScoreText->fontSize = board.highScoreText.back()->fontSize = 60;
  Face(MakeButton("ReviveCoins", &panel->transform(), {190, 900, 700, 160}, "Revive (100 coins)",
                  Call(&board, &MergeManager::ReviveWithCoins)),
       Palette::WARM);
  Face(MakeButton("ReviveVideo", &panel->transform(), {190, 700, 700, 160}, "Revive (watch a video)",
                  Call(&board, &MergeManager::ReviveWithAds)),
       Palette::VIDEO);
  Face(MakeButton("PlayAgain", &panel->transform(), {190, 500, 700, 160}, "Play Again",
                  Call(&board, &MergeManager::PlayAgain)),
       Palette::GO);
  MakeButton("Menu", &panel->transform(), {190, 300, 700, 160}, "Menu", Call(&board, &MergeManager::MainMenu));
  panel->SetActive(false);
  board.failPanel = panel;
}

// The row along the top of the screen, above the cloud's path: the pause button, score, best score and
// the next fruit (the coin balance sits in the row too, with the play controls).
void BuildScoreRow(Transform* canvas, MergeManager& board, InputManager& input, PauseMenu& pause) {
  MakeImage("ScoreRow", canvas, kScoreRow, "panel")->color = Color(1, 1, 1, 0.5f);
  Button* button = MakeButton("Pause", canvas, {24, 1808, 104, 96}, "", Call(&pause, &PauseMenu::Pause));
  MakeImage("Icon", &button->transform(), {44, 1824, 64, 64}, "icon_pause");
  struct Entry {
    const char* name;
    Rect caption, value;
    const char* text;
  };
  for (const Entry& e : {Entry{"Score", {150, 1864, 240, 40}, {150, 1806, 240, 60}, "Score"},
                         Entry{"Best", {400, 1864, 220, 40}, {400, 1806, 220, 60}, "Best"}}) {
    Text* caption = MakeLabel(std::string(e.name) + "Caption", canvas, e.caption, e.text);
    Text* value = MakeLabel(e.name, canvas, e.value, "0");
    caption->fontSize = 32;
    value->fontSize = 52;
    caption->color = value->color = Palette::INK;
    if (std::string(e.name) == "Score")
      board.scoreText = value;
    else
      board.highScoreText.push_back(value);
  }
  Text* next = MakeLabel("NextCaption", canvas, {866, 1826, 100, 60}, "Next");
  next->fontSize = 32;
  next->color = Palette::INK;
  input.nextImage = MakeImage("Next", canvas, {966, 1812, 88, 88}, "");
}

// Over the whole screen, the board dimmed under it. The back key opens and closes it too.
void BuildPausePanel(Transform* canvas, PauseMenu& pause) {
  GameObject* panel = MakeWidget("PausePanel", canvas, kFull, true);
  MakeImage("Background", &panel->transform(), kFull, "pause_background")->color = Palette::DIM;
  MakeImage("Card", &panel->transform(), {170, 590, 740, 870}, "panel")->color = CARD;
  Text* title = MakeLabel("Title", &panel->transform(), {170, 1270, 740, 130}, "Paused");
  title->fontSize = 96;
  title->color = Palette::INK;
  Face(MakeButton("Resume", &panel->transform(), {270, 1060, 540, 150}, "Resume", Call(&pause, &PauseMenu::Resume)),
       Palette::GO);
  Button* sound = MakeButton("Sound", &panel->transform(), {270, 870, 540, 150}, PauseMenu::SOUND_ON_TEXT,
                             Call(&pause, &PauseMenu::ToggleSound));
  pause.soundLabel = sound->GetComponentInChildren<Text>(true);
  Face(MakeButton("Menu", &panel->transform(), {270, 680, 540, 150}, "Menu", Call(&pause, &PauseMenu::Menu)),
       Palette::ALERT);
  Text* note = MakeLabel("Note", &panel->transform(), {190, 620, 700, 50}, "Coins and best score are kept");
  note->fontSize = 30;
  note->color = Palette::INK;
  panel->SetActive(false);
  pause.pausePanel = panel;
  // The back key closes these, the one drawn on top first (a later sibling is drawn over an earlier one).
  static const std::set<std::string> closable = {"Store",         "SkinsShop",        "MiniShop",
                                                 "TutorialPanel", "RemovePanel",      "RemoveSmallPanel",
                                                 "UpgradePanel",  "SpawnInGroupPanel"};
  const std::vector<Transform*>& shown = canvas->children();
  for (auto it = shown.rbegin(); it != shown.rend(); ++it)
    if (closable.count((*it)->gameObject()->name())) pause.closablePanels.emplace_back((*it)->gameObject());
}

GameObject* BuildSpawnInGroupPanel(Transform* canvas, InputManager& input) {
  GameObject* panel = WithTransition(MakeWidget("SpawnInGroupPanel", canvas, kFull, true));
  MakeImage("Background", &panel->transform(), kFull, "offer_background")->color = Palette::DIM;
  MakeLabel("Offer", &panel->transform(), {140, 1200, 800, 200}, "Watch a video for 40 free fruits?")->fontSize = 64;
  Face(MakeButton("Watch", &panel->transform(), {190, 800, 700, 160}, "Watch",
                  Call(&input, &InputManager::SpawnInGroupOnAd)),
       Palette::VIDEO);
  Face(MakeButton("Close", &panel->transform(), {190, 560, 700, 160}, "No, thanks",
                  [ref = Ref<GameObject>(panel)] {
                    if (GameObject* p = ref.get()) p->SetActive(false);
                  }),
       Palette::QUIET);
  panel->SetActive(false);
  return panel;
}
}  // namespace

// The announcement of the interstitial every couple of minutes: a small panel in the top of the box,
// under the fail line and clear of the cloud, with a radial sweep and "0:03" counting down. It lets
// the pointer through to the board.
GameObject* BuildTimelyInterstitial(Transform* canvas) {
  GameObject* holder = MakeWidget("TimelyInterstitial", canvas, {340, 1250, 400, 170});
  auto* timely = holder->AddComponent<TimelyInterstitial>();
  GameObject* panel = MakeWidget("InterstitialPanel", &holder->transform(), {340, 1250, 400, 170});
  MakeImage("Background", &panel->transform(), {340, 1250, 400, 170}, "panel_small")->color =
      Color(0.2f, 0.24f, 0.42f, 0.95f);
  Image* fill = MakeImage("Radial", &panel->transform(), {360, 1285, 100, 100}, "radial_fill", 0.0f);
  fill->color = Color(1, 0.82f, 0.25f, 1);
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Radial360;
  Text* label = MakeLabel("Timer", &panel->transform(), {470, 1315, 250, 90}, "0:03");
  MakeLabel("Caption", &panel->transform(), {470, 1260, 250, 50}, "Ad coming up");
  panel->SetActive(false);
  timely->interstitialPanel = panel;
  timely->radialFill = fill;
  timely->timerText = label;
  return holder;
}

void BuildMergeGameplayScene() {
  const FruitBoardData d = LoadFruitBoard();
  const std::vector<FruitSkinData> skins = LoadFruitSkins();

  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* c = cam->AddComponent<Camera>();
  c->orthographic = true;
  c->orthographicSize = d.orthographicSize;
  c->backgroundColor = BOARD_BACKGROUND;
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<CameraShake>();

  GameObject* boardObj = GameObject::Create("MergeManager");
  auto* board = boardObj->AddComponent<MergeManager>();
  board->audioSource = boardObj->AddComponent<AudioSource>();
  board->mergeSound = AudioClip{"merge", 0.4f};
  board->menuSceneName = d.menuSceneName;
  board->warningPosY = d.warningPosY;
  board->failPosY = d.failPosY;
  board->warningDuration = d.warningDuration;
  board->failDuration = d.failDuration;
  const Template vfx = MakeMergeEffectTemplate();
  size_t fewestKinds = skins.front().fruits.size();
  for (const FruitSkinData& s : skins) {
    FruitsSkin skin{s.name, {}, {}};
    for (size_t i = 0; i < s.fruits.size(); ++i) {
      skin.fruitsList.push_back(MakeFruitTemplate(s.fruits[i], static_cast<int>(i) + 1, d.fruitCorners, vfx));
      const float px = s.fruits[i].radius * 200.0f;
      skin.fruitsSprites.push_back(Sprite{s.fruits[i].sprite, {px, px}, s.fruits[i].color});
    }
    fewestKinds = std::min(fewestKinds, s.fruits.size());
    board->fruitsSkins.push_back(std::move(skin));
  }
  // The drop range never reaches past the smallest skin's list.
  board->maxSpawnId = std::min(d.maxSpawnId, static_cast<int>(fewestKinds));

  GameObject* inputObj = GameObject::Create("InputManager");
  auto* input = inputObj->AddComponent<InputManager>();
  input->speed = d.speed;
  input->inputDelay = d.inputDelay;
  input->borderOffsetLeft = d.borderOffsetLeft;
  input->borderOffsetRight = d.borderOffsetRight;
  board->inputManager = input;
  board->bombObj = MakeBombTemplate();

  BuildBox(d, *input);
  GameObject* cloud = BuildCloud(d, *input);
  GameObject* failLine = GameObject::Create("FailLine");
  failLine->transform().SetPosition({(d.boxLeft + d.boxRight) * 0.5f, d.failPosY, 0});
  auto* failLook = failLine->AddComponent<SpriteRenderer>();
  failLook->sprite = Sprite{"fail_line", {(d.boxRight - d.boxLeft) * 100.0f, 6}};
  failLook->color = FAIL_RED;
  failLine->SetActive(false);
  board->failLine = failLine;

  GameObject* canvas = MakeCanvas("Canvas");
  auto* ui = canvas->AddComponent<UIMangerFM>();
  ui->cloudObject = cloud;
  auto* pause = canvas->AddComponent<PauseMenu>();
  BuildScoreRow(&canvas->transform(), *board, *input, *pause);
  BuildPlayControls(&canvas->transform(), *ui);
  BuildFailPanel(&canvas->transform(), *board);
  ui->spawnInGroupPanel = BuildSpawnInGroupPanel(&canvas->transform(), *input);
  BuildFruitDropPages(&canvas->transform(), *ui, *board, LoadFruitShop(), skins);
  board->timelyInterstitial = BuildTimelyInterstitial(&canvas->transform());
  BuildPausePanel(&canvas->transform(), *pause);

  AddToaster();
}

}  // namespace content
