// The physics layers of the battle scene.
#pragma once

struct LAYERS {
  static constexpr int GROUND_LAYER = 6;
  static constexpr int PLAYER_LAYER = 8;       // every unit, of both sides
  static constexpr int GRID_LAYER = 9;         // the cells of the player's grid
  static constexpr int PROJECTILE_LAYER = 10;  // thrown projectiles: they look only for units and the ground
  static constexpr int STUCK_LAYER = 11;       // a projectile stuck in the ground: it waits for its target only
};
