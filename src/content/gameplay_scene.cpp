// The merge-battle scene "GamePlay": the battle's controllers, the unit table and the levels from the
// editor data, the starting army, the camera and its fight position, the ground, the store and sound
// manager, the ad service, and the screens (battle_screens.cpp, battle_pages.cpp).
#include <memory>

#include "battle/arena.h"
#include "battle/camera_controller.h"
#include "battle/controller.h"
#include "battle/game_controller.h"
#include "battle/grid_view.h"
#include "battle/layers.h"
#include "battle/level_controller.h"
#include "battle/marge_controller.h"
#include "battle/particle_controller.h"
#include "battle/player_controller.h"
#include "battle/winner_banner.h"
#include "content/ad_feature_screens.h"
#include "content/battle_content.h"
#include "content/battle_parts.h"
#include "content/scenes.h"
#include "content/ui_factory.h"
#include "meta/loader_service.h"
#include "meta/purchase_manager.h"
#include "meta/sound_manager.h"
#include "meta/store_manager.h"
#include "platform/core/application.h"
#include "platform/audio/audio_source.h"
#include "platform/storage/json.h"
#include "platform/core/log.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics.h"
#include "platform/render/rendering.h"
#include "toolkit/feedback/camera_shake.h"

namespace content {
namespace {
using namespace content::battle;

GameObject* Pose(const char* name, const CameraPose& pose) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(pose.position);
  go->transform().SetEulerAngles(pose.euler);
  return go;
}

AudioSource* Music(const char* name, Transform* parent, const std::string& clip) {
  GameObject* go = GameObject::Create(name, parent);
  auto* a = go->AddComponent<AudioSource>();
  a->clip = AudioClip{clip, 60.0f};
  a->loop = true;
  a->playOnAwake = true;  // the fight's sounds play on their own
  return a;
}

void AddStore(Transform* canvas) {
  GameObject* storeObj = GameObject::Create("StoreManager");
  auto* store = storeObj->AddComponent<StoreManager>();
  store->currencies = {{StoreManager::DEFAULT_VIRTUAL_CURENCY}};
  // Collectible items only: unit kinds are counted, never bought as products.
  for (auto [id, price] : {std::pair{"char0", 0}, {"char1", 500}, {"char2", 1000}, {"stick0", 0}, {"stick1", 500}})
    store->nonConsumableProducts.push_back({id, CurrencyType::VIRTUAL, price, StoreManager::DEFAULT_VIRTUAL_CURENCY});
  store->nonConsumableProducts.push_back({Application::identifier() + StoreManager::DEFAULT_REMOVE_AD,
                                          CurrencyType::VIRTUAL, 5000, StoreManager::DEFAULT_VIRTUAL_CURENCY});
  storeObj->AddComponent<PurchaseManager>();
  auto* loader = GameObject::Create("LoaderService")->AddComponent<LoaderService>();
  GameObject* spinner = GameObject::Create("Loader", canvas);
  spinner->SetActive(false);
  loader->loader = spinner;
}

void AddSounds(const BattleData& data) {
  auto* sm = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  for (const auto& [slot, clip] : data.scene.sounds) {
    const bool music = slot == "menuBG" || slot == "gameplayBG";
    sm->AddClip(slot, AudioClip{clip, music ? 60.0f : 1.0f}, music);
  }
}

// Invisible walls along the arena's edges, so that a crowd cannot shove a unit out of it (a knock-back
// still can: it moves the unit by its transform). They are never picked by the pointer.
void AddArenaWalls(const SceneData& scene) {
  const float t = scene.wallThickness, h = scene.wallHeight;
  const float midX = (Arena::MIN_X + Arena::MAX_X) * 0.5f, midZ = (Arena::MIN_Z + Arena::MAX_Z) * 0.5f;
  const float lenX = Arena::MAX_X - Arena::MIN_X + 2 * t, lenZ = Arena::MAX_Z - Arena::MIN_Z + 2 * t;
  GameObject* walls = GameObject::Create("ArenaWalls");
  const struct {
    const char* name;
    Vector3 at, size;
  } sides[] = {
      {"Left", {Arena::MIN_X - t * 0.5f, h * 0.5f, midZ}, {t, h, lenZ}},
      {"Right", {Arena::MAX_X + t * 0.5f, h * 0.5f, midZ}, {t, h, lenZ}},
      {"Near", {midX, h * 0.5f, Arena::MIN_Z - t * 0.5f}, {lenX, h, t}},
      {"Far", {midX, h * 0.5f, Arena::MAX_Z + t * 0.5f}, {lenX, h, t}},
  };
  for (const auto& side : sides) {
    GameObject* wall = GameObject::Create(side.name, &walls->transform());
    wall->SetLayer(LayerMask::IGNORE_RAYCAST_LAYER);
    wall->transform().SetPosition(side.at);
    wall->AddComponent<BoxCollider>()->size = side.size;
  }
}
// Who won, low over the arena's near end (the survivors stand further up) while the decided fight
// waits for the game-over page.
void AddWinnerBanner() {
  GameObject* holder = GameObject::Create("WinnerBanner");
  auto* banner = holder->AddComponent<WinnerBanner>();
  GameObject* canvas = MakeCanvas("Canvas", 10);  // over the battle display, under the pop-ups
  canvas->transform().SetParent(&holder->transform(), false);
  Image* panel = MakeImage("Panel", &canvas->transform(), {110, 330, 860, 330}, "panel_banner");
  panel->color = Color(0.05f, 0.07f, 0.16f, 0.78f);
  banner->panel = panel->gameObject();
  banner->title = MakeLabel("Title", &panel->transform(), {110, 470, 860, 170}, "");
  banner->title->fontSize = 150;
  banner->line = MakeLabel("Line", &panel->transform(), {110, 370, 860, 90}, "");
  banner->line->fontSize = 54;
}
}  // namespace

