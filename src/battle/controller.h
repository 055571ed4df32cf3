// The battle scene's directory of controllers. Every battle component reaches the others through
// Controller::self, the directory of the running scene; the accessors below read through it and
// answer nullptr when there is no battle scene (or the slot is empty).
#pragma once

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"

class CameraController;
class GameController;
class LevelController;
class MargeController;
class ParticleController;
class PlayerController;

class Controller : public Behaviour {
 public:
  // The first live directory; one left from an earlier visit reads empty and is replaced.
  static inline SceneSingleton<Controller> self;

  Ref<GameController> gameController;
  Ref<CameraController> cameraController;
  Ref<LevelController> levelController;
  Ref<PlayerController> playerController;
  Ref<MargeController> margeController;
  Ref<ParticleController> particleController;

  void Awake() override;
  bool WantsUpdates() const override { return false; }

  static GameController* Game();
  static CameraController* CameraRig();
  static LevelController* Level();
  static PlayerController* Player();
  static MargeController* Marge();
  static ParticleController* Particles();
};
