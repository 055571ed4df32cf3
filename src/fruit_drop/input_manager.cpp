/*
 * Turns the pointer into aimed drops and runs the bulk spawn offered after a lost game. SpawnFruit
 * hangs a fruit on the cloud's spawn point, Update steers the cloud and on release calls Drop, and
 * a delayed SpawnFruit hangs the next one. canSpawn, canDrop and inputTimer together decide
 * whether a release counts. Fruits of both paths are registered with the MergeManager, which also
 * supplies their templates.
 */
#include "fruit_drop/input_manager.h"

#include "ad_mediation/fennock_ads.h"
#include "fruit_drop/fruit.h"
#include "fruit_drop/merge_manager.h"
#include "fruit_drop/ui_manger_fm.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "shell/game_data_manager.h"
#include "shell/toaster.h"
#include "toolkit/feedback/panel_transition.h"

namespace {
std::string Fixed(float v) { return ToString(v, 2); }
}  // namespace

void InputManager::Start() {
  // The starting height is reused for every target, so steering moves the cloud sideways only.
  if (cloud) yPos = cloud->transform().position().y;
  if (borderSprite) {
    const Bounds b = borderSprite->spriteBounds();
    boundsMin = b.min().x;
    boundsMax = b.max().x;
  }
  SpawnFruit();
  if (GameDataManager::Instance().gameData.failCount > 0)
    if (UIMangerFM* ui = UIMangerFM::instance.get(); ui && ui->spawnInGroupPanel)
      ui->spawnInGroupPanel->SetActive(true);
}

Fruit* InputManager::HeldFruit() const {
  Fruit* f = currentSpawnedFruit.get();
  // After a drop currentSpawnedFruit still names the dropped fruit until SpawnFruit replaces it,
  // so the handle alone does not mean that a fruit is held.
  return f && f->isOnSpawnPoint && !f->HasCollided && !f->gameObject()->IsDestroying() ? f : nullptr;
}

void InputManager::SpawnFruit() {
  MergeManager* board = MergeManager::Instance.get();
  GameObject* point = cloudSpawnPoint.get();
  // A fruit still hanging on the point makes this call do nothing; Drop empties the point by
  // detaching its fruit.
  if (!board || !point || point->transform().childCount() > 0) return;
  const std::vector<Template>& list = board->Fruits();
  if (nextFruitToSpawn < 0 || static_cast<size_t>(nextFruitToSpawn) >= list.size()) {
    Debug::LogError("There is no fruit template " + std::to_string(nextFruitToSpawn) + " to hold");
    return;
  }
  GameObject* go =
      list[static_cast<size_t>(nextFruitToSpawn)].Instantiate(point->transform().position(), Quat::identity);
  Fruit* fruit = go ? go->GetComponent<Fruit>() : nullptr;
  if (!fruit) return;
  // Passing true keeps the world position while the fruit becomes the point's child, so it then
  // travels with the cloud.
  go->transform().SetParent(&point->transform(), true);
  fruit->isOnSpawnPoint = true;
  board->Add(fruit);
  currentSpawnedFruit = fruit;
  // Drawn only after the current index has been used, so nextImage shows the fruit that follows
  // the held one.
  DrawNextFruit();
  if (LineRenderer* line = lineRenderer.get()) {
    line->startColor = fruit->fruitColor;
    line->endColor = fruit->fruitColor;
  }
}

void InputManager::DrawNextFruit() {
  MergeManager* board = MergeManager::Instance.get();
  if (!board) return;
  nextFruitToSpawn = Random::Range(0, board->spawnId);
  if (Image* img = nextImage.get()) img->sprite = board->FruitSprite(nextFruitToSpawn);
}

void InputManager::Update() {
  // The line belongs to the held fruit, which hangs from the cloud: hidden with it (an armed power-up
  // hides the cloud).
  if (LineRenderer* line = lineRenderer.get()) line->SetEnabled(cloud && cloud->activeInHierarchy());
  MergeManager* board = MergeManager::Instance.get();
  // Any operation other than Cenceled suspends steering and dropping. canDrop goes false here, and
  // releases drop nothing until it is true again.
  if (board && board->operation != Operation::Cenceled) {
    UpdateLine();
    canDrop = false;
    return;
  }
  // Asked once a frame: the test walks every widget, and nothing below changes the interface. A press
  // that began on a widget is the interface's to its release, even where its widget has gone by then
  // (a Close button hides its panel in the frame of the release).
  if (EventSystem::IsPointerOverGameObject() || EventSystem::IsPressOverGameObject()) return;
  // Frames spent over the interface return above, so they do not count towards inputDelay.
  inputTimer += Time::deltaTime();
  Transform* cloudT = cloud ? &cloud->transform() : nullptr;
  // A pressed button clears canSpawn again below, so a release drops only if the cloud has come
  // close enough to its last target by then.
  if (cloudT && Vec3::Distance(cloudT->position(), mousePos) < ARRIVED_DISTANCE) canSpawn = true;
  if (Input::GetMouseButton(0)) {
    canSpawn = false;
    if (Camera* cam = Camera::main()) {
      const Vector3 world = cam->ScreenToWorldPoint(Input::mousePosition());
      // The target stays between the borders less their offsets: with bounds of -2 and 2 and
      // offsets of 0.3, a press at x 2.4 aims at 1.7.
      const float lo = boundsMin + borderOffsetLeft;
      const float hi = boundsMax - borderOffsetRight;
      float x = world.x;
      if (x < lo)
        x = lo;
      else if (x > hi)
        x = hi;
      mousePos = {x, yPos, 0.0f};
    }
    // Covers a share of the remaining distance each frame: at speed 10 and 0.02 s that is a fifth.
    // The clamp stops a long frame from overshooting.
    if (cloudT)
      cloudT->SetPosition(Vec3::Lerp(cloudT->position(), mousePos, Mathf::Clamp01(speed * Time::deltaTime())));
  }
  // Not over an interface element: the early return above already made sure of it this frame.
  if (Input::GetMouseButtonUp(0) && canSpawn && canDrop && inputTimer >= inputDelay) {
    // Right after a drop the current fruit is the dropped one, which may be merging or gone by now.
    if (Fruit* held = HeldFruit()) {
      canSpawn = false;
      Drop(*held);
      // The same delay separates drops and brings the next fruit. Drop has already freed the spawn
      // point, which SpawnFruit needs empty.
      Invoke([this] { SpawnFruit(); }, inputDelay);
      inputTimer = 0;
    }
  }
  UpdateLine();
}

