/*
 * Runs a set of small behaviours that work independently, mostly from the engine's start, update
 * and pointer calls, with their state in their own fields. Two share state across instances:
 * DontDestroy through Instance, and SmoothTransaction through a static frame time. UVViews has no
 * update and acts only when its methods are called.
 */
#include "toolkit/small_components.h"

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics.h"
#include "platform/ui/canvas.h"

void CustomButton::OnPointerDown(PointerEventData&) {
  if (Text* t = text.get()) t->text = "firing";
  pointerDown = true;
}

void CustomButton::OnPointerUp(PointerEventData&) {
  if (Text* t = text.get()) t->text = "not firing";
  pointerDown = false;
}

void DistanceChecker::Update() {
  if (!objA || !objB) return;
  const Vector3 a = objA->transform().position(), b = objB->transform().position();
  // The difference is used as a world position, so objC sits at that offset from the world origin,
  // not between the two objects.
  if (isCheckDistance)
    distance = Vec3::Distance(a, b);
  else if (objC)
    objC->transform().SetPosition((a - b) * multiplier);
}

void DontDestroy::Awake() {
  if (Instance && Instance.get() != this) {
    Objects::Destroy(gameObject());
    // Returning here keeps a duplicate from taking over Instance or being carried across scene
    // loads.
    return;
  }
  Instance = this;
  Objects::DontDestroyOnLoad(gameObject());
}

void Fading::OnEnable() {
  // The handler holds a Ref and checks it at each call, so it does nothing once this component is
  // gone.
  Ref<Fading> self(this);
  sceneToken_ = SceneManager::sceneLoaded.Subscribe(
      [self](const Scene&) {
        if (Fading* f = self.get()) f->fadeDir = -1;
      },
      Id());
}

void Fading::OnDisable() { SceneManager::sceneLoaded.Unsubscribe(sceneToken_); }

void Fading::Update() {
  // At the default fadeSpeed of 0.8 a full fade takes 1.25 s; the clamp then holds alpha at 0 or
  // 1.
  alpha = Mathf::Clamp01(alpha + static_cast<float>(fadeDir) * fadeSpeed * Time::deltaTime());
  Debug::Log(std::to_string(alpha));
}

// Without this start value the first update would measure a jump from the zero vector.
void KinematicVelocity::Start() { oldpos = transform().position(); }

void KinematicVelocity::Update() {
  newpos = transform().position();
  const float dt = Time::deltaTime();
  // A frame of zero length counts as standing still, which avoids dividing by zero.
  const Vector3 v = dt > 0 ? (newpos - oldpos) / dt : Vector3(0.0f);
  // Only the direction is kept: 3 units a second along x gives (1, 0, 0). Tiny lengths become zero
  // because they have no reliable direction to normalize.
  velocity = Vec3::Magnitude(v) > 1e-5f ? Vec3::Normalize(v) : Vector3(0.0f);
  oldpos = newpos;
}

void SelfDestruct::Start() {
  if (selfdestruct_in != 0) Objects::Destroy(gameObject(), selfdestruct_in);
}

// The static lerp reads this value, so an instance has to be updating somewhere; until one has,
// deltaTime is 0 and the output does not move.
void SmoothTransaction::Update() { deltaTime = Time::deltaTime(); }

std::vector<Vector3> SlerpTest::Points() const {
  std::vector<Vector3> out;
  if (!_start || !_center || !_end || _count <= 0) return out;
  const Vector3 c = _center->transform().position();
  const Vector3 a = _start->transform().position() - c, b = _end->transform().position() - c;
  const float step = 1.0f / static_cast<float>(_count);
  // With _count 4 the samples are 0, 0.25, 0.5, 0.75 and 1: five points, both ends included.
  for (float t = 0; t < 1 + step; t += step) out.push_back(c + Vec3::Slerp(a, b, t));
  return out;
}

