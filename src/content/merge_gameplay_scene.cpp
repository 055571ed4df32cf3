// The fruit-drop scene: the box, the cloud with its drop point, the aiming line, the board and the
// drop control, the score labels, the fail panel and the bulk-spawn offer, and the power-up controls
// with their pages (fruit_drop_screens.cpp).
//
// Screen layout (pixels, 1080 x 1920, origin bottom left; the camera shows 8 world units of height):
//   world x = (px / 540 - 1) * 2.25, world y = (py / 960 - 1) * 4. The box's inside spans
//   px 156 to 924; the cloud reaches px 228 to 852. Press, hold and release anywhere in the box
//   area (py 200 to 1650) to aim and drop.
// Buttons: Canvas/FailPanel/ReviveCoins, Canvas/FailPanel/ReviveVideo, Canvas/FailPanel/PlayAgain,
//   Canvas/FailPanel/Menu, Canvas/SpawnInGroupPanel/Watch, Canvas/SpawnInGroupPanel/Close; the
//   power-ups' and shops' are listed in docs/fruit-drop.md.
#include "content/fruit_drop_data.h"
#include "content/fruit_drop_screens.h"
#include "content/scenes.h"
#include "ad_mediation/timely_interstitial.h"
#include "content/ui_factory.h"
#include "fruit_drop/input_manager.h"
#include "fruit_drop/merge_manager.h"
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

GameObject* StaticBox(const std::string& name, Transform* parent, Vector2 center, Vector2 size, const std::string& sprite) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetPosition({center.x, center.y, 0});
  go->AddComponent<PolygonCollider2D>()->SetPath(PolygonCollider2D::Box(size.x, size.y));
  auto* look = go->AddComponent<SpriteRenderer>();
  look->sprite = Sprite{sprite, {size.x * 100.0f, size.y * 100.0f}};
  look->color = WOOD;
  return go;
}

void BuildBox(const FruitBoardData& d, InputManager& input) {
  GameObject* box = GameObject::Create("Box");
  const float t = d.thickness;
  const float height = d.wallTop - d.boxFloor;
  const float midY = (d.wallTop + d.boxFloor) * 0.5f;
  StaticBox("LeftWall", &box->transform(), {d.boxLeft - t * 0.5f, midY}, {t, height + t}, "box_wall");
  StaticBox("RightWall", &box->transform(), {d.boxRight + t * 0.5f, midY}, {t, height + t}, "box_wall");
  StaticBox("Floor", &box->transform(), {(d.boxLeft + d.boxRight) * 0.5f, d.boxFloor - t * 0.5f},
            {d.boxRight - d.boxLeft + 2 * t, t}, "box_floor");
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
                  Call(&board, &MergeManager::ReviveWithCoins)), Palette::WARM);
  Face(MakeButton("ReviveVideo", &panel->transform(), {190, 700, 700, 160}, "Revive (watch a video)",
                  Call(&board, &MergeManager::ReviveWithAds)), Palette::VIDEO);
  Face(MakeButton("PlayAgain", &panel->transform(), {190, 500, 700, 160}, "Play Again", Call(&board, &MergeManager::PlayAgain)),
       Palette::GO);
  MakeButton("Menu", &panel->transform(), {190, 300, 700, 160}, "Menu", Call(&board, &MergeManager::MainMenu));
  panel->SetActive(false);
  board.failPanel = panel;
}

GameObject* BuildSpawnInGroupPanel(Transform* canvas, InputManager& input) {
  GameObject* panel = WithTransition(MakeWidget("SpawnInGroupPanel", canvas, kFull, true));
  MakeImage("Background", &panel->transform(), kFull, "offer_background")->color = Palette::DIM;
  MakeLabel("Offer", &panel->transform(), {140, 1200, 800, 200}, "Watch a video for 40 free fruits?")->fontSize = 64;
  Face(MakeButton("Watch", &panel->transform(), {190, 800, 700, 160}, "Watch", Call(&input, &InputManager::SpawnInGroupOnAd)),
       Palette::VIDEO);
  Face(MakeButton("Close", &panel->transform(), {190, 560, 700, 160}, "No, thanks", [ref = Ref<GameObject>(panel)] {
         if (GameObject* p = ref.get()) p->SetActive(false);
       }), Palette::QUIET);
  panel->SetActive(false);
  return panel;
}
}  // namespace

// The announcement of the interstitial every couple of minutes: a small panel at the top with a
// radial sweep and "0:03" counting down. It lets the pointer through to the board.
GameObject* BuildTimelyInterstitial(Transform* canvas) {
  GameObject* holder = MakeWidget("TimelyInterstitial", canvas, {340, 1500, 400, 170});
  auto* timely = holder->AddComponent<TimelyInterstitial>();
  GameObject* panel = MakeWidget("InterstitialPanel", &holder->transform(), {340, 1500, 400, 170});
  MakeImage("Background", &panel->transform(), {340, 1500, 400, 170}, "panel_small")->color = Color(0.2f, 0.24f, 0.42f, 0.95f);
  Image* fill = MakeImage("Radial", &panel->transform(), {360, 1535, 100, 100}, "radial_fill", 0.0f);
  fill->color = Color(1, 0.82f, 0.25f, 1);
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Radial360;
  Text* label = MakeLabel("Timer", &panel->transform(), {470, 1565, 250, 90}, "0:03");
  MakeLabel("Caption", &panel->transform(), {470, 1510, 250, 50}, "Ad coming up");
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
  Text* hud[] = {MakeLabel("ScoreCaption", &canvas->transform(), {40, 1820, 200, 80}, "Score"),
                 MakeLabel("Score", &canvas->transform(), {240, 1820, 250, 80}, "0"),
                 MakeLabel("BestCaption", &canvas->transform(), {560, 1820, 200, 80}, "Best"),
                 MakeLabel("Best", &canvas->transform(), {760, 1820, 250, 80}, "0"),
                 MakeLabel("NextCaption", &canvas->transform(), {880, 1700, 160, 60}, "Next")};
  board->scoreText = hud[1];
  board->highScoreText.push_back(hud[3]);
  for (Text* label : hud) {
    label->color = Palette::INK;
    label->fontSize = label == hud[4] ? 40 : 56;
  }
  input->nextImage = MakeImage("Next", &canvas->transform(), {900, 1580, 120, 120}, "");
  BuildPlayControls(&canvas->transform(), *ui);
  BuildFailPanel(&canvas->transform(), *board);
  ui->spawnInGroupPanel = BuildSpawnInGroupPanel(&canvas->transform(), *input);
  BuildFruitDropPages(&canvas->transform(), *ui, *board, LoadFruitShop(), skins);
  board->timelyInterstitial = BuildTimelyInterstitial(&canvas->transform());

  AddToaster();
}

}  // namespace content