void InputManager::Drop(Fruit& fruit) {
  fruit.transform().SetParent(nullptr, true);
  fruit.SwitchToNormalPhysics();
  if (fruit.rb) fruit.rb->SetGravityScale(DROP_GRAVITY_SCALE);
  // Until this is cleared, Fruit's contact hook neither lands nor merges the fruit.
  fruit.isOnSpawnPoint = false;
  if (fruit.fruitSprite) fruit.fruitSprite->sortingOrder += 1;
  Debug::Log("Drop: fruit " + std::to_string(fruit.Id()) + " at x " + Fixed(fruit.transform().position().x));
}

void InputManager::UpdateLine() {
  Fruit* held = HeldFruit();
  if (!held || !held->coll) return;
  const Vector3 pos = held->transform().position();
  // Starts a full collider height below the fruit's position, so the ray does not hit the fruit
  // itself. For a centred shape 0.6 high at y 3, it starts at 2.4, which is 0.3 under the lower
  // edge.
  rayOrigin = pos - Vector3(0.0f, held->coll->bounds().size.y, 0.0f);
  rayHit = Physics2D::Raycast({rayOrigin.x, rayOrigin.y}, {0.0f, -1.0f});
  // With nothing below, the line keeps its previous points.
  if (!rayHit) return;
  if (LineRenderer* line = lineRenderer.get()) {
    line->SetPosition(0, pos);
    line->SetPosition(1, {rayHit.point.x, rayHit.point.y, 0.0f});
  }
}

void InputManager::SpawnInGroupOnAd() {
  auto* ads = FennockStudio::FennockAds::Instance();
  if (ads && ads->IsRewardedVideoLoaded(FennockStudio::PlacementName::Gameplay)) {
    // The scene may be gone when the video calls back, hence the weak handle.
    ads->ShowRewardedVideo(FennockStudio::PlacementName::Gameplay, [self = Ref<InputManager>(this)] {
      if (InputManager* m = self.get()) m->StartCoroutine(m->SpawnInGroup());
    });
    return;
  }
  Debug::Log("Bulk spawn refused: no rewarded video");
  Toaster::Show(ToastType::WARNING, MergeManager::NO_VIDEO_TEXT, 1.5f);
}

Routine InputManager::SpawnInGroup() {
  if (UIMangerFM* ui = UIMangerFM::instance.get(); ui && ui->spawnInGroupPanel)
    PanelTransition::SetShown(ui->spawnInGroupPanel.get(), false);
  for (int i = 0; i < BULK_SPAWN_COUNT; ++i) {
    SpawnRandomFruit();
    co_await WaitForSeconds(BULK_SPAWN_INTERVAL);
  }
  GameData& gd = GameDataManager::Instance().gameData;
  // Cleared only after the last fruit and before saving. If the routine ends early, the count
  // stays and Start shows the offer again.
  gd.failCount = 0;
  GameDataManager::Instance().SaveProgress();
  Debug::Log("Bulk spawn: " + std::to_string(BULK_SPAWN_COUNT) + " fruits");
}

void InputManager::SpawnRandomFruit() {
  MergeManager* board = MergeManager::Instance.get();
  if (!board) return;
  const float z = cloudSpawnPoint ? cloudSpawnPoint->transform().position().z : 0.0f;
  // These ranges are fixed world coordinates, not derived from boundsMin and boundsMax, so a box
  // of another size needs them adjusted.
  const float x = Random::Range(-1.05f, 1.05f);
  const float y = Random::Range(1.5f, 2.75f);
  const Vector3 at(x, y, z);
  const int index = Random::Range(0, 3);
  const std::vector<Template>& list = board->Fruits();
  if (static_cast<size_t>(index) >= list.size()) return;
  GameObject* go = list[static_cast<size_t>(index)].Instantiate(at, Quat::identity);
  Fruit* fruit = go ? go->GetComponent<Fruit>() : nullptr;
  if (!fruit) return;
  board->Add(fruit);
  // Every bulk fruit also redraws the next fruit and its picture; the one already held is not
  // changed.
  DrawNextFruit();
  // These fruits never hang on the spawn point, so they get at once the physics, gravity and
  // sorting that Drop gives a held one.
  fruit->SwitchToNormalPhysics();
  if (fruit->rb) fruit->rb->SetGravityScale(DROP_GRAVITY_SCALE);
  if (fruit->fruitSprite) fruit->fruitSprite->sortingOrder += 1;
  // Restarts the wait, so a drop has to come at least inputDelay after the latest bulk fruit.
  inputTimer = 0;
  ++count;
}