void Test::Update() {
  if (!A || !B) return;
  const Vector3 a = A->transform().localPosition(), b = B->transform().localPosition();
  center = (a + b) * 0.5f;
  // center plus centerInvert gives A's position back, and center minus it gives B's.
  centerInvert = (a - b) * 0.5f;
}

void UICanvasAdjuster::Start() {
  canvasScaler = GetComponent<CanvasScaler>();
  CanvasScaler* scaler = canvasScaler.get();
  if (!scaler) return;
  // The short side is taken from gameOrientation, not compared: in portrait, a width of 1668 picks
  // the pad value and 1080 the phone value.
  const int shortSide = gameOrientation == GameOrientation::Portrait ? Screen::width() : Screen::height();
  scaler->matchWidthOrHeight = shortSide > 1500 ? matchWidthHieght_Pad : matchWidthHieght_Phone;
}

void ButtonSprite::Start() { cam = Camera::main(); }

bool ButtonSprite::PointerHits() const {
  const Camera* c = cam.get();
  const BoxCollider* box = boxCollider.get();
  if (!c || !box) return false;
  const Vector3 m = Input::mousePosition();
  // The ray starts under the pointer on the near plane but follows this object's own forward axis,
  // so that axis has to lead from there to the box.
  const Vector3 from = c->ScreenToWorldPoint({m.x, m.y, c->nearClipPlane});
  RaycastHit hit;
  // A hit on another collider counts as a miss, and the reach is 100 units.
  return Physics::Raycast(from, transform().forward(), &hit, 100.0f) && hit.collider == box;
}

void ButtonSprite::Update() {
  const bool hits = PointerHits();
  // isHovered begins with a press, not with mere pointing, and ends once the pointer leaves the
  // box.
  if (Input::GetMouseButtonDown(0) && hits) isHovered = true;
  if (Input::GetMouseButtonUp(0) && hits) {
    isHovered = false;
    onClick.Invoke();
  }
  if (isHovered && !hits) isHovered = false;
  if (SpriteRenderer* sprite = targetGraphic.get()) {
    const Color target = isHovered ? hoverColor : normalColor;
    // A duration of zero jumps straight to the target and avoids the division; with 0.1, a frame
    // of 0.02 s covers a fifth of the remaining difference.
    const float k = fadeDuration > 0 ? Mathf::Clamp01(Time::deltaTime() / fadeDuration) : 1.0f;
    sprite->color = Color::Lerp(sprite->color, target, k);
  }
}

void UVViews::StartNailCutMechanics() {
  if (waxRollerLine) waxRollerLine->SetActive(false);
  if (paintObj) {
    // Switching it off first makes the next call a real activation even if the object was already
    // on.
    paintObj->SetActive(false);
    paintObj->SetActive(true);
  }
  isStartNailCut = true;
}

void UVViews::SetPaintObjScale(const Vector3& scale) {
  if (paintObj) paintObj->transform().SetLocalScale(scale);
}

void UVViews::PaintNow() {
  GameObject* source = paintObj.get();
  if (!source) return;
  // The number goes on the paint object first and the copy reads it from there, so starting at 0
  // the copies get 0, 1, 2.
  if (auto* sprite = source->GetComponent<SpriteRenderer>()) sprite->sortingOrder = sortNum++;
  // The engine copies templates, not live objects: the copy takes the paint object's sprite and place.
  GameObject* copy = GameObject::Create(source->name() + "(Clone)", parent ? &parent->transform() : nullptr);
  copy->transform().SetPosition(source->transform().position());
  copy->transform().SetRotation(source->transform().rotation());
  copy->transform().SetLocalScale(source->transform().localScale());
  if (const auto* sprite = source->GetComponent<SpriteRenderer>()) {
    auto* s = copy->AddComponent<SpriteRenderer>();
    s->sprite = sprite->sprite;
    s->color = sprite->color;
    s->sortingOrder = sprite->sortingOrder;
  }
}
