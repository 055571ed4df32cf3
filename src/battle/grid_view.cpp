/*
 * Runs one cell of the player's grid: it restores the saved unit, lights up while a unit is
 * dragged over it, merges two equal units and records its occupant in PlayerPrefs under the cell's
 * name. currentStandingPlayer is the unit on the cell now, while savedUnit_ is the one its record
 * stands for; the two differ while that unit is lifted. UpdateGridSelection answers whether the
 * cell can take the dragged unit, and DoMarge or SetAsSetteled completes the move, saving the new
 * cell before clearing the old one.
 */
#include "battle/grid_view.h"

#include <cmath>

#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/level_controller.h"
#include "battle/level_view.h"
#include "battle/marge_controller.h"
#include "battle/menus/ui_menu.h"
#include "battle/player_controller.h"
#include "meta/ui.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/tween.h"
#include "platform/render/rendering.h"
#include "toolkit/feedback/merge_pop.h"

void GridView::Awake() {
  if (!gridMesh) gridMesh = GetComponent<Renderer>();
  SetRestingLook();
  ShowGlow(false);
}

void GridView::Start() {
  const std::string& cell = gameObject()->name();
  if (!PlayerPrefs::HasKey(IdKey(cell))) return;
  const std::string id = PlayerPrefs::GetString(IdKey(cell));
  const int gen = PlayerPrefs::GetInt(GenKey(cell));
  Debug::Log("Restoring " + id + " generation " + std::to_string(gen) + " on " + cell);
  if (PlayerController* pc = Controller::Player()) pc->SpawnUnitInPlayerGrid(this, id, gen, false);
}

// A cell whose unit has been lifted is not free: savedUnit_ keeps it reserved so the unit can come
// back.
bool GridView::IsFree() const { return !currentStandingPlayer && !savedUnit_; }

bool GridView::IsOwnedByAnother(const CommonView* unit) const {
  return currentStandingPlayer && currentStandingPlayer.get() != unit;
}

void GridView::SetLook(const Material& m) {
  if (Renderer* r = gridMesh.get()) r->material = m;
}

void GridView::SetRestingLook() { SetLook(isGuided_ ? guideMat : nonSelectedMat); }

void GridView::ShowGlow(bool on) {
  GameObject* g = selectionGlow.get();
  if (!g) return;
  // The tutorial's mark keeps its glow when a drag stops highlighting the cell.
  const bool shown = on || isGuided_;
  if (shown)
    if (auto* r = g->GetComponent<Renderer>()) r->material = yellowMat;
  g->SetActive(shown);
}

