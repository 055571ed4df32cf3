// How a unit's body shows what it does and what happens to it, read from the unit every frame and
// never fed back into the fight: it bobs as it runs, leans into its attacks and back behind its
// shield, sways while it is lifted, flashes when its health drops, falls over and fades away when it
// dies, and hops once its side has won. It poses the unit's model (the node at its feet that holds
// the body's parts) and colours every part of the unit, its weapon included.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

class Animator;
class CommonView;
class Renderer;

class UnitBodyView : public Behaviour {
 public:
  static constexpr float FLASH_TIME = 0.15f;  // a hit's flash, fading out
  static constexpr float FLASH_STRENGTH = 0.75f;
  static constexpr float FALL_TIME = 0.45f;  // from standing to lying
  static constexpr float FADE_AFTER = 0.9f;  // seconds after death before the body fades
  static constexpr float FADE_TIME = 0.7f;

  Ref<CommonView> unit;
  Ref<GameObject> model;
  Color flashColor = Color::White();

  void Update() override;

  // What the picture shows now: how far a hit's flash has faded in (0 none, 1 full), and how much of
  // the body is left (1 whole, 0 gone).
  float flash() const { return flash_; }
  float opacity() const { return opacity_; }

 private:
  struct Part {
    Ref<Renderer> renderer;
    Color color;  // its own colour, which the flash and the fade start from
  };
  struct Pose {
    Vector3 offset{0.0f};
    Vector3 euler{0.0f};
    bool operator==(const Pose&) const = default;
  };
  // How the body takes the state its animator plays.
  enum class Look { Still, Run, Attack, Block, Float };
  // The parts as the fight begins: the weapon's pieces leave the unit when it dies.
  void TakeParts();
  Pose PoseNow(const CommonView& u, float now);
  Look LookOf(const Animator& a);
  void Paint();

  std::vector<Part> parts_;
  bool hasParts_ = false;
  float lastHealth_ = -1;
  float hitAt_ = -1e9f, diedAt_ = -1;  // game time
  float flash_ = 0, opacity_ = 1;
  Pose posed_;
  bool hidden_ = false;
  // The look of the state last read, and which animator and state it was.
  const Animator* lookedAt_ = nullptr;
  int lookedState_ = 0;
  Look look_ = Look::Still;
};
