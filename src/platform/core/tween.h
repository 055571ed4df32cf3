// The tweening facility: value tweens, move/scale/rotate/jump tweens on transforms, sequences, easing
// curves, update and completion actions. A tween tied to a target dies with it and never writes to a
// destroyed target. UI tweens (fade, fill) live beside the widgets in ui.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

class Transform;

enum class Ease {
  Unset,  // the facility's default, OutQuad
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  OutElastic,
};

enum class LoopType { Restart, Yoyo, Incremental };

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;

// The eased fraction for a linear fraction t in [0, 1].
float EvaluateEase(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);

struct TweenCore;
class TweenManager;

// Handle to a running tween or sequence; reads as inactive once the tween was killed or completed.
class Tween {
 public:
  Tween() = default;
  explicit Tween(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }

  Tween& SetEase(Ease ease, float overshoot = DEFAULT_OVERSHOOT);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 loops for ever
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& SetAutoKill(bool autoKill);
  Tween& SetRelative(bool relative = true);
  Tween& SetTarget(ObjectId target);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnStart(std::function<void()> fn);

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  float Duration() const;
  float Elapsed() const;
  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();
  void Restart();
  void PlayForward();
  void PlayBackwards();
  void Rewind();

 private:
  TweenCore* core() const;
  uint64_t id_ = 0;
};

// A timeline of tweens and callbacks played as one tween.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(uint64_t id) : Tween(id) {}
  Sequence& Append(Tween t);
  Sequence& Join(Tween t);
  Sequence& Insert(float atSeconds, Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
};

namespace DOTween {
// Generic value tweens through a getter and a setter.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
// The same, tied to a target: the tween dies with it and never writes to it once it is gone.
Tween ToTarget(ObjectId target, std::function<float()> getter, std::function<void(float)> setter, float endValue,
               float duration);
Tween ToTarget(ObjectId target, std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
               float duration);
Tween ToTarget(ObjectId target, std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
               float duration);
// A value from one number to another, reported through onValue.
Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
Sequence NewSequence();
// Kills every tween tied to the target; returns how many.
int Kill(ObjectId target, bool complete = false);
int TotalPlaying();
}  // namespace DOTween

// Transform tweens, tied to the transform's object.
namespace Tweens {
Tween DOMove(Transform& t, const Vector3& end, float duration);
Tween DOMoveX(Transform& t, float end, float duration);
Tween DOMoveY(Transform& t, float end, float duration);
Tween DOLocalMove(Transform& t, const Vector3& end, float duration);
Tween DOLocalMoveX(Transform& t, float end, float duration);
Tween DOLocalMoveY(Transform& t, float end, float duration);
Tween DOScale(Transform& t, const Vector3& end, float duration);
Tween DOScale(Transform& t, float end, float duration);
Tween DORotate(Transform& t, const Vector3& endEuler, float duration);
Tween DOLocalRotate(Transform& t, const Vector3& endEuler, float duration);
Tween DORotateQuaternion(Transform& t, const Quaternion& end, float duration);
// Moves to end while jumping numJumps times to jumpPower above the straight path.
Tween DOJump(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration);
Tween DOShakePosition(Transform& t, float duration, float strength);
int DOKill(Transform& t, bool complete = false);
}  // namespace Tweens

struct TweenCore {
  uint64_t id = 0;
  ObjectId target;
  bool hasTarget = false;
  float duration = 0;
  float delay = 0;
  float elapsed = 0;  // time spent in the current pass, without the delay
  float delayElapsed = 0;
  Ease ease = Ease::Unset;
  float overshoot = DEFAULT_OVERSHOOT;
  int loops = 1;
  int completedLoops = 0;
  LoopType loopType = LoopType::Restart;
  bool ignoreTimeScale = false;
  bool autoKill = true;
  bool relative = false;
  bool started = false;
  bool playing = true;
  bool backwards = false;
  bool complete = false;
  bool killed = false;
  bool inSequence = false;
  // Captures the start value; called once when the tween first runs (after its delay).
  std::function<void(TweenCore&)> begin;
  // Writes the value for an eased fraction; linear is the uneased fraction of the pass.
  std::function<void(float eased, float linear)> apply;
  std::function<void()> onStart, onUpdate, onComplete;
  // A sequence's children, with their start times.
  struct Child {
    float at;
    std::unique_ptr<TweenCore> tween;
    std::function<void()> callback;
    bool fired = false;
  };
  std::vector<Child> children;
  bool isSequence = false;

  float TotalDuration() const;
};

// Owns every tween; the engine advances them once per frame, after the routines.
class TweenManager {
 public:
  uint64_t Add(std::unique_ptr<TweenCore> t);
  TweenCore* Find(uint64_t id) const;
  std::unique_ptr<TweenCore> Take(uint64_t id);  // for sequences adopting a tween
  void Update(float scaledDt, float unscaledDt);
  int KillTarget(ObjectId target, bool complete);
  int PlayingCount() const;
  size_t Count() const { return tweens_.size(); }
  void Clear();

  // The manager of the running engine, which installs it at start and removes it at the end.
  static TweenManager* Current() { return current_; }
  static void SetCurrent(TweenManager* m) { current_ = m; }

  // Advances one tween by dt; returns false when it is done and should be removed.
  static bool Advance(TweenCore& t, float dt);
  static void FinishNow(TweenCore& t);

 private:
  static void Begin(TweenCore& t);
  static void ApplyAt(TweenCore& t);
  static void DriveChildren(TweenCore& seq, float time);
  std::vector<std::unique_ptr<TweenCore>> tweens_;
  std::unordered_map<uint64_t, TweenCore*> index_;
  uint64_t nextId_ = 1;
  int depth_ = 0;
  static inline TweenManager* current_ = nullptr;
};
