// One cell of the player's grid. Its object name ("Quad (12)") is the key under which the unit
// standing on it is saved: "id_" + name holds the unit kind, "gen_" + name its generation, present
// only while the cell holds a unit. A cell is free or owned by one unit.
//
// The saved keys always describe a whole army: a unit lifted away from its cell stays saved there
// until it lands on another cell or merges, and the old keys go in the same frame (so in the same
// store transaction) as the new ones are written. Until then the cell is kept for it: no new unit is
// placed there.
#pragma once

#include <string>

#include "platform/render/particle_system.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/rendering.h"

class CommonView;

class GridView : public Behaviour {
 public:
  Material nonSelectedMat;    // idle
  Material selectedMat;       // a possible drop target
  Material margeSelectedMat;  // a possible merge target
  Ref<Renderer> gridMesh;     // found at creation
  Ref<CommonView> currentStandingPlayer;
  bool isCanBeMarged = false;  // the merge target of the unit being dragged
  Ref<ParticleSystem> newSpawnParticle;
  Ref<ParticleSystem> margeParticle;
  Ref<GameObject> selectionGlow;  // an object with its own renderer
  Material yellowMat;             // the glow's material while the cell is a merge target
  Material guideMat;              // the cell's look while the tutorial asks for a drop on it
  Ref<AudioSource> mergeSound;
  Ref<AudioSource> spawnSound;

  static std::string IdKey(const std::string& cellName) { return "id_" + cellName; }
  static std::string GenKey(const std::string& cellName) { return "gen_" + cellName; }

  void Awake() override;
  // Restores the unit saved on this cell.
  void Start() override;
  bool WantsUpdates() const override { return false; }

  // Highlights (true) or releases (false) the cell for the dragged unit selectedBy. Highlighting
  // answers the cell when selectedBy may go there (it is free, or it can merge); releasing frees the
  // cell when selectedBy owned it, keeping its saved keys until it lands. See the source for the
  // exact looks.
  GridView* UpdateGridSelection(bool isMaySelected, CommonView* selectedBy);
  // The cell holds another unit of the same kind and generation as selectedBy, below the last one.
  bool CheckForMarge(CommonView* selectedBy) const;
  // Merges selectedBy into the cell's unit: both go, one unit of the next generation comes. Answers the
  // cell, or nothing when there was nothing to merge.
  GridView* DoMarge(CommonView* selectedBy);
  // cView takes the cell and it is saved; the cell it was saved on before forgets it. A cell owned
  // by another unit is never taken: then nothing changes and the answer is false.
  bool SetAsSetteled(CommonView* cView);
  // Saves (true) or deletes (false) the cell's keys.
  void UpdateGridData(bool isSave, CommonView* cView);

  // No unit stands on the cell and none lifted away from it is still saved on it.
  bool IsFree() const;
  bool IsOwnedByAnother(const CommonView* unit) const;

  // Marks the cell as the place the tutorial asks the player to drop a unit: it takes guideMat and
  // its glow shows, pulsing, whenever no drag highlights it, until it is unmarked.
  void SetGuided(bool on);
  bool IsGuided() const { return isGuided_; }

 private:
  void SetLook(const Material& m);
  // The look of a cell no drag is over: idle, or the tutorial's mark.
  void SetRestingLook();
  void ShowGlow(bool on);
  // Deletes the keys of the cell that held unit before, once it has a new place.
  static void ForgetOldCellOf(const CommonView* unit, const GridView* now);

  Ref<CommonView> savedUnit_;  // the unit the cell's keys describe
  bool isGuided_ = false;
};
