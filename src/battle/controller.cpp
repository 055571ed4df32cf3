/*
 * Registers the scene's directory when it wakes and looks up each controller through it at the
 * moment of the call. Until a directory has registered the accessors give nullptr, so callers test
 * every result.
 */
#include "battle/controller.h"

void Controller::Awake() { self.Register(this); }

GameController* Controller::Game() { return self ? self->gameController.get() : nullptr; }
CameraController* Controller::CameraRig() { return self ? self->cameraController.get() : nullptr; }
LevelController* Controller::Level() { return self ? self->levelController.get() : nullptr; }
PlayerController* Controller::Player() { return self ? self->playerController.get() : nullptr; }
MargeController* Controller::Marge() { return self ? self->margeController.get() : nullptr; }
ParticleController* Controller::Particles() { return self ? self->particleController.get() : nullptr; }