void GridView::SetGuided(bool on) {
  // Repeated calls with the same value leave the running pulse alone instead of restarting it.
  if (isGuided_ == on) return;
  isGuided_ = on;
  SetRestingLook();
  ShowGlow(false);
  if (GameObject* g = selectionGlow.get()) {
    Transform& t = g->transform();
    // The pulse loops without end, so it must be killed before the scale is reset or it would go
    // on overwriting it.
    Tweens::DOKill(t);
    t.SetLocalScale(Vector3(1.0f));
    if (on)
      Tweens::DOScale(t, Vector3(1.12f, 1.0f, 1.12f), 0.45f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  }
}

GridView* GridView::UpdateGridSelection(bool isMaySelected, CommonView* selectedBy) {
  if (isMaySelected) {
    // The second case lets a lifted unit return to the cell that still holds its record.
    if (IsFree() || (!currentStandingPlayer && savedUnit_.get() == selectedBy)) {
      SetLook(selectedMat);
      return this;
    }
    // The unit already stands here, so the cell lights up but offers no new place to go.
    if (currentStandingPlayer.get() == selectedBy) {
      SetLook(selectedMat);
      return nullptr;
    }
    if (CheckForMarge(selectedBy)) {
      isCanBeMarged = true;
      SetLook(margeSelectedMat);
      ShowGlow(true);
      return this;
    }
    SetRestingLook();
    ShowGlow(false);
    return nullptr;
  }
  // Only the standing link is dropped. savedUnit_ and the stored record remain, so if the game is
  // killed in the middle of a drag the unit is restored on this cell.
  if (selectedBy && currentStandingPlayer.get() == selectedBy) currentStandingPlayer.reset();
  isCanBeMarged = false;
  SetRestingLook();
  ShowGlow(false);
  return nullptr;
}

bool GridView::CheckForMarge(CommonView* selectedBy) const {
  CommonView* standing = currentStandingPlayer.get();
  if (!standing || !selectedBy || standing == selectedBy) return false;
  const auto& a = standing->GetThisUnitData();
  const auto& b = selectedBy->GetThisUnitData();
  if (a.unitID != b.unitID || a.unitCurrentGeneration != b.unitCurrentGeneration) return false;
  MargeController* mc = Controller::Marge();
  const margeGen* kind = mc ? mc->GetThisUnit(a.unitID) : nullptr;
  // The last generation has nothing to merge into: with 4 generations, two units of generation 2
  // can merge (2 < 3), two of generation 3 cannot.
  return kind && a.unitCurrentGeneration < kind->generationCount() - 1;
}

GridView* GridView::DoMarge(CommonView* selectedBy) {
  CommonView* standing = currentStandingPlayer.get();
  MargeController* mc = Controller::Marge();
  PlayerController* pc = Controller::Player();
  if (!standing || !selectedBy || !mc || !pc) return nullptr;
  // The id and generation are copied because both units are destroyed before the last use of these
  // values.
  const std::string id = standing->GetThisUnitData().unitID;
  const int g = standing->GetThisUnitData().unitCurrentGeneration;
  if (UI* ui = UI::Instance.get()) ui->ShowMergeUI(id, g + 1);
  const margeGen* kind = mc->GetThisUnit(id);
  if (!kind || g >= kind->generationCount() - 1) return nullptr;

  pc->RemoveThisPlayer(standing);
  Objects::Destroy(standing->gameObject());
  pc->RemoveThisPlayer(selectedBy);
  Objects::Destroy(selectedBy->gameObject());

  currentStandingPlayer.reset();
  isCanBeMarged = false;

  const Vector3 at = transform().position();
  GameObject* merged = kind->unityGenList[static_cast<size_t>(g + 1)].Instantiate({at.x, 0, at.z}, Quat::identity);
  CommonView* cv = merged ? merged->GetComponent<CommonView>() : nullptr;
  // The pop: a burst in the new unit's colour, the sound a step higher for each generation, and a
  // shake of the view for the last generations.
  const int rank = g + 2, ranks = kind->generationCount();
  if (ParticleSystem* p = margeParticle.get()) {
    const Renderer* look = merged ? merged->GetComponentInChildren<Renderer>() : nullptr;
    MergePop::Burst(*p, look ? look->material.color : p->startColor, 1.0f + 0.25f * static_cast<float>(g));
    p->Play();
  }
  if (AudioSource* s = mergeSound.get()) {
    // rank counts the new unit's generation from 1, so two units of generation 0 merge into rank
    // 2.
    s->pitch = MergePop::Pitch(rank);
    s->Play();
  }
  if (const Camera* cam = Camera::main()) {
    const float distance = Vec3::Distance(cam->transform().position(), at);
    // The last argument is the height of the view in world units at the cell's distance: at
    // distance 10 with a 60 degree field of view, about 11.5.
    MergePop::Shake(rank, ranks, 2 * distance * std::tan(cam->fieldOfView * Mathf::Deg2Rad * 0.5f));
  }
  if (merged) {
    Transform& t = merged->transform();
    // The full scale is read before shrinking, so the tween ends at the prefab's own size, after
    // overshooting it.
    const Vector3 full = t.localScale();
    t.SetLocalScale(full * 0.7f);
    Tweens::DOScale(t, full, 0.6f).SetEase(Ease::OutBack, 10.0f);
    if (cv) pc->mainPlayerCommonView.emplace_back(cv);
  }
  // The merged unit is saved now, with the dragged unit's old cell forgotten, rather than when it
  // settles next frame: a kill in between would lose both units.
  UpdateGridData(cv != nullptr, cv);
  // currentStandingPlayer stays empty until the new unit settles; meanwhile this link keeps the
  // cell from counting as free for another unit.
  savedUnit_ = cv;
  ForgetOldCellOf(selectedBy, this);
  if (PlayerPrefs::GetInt(LevelController::LEVEL_TUTORIAL_KEY) == 5)
    if (UIMenu* menu = UIMenu::Instance.get()) menu->DoNextStep(nullptr);
  return this;
}

bool GridView::SetAsSetteled(CommonView* cView) {
  if (!cView) return false;
  // A refusal changes neither the cell nor its record, so the caller has to place the unit
  // elsewhere when it gets false.
  if (IsOwnedByAnother(cView)) {
    Debug::LogWarning("Cell " + gameObject()->name() + " is taken; " + cView->GetThisUnitData().unitID +
                      " does not settle on it");
    return false;
  }
  SetRestingLook();
  ShowGlow(false);
  currentStandingPlayer = cView;
  UpdateGridData(true, cView);
  // Clearing comes after saving: a kill between the two leaves the unit recorded on two cells, the
  // other order would leave it on none.
  ForgetOldCellOf(cView, this);
  savedUnit_ = cView;
  if (PlayerPrefs::GetInt(LevelController::LEVEL_TUTORIAL_KEY) == 3 && gameObject()->name() == "Quad (12)")
    if (UIMenu* menu = UIMenu::Instance.get()) menu->DoNextStep(nullptr);
  return true;
}

void GridView::UpdateGridData(bool isSave, CommonView* cView) {
  const std::string& cell = gameObject()->name();
  // The save path leaves savedUnit_ to the caller, while the clearing path resets it along with
  // the two keys, so an empty cell becomes free again.
  if (isSave && cView) {
    PlayerPrefs::SetString(IdKey(cell), cView->GetThisUnitData().unitID);
    PlayerPrefs::SetInt(GenKey(cell), cView->GetThisUnitData().unitCurrentGeneration);
  } else {
    PlayerPrefs::DeleteKey(IdKey(cell));
    PlayerPrefs::DeleteKey(GenKey(cell));
    savedUnit_.reset();
  }
}

void GridView::ForgetOldCellOf(const CommonView* unit, const GridView* now) {
  const LevelController* lc = Controller::Level();
  const LevelView* lv = lc ? lc->currentLevelView.get() : nullptr;
  if (!unit || !lv) return;
  // A cell where a unit is standing keeps its record. Without a current level view no old record
  // is cleared.
  for (const Ref<GridView>& r : lv->gridList)
    if (GridView* g = r.get(); g && g != now && g->savedUnit_.get() == unit && !g->currentStandingPlayer)
      g->UpdateGridData(false, nullptr);
}
