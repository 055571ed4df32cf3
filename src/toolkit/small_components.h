// Tiny scene components kept for the screens and for reuse: fades, self-destruction, distance
// probes, velocity of a moved object, smoothing, canvas fitting, a press-and-hold label, a sprite
// button in the world, and the paint views of a drawing effect.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/render/rendering.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

class BoxCollider;
class CanvasScaler;

// Shows "firing" while pressed and "not firing" once let go.
class CustomButton : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool pointerDown = false;
  float pointerDownTimer = 0;  // kept for the scene; nothing reads it
  Ref<Text> text;
  UIEvent onClickAndHold;      // kept for the scene; nothing raises it
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  bool WantsUpdates() const override { return false; }
};

// Two objects and a spacing for a direction probe placed in a scene; it does nothing itself.
class DirectionC : public Behaviour {
 public:
  bool calculateNow = false;
  Ref<GameObject> A, B;
  float deltaDist = 0.5f;
  bool WantsUpdates() const override { return false; }
};

// Measures the distance of A and B, or places C at their difference times a multiplier.
class DistanceChecker : public Behaviour {
 public:
  Ref<GameObject> objA, objB, objC;
  float distance = 0;
  bool isCheckDistance = false;
  float multiplier = 1;
  void Update() override;
};

// The first one survives scene loads; later copies remove themselves.
class DontDestroy : public Behaviour {
 public:
  static inline SceneSingleton<DontDestroy> Instance;
  void Awake() override;
  bool WantsUpdates() const override { return false; }
};

// A screen fade's alpha, moving in its direction at its speed; a loaded scene starts fading in.
class Fading : public Behaviour {
 public:
  Ref<Image> fadeOutTexture;  // not drawn by this component
  float fadeSpeed = 0.8f;
  int drawDepth = -1000;      // kept for the scene
  float alpha = 1;
  int fadeDir = -1;
  float BeginFade(int direction) {
    fadeDir = direction;
    return fadeSpeed;
  }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  int sceneToken_ = 0;
};

// The direction an object moved in during the last frame (unit length, or zero when it stood).
class KinematicVelocity : public Behaviour {
 public:
  Vector3 velocity{0.0f}, newpos{0.0f}, oldpos{0.0f};
  void Start() override;
  void Update() override;
};

// A floating score label in the world.
class PointPopUpView : public Behaviour {
 public:
  Ref<Text> text;
  void Disable() { gameObject()->SetActive(false); }
  bool WantsUpdates() const override { return false; }
};

// Destroys its object some seconds after start (0: never).
class SelfDestruct : public Behaviour {
 public:
  float selfdestruct_in = 4;
  void Start() override;
  bool WantsUpdates() const override { return false; }
};

// Frame-rate-independent smoothing towards a value.
class SmoothTransaction : public Behaviour {
 public:
  static inline float deltaTime = 0;
  static void SmoothTransactionFloatLerpUpdate(float to, float speed, float& output) {
    output += (to - output) * Mathf::Clamp01(deltaTime * speed);
  }
  void Update() override;
};

// Editor guides for a spherical interpolation; nothing happens in the running game.
class SlerpTest : public Behaviour {
 public:
  Ref<GameObject> _start, _center, _end;
  int _count = 15;
  // The points the guide would mark, from start to end around the centre.
  std::vector<Vector3> Points() const;
  bool WantsUpdates() const override { return false; }
};

// The midpoint of two objects and half their difference, kept for a scene probe.
class Test : public Behaviour {
 public:
  Ref<GameObject> A, B;
  Vector3 center{0.0f}, centerInvert{0.0f};
  void Update() override;
};

enum class GameOrientation { Landscape = 0, Portrait = 1 };

// Fits the canvas scaler to phones and tablets: a tablet's short side is over 1500 pixels.
class UICanvasAdjuster : public Behaviour {
 public:
  GameOrientation gameOrientation = GameOrientation::Portrait;
  Ref<CanvasScaler> canvasScaler;
  float matchWidthHieght_Pad = 0;
  float matchWidthHieght_Phone = 1;
  void Start() override;
  bool WantsUpdates() const override { return false; }
};

// A sprite in the world that behaves as a button: pressed and released over its box, it clicks.
class ButtonSprite : public Behaviour {
 public:
  Ref<SpriteRenderer> targetGraphic;
  Ref<BoxCollider> boxCollider;
  Color normalColor = Color::White();
  Color hoverColor{0.8f, 0.8f, 0.8f, 1.0f};
  float fadeDuration = 0.1f;
  UIEvent onClick;
  Ref<Camera> cam;
  bool isHovered = false;
  void Start() override;
  void Update() override;

 private:
  bool PointerHits() const;
};

// The views of a paint-and-peel effect: the roller line, the paint object and its copies.
class UVViews : public Behaviour {
 public:
  Ref<Camera> uvCam;
  Ref<GameObject> waxRollerLine, paintObj;
  bool isStartNailCut = false;
  Ref<GameObject> parent;
  int sortNum = 0;
  void StartNailCutMechanics();
  void SetPaintObjScale(const Vector3& scale);
  // A copy of the paint object where it is, each later copy one sorting order higher.
  void PaintNow();
  bool WantsUpdates() const override { return false; }
};

class UVMechanics : public Behaviour {
 public:
  Ref<UVViews> uVViews;
  bool WantsUpdates() const override { return false; }
};
