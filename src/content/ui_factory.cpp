#include "content/ui_factory.h"

namespace content {

GameObject* MakeCanvas(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(5);  // the interface layer
  return go;
}

GameObject* MakeWidget(const std::string& name, Transform* parent, Rect r, bool blocksPointer) {
  GameObject* go = GameObject::Create(name, parent);
  go->SetLayer(5);
  auto* rect = go->AddComponent<UIRect>();
  rect->x = r.x;
  rect->y = r.y;
  rect->width = r.w;
  rect->height = r.h;
  rect->raycastTarget = blocksPointer;
  return go;
}

Image* MakeImage(const std::string& name, Transform* parent, Rect r, const std::string& sprite, float fillAmount) {
  GameObject* go = MakeWidget(name, parent, r);
  auto* img = go->AddComponent<Image>();
  img->sprite = Sprite{sprite, {r.w, r.h}};
  img->fillAmount = fillAmount;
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
  go->AddComponent<Image>()->sprite = Sprite{"button", {r.w, r.h}};
  auto* b = go->AddComponent<Button>();
  if (onClick) b->onClick.AddListener(std::move(onClick));
  MakeLabel("Text", &go->transform(), r, label);
  return b;
}

GameObject* MakeAnimatedPanel(const std::string& name, Transform* parent, Rect r, bool startHidden) {
  GameObject* go = MakeWidget(name, parent, r, true);
  go->AddComponent<CanvasGroup>();
  go->AddComponent<ShowHideAnimation>();
  if (startHidden) go->SetActive(false);
  return go;
}

}  // namespace content
