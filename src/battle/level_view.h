// The root component of a level's layout: the player's grid cells, in purchase order, the level's
// opponent army, the object that holds the visible grid, and the win effects.
#pragma once

#include <memory>
#include <vector>

#include "battle/common_view.h"
#include "platform/render/particle_system.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

class GridView;

class LevelView : public Behaviour {
 public:
  // Purchases fill the first free cell in this order; the tutorial uses positions 1 and 13.
  std::vector<Ref<GridView>> gridList;
  // The opponents placed in the level; the player controller takes this very list.
  std::shared_ptr<UnitList> opponentList = std::make_shared<UnitList>();
  Ref<GameObject> playerGridHolder;
  Ref<ParticleSystem> winParticle;
  Ref<AudioSource> confetti;
  Ref<AudioSource> win;

  // The first cell without a unit, or nullptr when every cell holds one.
  GridView* GetAnEmptyGrid() const;
  // The cell at a position of gridList, or nullptr.
  GridView* GridAt(size_t position) const;
  // The cell whose square lies under a world point (whether or not its touch target is on), or nullptr.
  GridView* CellUnder(const Vector3& point) const;
  bool WantsUpdates() const override { return false; }
};
