/*
 * Builds the objects and components of the screens' widget trees. MakeWidget is the base that
 * images, labels, buttons and panels start from, and it turns a canvas rectangle into an offset
 * from the parent. A parent therefore needs its own rectangle before its children are made, and
 * children are given in canvas pixels at any depth.
 */
#include "content/ui_factory.h"

#include <algorithm>

#include "toolkit/feedback/panel_transition.h"
#include "toolkit/feedback/press_feedback.h"

namespace content {

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(5);  // the interface layer
  go->AddComponent<RectTransform>();
  go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  go->AddComponent<CanvasScaler>();
  return go;
}

GameObject* MakeWidget(const std::string& name, Transform* parent, Rect r, bool blocksPointer) {
  GameObject* go = GameObject::Create(name, parent);
  go->SetLayer(5);
  auto* rect = go->AddComponent<RectTransform>();
  // The rectangle is given in canvas pixels; keep it as an offset from the parent's bottom left.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  // Both anchors sit on one point, so the size delta is the widget's full size and does not follow
  // the parent's.
  rect->SetSizeDelta({r.w, r.h});
  const Vector2 center(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
  const RectTransform* p = rect->parentRect();
  Affine2 toParent;
  // Takes the centre into the parent's space, then measures it from the parent's lower left
  // corner. A child with the same rectangle as its unscaled 700 x 400 parent gets (350, 200). With
  // no parent rectangle, or one whose transform cannot be inverted, the canvas centre is used as
  // it is.
  if (p && p->LocalToCanvas().Inverse(toParent))
    rect->SetAnchoredPosition(toParent.Apply(center) - p->rect().min());
  else
    rect->SetAnchoredPosition(center);
  // MakeButton, MakePanel and MakeAnimatedPanel rely on this Image being there and restyle it
  // instead of adding a second one.
  if (blocksPointer) go->AddComponent<Image>()->color = Color::Clear();
  return go;
}

Image* MakeImage(const std::string& name, Transform* parent, Rect r, const std::string& sprite, float fillAmount) {
  GameObject* go = MakeWidget(name, parent, r);
  auto* img = go->AddComponent<Image>();
  // Decoration must not take the pointer from a button or panel it covers.
  img->SetRaycastTarget(false);
  img->sprite = Sprite{sprite, {r.w, r.h}};
  img->fillAmount = fillAmount;
  if (fillAmount < 1.0f) img->type = ImageType::Filled;  // a bar that fills up
  return img;
}

Text* MakeLabel(const std::string& name, Transform* parent, Rect r, const std::string& text) {
  GameObject* go = MakeWidget(name, parent, r);
  auto* t = go->AddComponent<Text>();
  t->text = text;
  return t;
}

Button* MakeButton(const std::string& name, Transform* parent, Rect r, const std::string& label,
                   std::function<void()> onClick) {
  GameObject* go = MakeWidget(name, parent, r, true);
  auto* picture = go->GetComponent<Image>();
  picture->sprite = Sprite{"button", {r.w, r.h}};
  picture->color = Palette::BUTTON;
  auto* b = go->AddComponent<Button>();
  go->AddComponent<PressFeedback>();
  // An empty function is allowed: AddToaster passes {} for the dialog's buttons, and no listener
  // is added.
  if (onClick) b->onClick.AddListener(std::move(onClick));
  // The label reuses r because rectangles are in canvas pixels, not relative to the button. Its
  // size is 36% of the height up to 52: a height of 140 gives 50.4, while 220 would give 79.2 and
  // is held at 52.
  MakeLabel("Text", &go->transform(), r, label)->fontSize = std::min(52.0f, r.h * 0.36f);
  return b;
}

Image* MakePanel(const std::string& name, Transform* parent, Rect r, const std::string& sprite, Color color) {
  GameObject* go = MakeWidget(name, parent, r, true);
  auto* img = go->GetComponent<Image>();
  img->sprite = Sprite{sprite, {r.w, r.h}};
  img->color = color;
  return img;
}

void MakePageRoot(GameObject& root) {
  root.SetLayer(5);
  auto* rect = root.AddComponent<RectTransform>();
  rect->Stretch();
  // Built loose, the page is laid out as if it filled the reference screen.
  rect->SetSizeDelta({1080, 1920});
  // Pages fade in where they are.
  auto* fade = root.AddComponent<PanelTransition>();
  fade->inScale = fade->outScale = 1.0f;
}

GameObject* WithTransition(GameObject* panel) {
  panel->AddComponent<PanelTransition>();
  return panel;
}

void AnchorAtCentre(GameObject& widget) {
  auto* rect = widget.GetComponent<RectTransform>();
  const RectTransform* parent = rect ? rect->parentRect() : nullptr;
  if (!parent) return;
  const Vector2 size = parent->rect().size();
  // How far the anchor moves, to be taken off the position again. In a 1080 x 1920 parent, going
  // from anchor (0, 0) shifts by (540, 960), so position (350, 1200) becomes (-190, 240) on the
  // same spot. Only anchorMin is read, which suits widgets whose two anchors coincide.
  const Vector2 shift = (Vector2(0.5f) - rect->anchorMin()) * size;
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetAnchoredPosition(rect->anchoredPosition() - shift);
}

Button* Face(Button* button, const Color& face) {
  if (auto* picture = button->GetComponent<Image>()) picture->color = face;
  return button;
}

GameObject* MakeAnimatedPanel(const std::string& name, Transform* parent, Rect r, bool startHidden) {
  GameObject* go = MakeWidget(name, parent, r, true);
  go->AddComponent<CanvasGroup>();
  go->AddComponent<ShowHideAnimation>();
  if (startHidden) go->SetActive(false);
  return go;
}

std::function<void()> SetShown(GameObject* target, bool shown) {
  // The weak handle is resolved at the click, so the function may outlive the target; null is
  // passed on then.
  return [ref = Ref<GameObject>(target), shown] { PanelTransition::SetShown(ref.get(), shown); };
}

}  // namespace content
