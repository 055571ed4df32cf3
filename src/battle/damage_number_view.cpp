/*
 * Compares the unit's health with the previous frame's and turns each drop into a number that
 * flies up from the hit. Update detects the drop, Show claims a label for it, and the loop in
 * Update moves every label in flight until its life ends. flying_ runs parallel to labels, so one
 * index means the same number in both.
 */
#include "battle/damage_number_view.h"

#include <algorithm>
#include <cmath>

#include "battle/common_view.h"
#include "platform/core/time.h"
#include "platform/render/rendering.h"

std::string DamageNumberView::NumberText(float lost) {
  // A loss of 33.4 gives "-33"; one of 0.3 rounds to 0 and is raised to "-1".
  return "-" + std::to_string(std::max(1, static_cast<int>(std::lround(lost))));
}

void DamageNumberView::Update() {
  const CommonView* u = unit.get();
  if (!u) return;
  if (flying_.size() != labels.size()) flying_.resize(labels.size());
  const float now = Time::time();
  // The first frame only records the health, since lastHealth_ starts negative. Healing shows
  // nothing, and several hits within one frame make one number.
  if (lastHealth_ >= 0 && u->totalHealth < lastHealth_) {
    Show(lastHealth_ - u->totalHealth);
    lastDropAt_ = now;
  }
  lastHealth_ = u->totalHealth;
  // Numbers and coin pop-ups come with a drop of health: long after one, the canvas holds nothing.
  if (now - lastDropAt_ > QUIET_AFTER || !AnyShown()) return;
  FaceCamera();

  const float dt = Time::deltaTime();
  for (size_t i = 0; i < labels.size(); ++i) {
    Flying& f = flying_[i];
    Text* label = labels[i].get();
    if (f.age < 0 || !label) continue;
    f.age += dt;
    const float p = std::min(f.age / LIFETIME, 1.0f);
    if (p >= 1) {
      f.age = -1;
      label->gameObject()->SetActive(false);
      continue;
    }
    // Halfway through its life a number has already climbed 0.75 of RISE.
    const float rise = 1 - (1 - p) * (1 - p);  // quick at first, slowing
    label->transform().SetPosition(f.from + Vector3(0, RISE * rise, 0));
    // The scale starts near 1.45 and settles at 1 once POP_TIME has passed.
    label->transform().SetLocalScale(Vector3(1.0f + 0.45f * std::max(0.0f, 1 - f.age / POP_TIME)));
    // Opacity holds until 65% of the life is over, then falls evenly to zero.
    label->color.a = color.a * std::min(1.0f, (1 - p) / 0.35f);
  }
}

void DamageNumberView::Show(float lost) {
  if (labels.empty()) return;
  // The free label, or else the one that has flown longest.
  size_t pick = 0;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (flying_[i].age < 0) {
      pick = i;
      break;
    }
    if (flying_[i].age > flying_[pick].age) pick = i;
  }
  Text* label = labels[pick].get();
  const CommonView* u = unit.get();
  if (!label || !u) return;
  const GameObject* at = u->attackPoint.get();
  const Vector3 hit = at ? at->transform().position() : u->transform().position();
  static constexpr float SPREAD[] = {0.0f, 0.45f, -0.45f};
  flying_[pick] = {hit + Vector3(SPREAD[shown_++ % 3], 0.4f, 0), 0};
  label->text = NumberText(lost);
  label->color = color;
  label->transform().SetPosition(flying_[pick].from);
  label->gameObject()->SetActive(true);
}

bool DamageNumberView::AnyShown() const {
  const GameObject* c = canvas.get();
  if (!c) return false;
  // Looks at the canvas's children rather than flying_, because coin pop-ups share the canvas and
  // need it turned too.
  for (const Transform* child : c->transform().children())
    if (child->gameObject()->activeSelf()) return true;
  return false;
}

void DamageNumberView::FaceCamera() {
  GameObject* c = canvas.get();
  const Camera* cam = Camera::main();
  if (!c || !cam) return;
  const Quaternion q = cam->transform().rotation();
  if (c->transform().rotation() != q) c->transform().SetRotation(q);
}