void battle::BuildBattleScene(std::shared_ptr<const BattleData> data) {
  // Units and cells meet only through the drag's probe; their overlaps would be contacts nobody hears.
  // A living unit never falls (it has no gravity) and a dead one has no collider: units and the
  // ground need not meet either. Projectiles look only for units and the ground.
  Physics::IgnoreLayerCollision(LAYERS::PLAYER_LAYER, LAYERS::GRID_LAYER);
  Physics::IgnoreLayerCollision(LAYERS::PLAYER_LAYER, LAYERS::GROUND_LAYER);
  for (int projectile : {LAYERS::PROJECTILE_LAYER, LAYERS::STUCK_LAYER})
    for (int layer :
         {LAYERS::PROJECTILE_LAYER, LAYERS::STUCK_LAYER, LAYERS::GRID_LAYER, 0, LayerMask::IGNORE_RAYCAST_LAYER})
      Physics::IgnoreLayerCollision(projectile, layer);
  Physics::IgnoreLayerCollision(LAYERS::STUCK_LAYER, LAYERS::GROUND_LAYER);
  auto* directory = GameObject::Create("Controller")->AddComponent<Controller>();

  auto* marge = GameObject::Create("MargeController")->AddComponent<MargeController>();
  for (const UnitKindData& kind : data->units) {
    margeGen line{kind.id, {}};
    for (int g = 0; g < static_cast<int>(kind.generations.size()); ++g)
      line.unityGenList.push_back(UnitTemplate(data, kind.id, g));
    marge->unitList.push_back(std::move(line));
  }
  auto* particles = GameObject::Create("ParticleController")->AddComponent<ParticleController>();
  FillHitEffects(*particles, data->scene);

  GameObject* levelObj = GameObject::Create("LevelController");
  auto* level = levelObj->AddComponent<LevelController>();
  level->debugLevel = data->scene.debugLevel;
  for (size_t i = 0; i < data->levels.size(); ++i)
    level->levels.push_back({LevelTemplate(data, i), Sprite{data->levels[i].image, {512, 512}}});
  const auto clip = [&](const char* key) {
    auto it = data->scene.levelSounds.find(key);
    return it == data->scene.levelSounds.end() ? std::string(key) : it->second;
  };
  level->fightSound = Music("FightSound", &levelObj->transform(), clip("fight"));
  level->fightSound1 = Music("FightSound1", &levelObj->transform(), clip("fight1"));

  GameObject* playerObj = GameObject::Create("PlayerController");
  auto* player = playerObj->AddComponent<PlayerController>();
  player->mainPlayerHolder = GameObject::Create("MainPlayerHolder", &playerObj->transform());
  // Steel with a tint of the side.
  player->playerWeaponMat = Material{"player_weapon", Color(0.66f, 0.78f, 1.0f)};
  player->opponentWeaponMat = Material{"opponent_weapon", Color(1.0f, 0.68f, 0.6f)};
  GameObject* starting = GameObject::Create("StartingArmy", &playerObj->transform());
  for (const StartingUnit& u : data->startingArmy) {
    GameObject* unit = GameObject::Create(u.id, &starting->transform());
    unit->transform().SetPosition(data->grid.CellPosition(data->grid.IndexOf(u.cell)));
    player->defaultMainPlayerList.emplace_back(BuildUnit(*unit, *data, *data->Kind(u.id), u.gen, true));
    unit->SetActive(false);
  }

  auto* game = GameObject::Create("GameController")->AddComponent<GameController>();

  GameObject* camObj = Pose("Main Camera", data->scene.camera);
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = data->scene.camera.fieldOfView;
  cam->backgroundColor = {0.56f, 0.78f, 0.97f};  // the level's arena gives its own sky
  camObj->AddComponent<CameraShake>();
  auto* rig = camObj->AddComponent<CameraController>();
  rig->mainCam = cam;
  rig->playTimeCameraPos = Pose("PlayTimeCameraPos", data->scene.fightCamera);
  rig->camSetTime = data->scene.camSetTime;
  rig->playTimeFieldOfView = data->scene.fightCamera.fieldOfView;

  AddArenaWalls(data->scene);
  AddWinnerBanner();

  GameObject* ground = GameObject::Create("Ground");
  ground->SetLayer(LAYERS::GROUND_LAYER);
  ground->transform().SetPosition(data->scene.groundCenter);
  ground->AddComponent<BoxCollider>()->size = data->scene.groundSize;  // the level's arena shows it

  directory->gameController = game;
  directory->cameraController = rig;
  directory->levelController = level;
  directory->playerController = player;
  directory->margeController = marge;
  directory->particleController = particles;

  AddSounds(*data);
  AddAdService();
  AddSocialService();
  AddNoNetworkPanel();
  AddStore(&BuildBattleScreens(data)->transform());
}

void BuildGamePlayScene() {
  std::shared_ptr<const battle::BattleData> data;
  try {
    data = std::make_shared<const battle::BattleData>(battle::LoadBattleData());
  } catch (const std::exception& e) {
    Debug::LogError(std::string("The battle's editor data cannot be read: ") + e.what());
    return;
  }
  battle::BuildBattleScene(data);
}

}  // namespace content
