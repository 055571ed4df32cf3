/*
 * Fades and zooms one panel with a single tween. A value from 0 to 1 drives both alpha and scale
 * through Apply, PlayIn raising it and PlayOut lowering it. When PlayOut ends it deactivates the
 * object, and OnDisable then settles everything back to rest. SetShown chooses between the
 * transition and a plain switch, and hiding_ marks the time in which the object is still active
 * but counts as gone.
 */
#include "toolkit/feedback/panel_transition.h"

// Taken before any Apply writes the transform, since every later scale is a multiple of it.
void PanelTransition::Awake() { restScale_ = transform().localScale(); }

CanvasGroup* PanelTransition::Group() {
  auto* g = GetComponent<CanvasGroup>();
  return g ? g : gameObject()->AddComponent<CanvasGroup>();
}

void PanelTransition::Apply(float shown, float fromScale) {
  if (CanvasGroup* g = Group()) g->alpha = Mathf::Clamp01(shown);
  // At shown 0.5 and a fromScale of 0.97 the panel stands at 0.985 of its rest scale.
  transform().SetLocalScale(restScale_ * Mathf::LerpUnclamped(fromScale, 1.0f, shown));
}

void PanelTransition::Settle() {
  tween_.Kill();
  hiding_ = false;
  if (CanvasGroup* g = Group()) {
    g->alpha = 1;
    g->interactable = true;
    g->SetBlocksRaycasts(true);
  }
  transform().SetLocalScale(restScale_);
}

void PanelTransition::OnEnable() { PlayIn(); }

void PanelTransition::OnDisable() { Settle(); }

void PanelTransition::PlayIn() {
  // Called back on its way out, it comes back from where it was.
  const float from = hiding_ ? Group()->alpha : 0.0f;
  // The alpha had to be read first: Settle sets it to 1 and clears hiding_. A panel caught at
  // alpha 0.4 then needs only 0.6 of IN_TIME, about 0.13 s.
  Settle();
  Apply(from, inScale);
  tween_ =
      DOTween::ToTarget(Id(), std::function<float()>([from] { return from; }),
                        std::function<void(float)>([this](float v) { Apply(v, inScale); }), 1.0f, IN_TIME * (1 - from))
          .SetEase(Ease::OutQuad)
          .SetUpdate(true);
}

void PanelTransition::PlayOut() {
  // A second call would restart the tween and drag the exit out.
  if (hiding_) return;
  tween_.Kill();
  hiding_ = true;
  if (CanvasGroup* g = Group()) {
    g->interactable = false;
    g->SetBlocksRaycasts(false);
  }
  // A panel sent away while still coming in leaves from its present alpha, in the matching share
  // of OUT_TIME.
  const float from = Group()->alpha;
  tween_ = DOTween::ToTarget(Id(), std::function<float()>([from] { return from; }),
                             std::function<void(float)>([this](float v) { Apply(v, outScale); }), 0.0f, OUT_TIME * from)
               .SetEase(Ease::InQuad)
               .SetUpdate(true)
               .OnComplete([this] { gameObject()->SetActive(false); });
}

bool PanelTransition::IsShown(const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  // Activity alone is not enough, because a panel stays active until its fade ends, and so do its
  // children.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (const PanelTransition* p = t->gameObject()->GetComponent<PanelTransition>(); p && p->hiding_) return false;
  return true;
}

void PanelTransition::SetShown(GameObject* panel, bool shown) {
  if (!panel) return;
  PanelTransition* t = panel->GetComponent<PanelTransition>();
  if (!t || !t->enabled()) {
    panel->SetActive(shown);
    return;
  }
  if (shown) {
    if (!panel->activeSelf())
      panel->SetActive(true);  // plays in
    else if (t->hiding_)
      t->PlayIn();  // called back on its way out
    return;
  }
  // The panel's own flag is cleared even under an inactive parent, or it would show again when
  // that parent returns.
  if (!panel->activeInHierarchy()) {
    panel->SetActive(false);  // nothing to see go
    return;
  }
  t->PlayOut();
}
