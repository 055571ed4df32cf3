// The templates of one hit effect, for each side; weapons and projectiles take their own side's.
#pragma once

#include "platform/core/scene.h"

struct PlayerAndOpponentParticle {
  Template playerParticle;
  Template opponentParticle;
};
