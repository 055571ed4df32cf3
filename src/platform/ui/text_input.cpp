/*
 * Runs typed text into the one focused input field and lets a drop-down build and remove its list
 * of options. The static focused_ is shared by the input fields: Focus ends the old edit before it
 * stores the new field, and Update reads input only for the field stored there. A drop-down keeps
 * its open list in list_, which also serves as its expanded state.
 */
#include "platform/ui/text_input.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

void InputField::Focus(InputField* f) {
  if (InputField* old = focused_.get(); old && old != f) old->DeactivateInputField();
  focused_ = f;
}

void InputField::DeactivateInputField() {
  if (focused_ != this) return;
  // Cleared before the listeners run, so a listener that ends the edit again returns at the check
  // above instead of running the list twice.
  focused_.reset();
  const std::string value = text;
  for (auto& fn : onEndEdit) fn(value);
}

void InputField::SetText(const std::string& value) {
  if (value == text) return;
  text = value;
  Refresh();
  // The listeners get a copy because they take a reference: one that calls SetText would otherwise
  // change the value under those still to be called.
  const std::string copy = text;
  for (auto& fn : onValueChanged) fn(copy);
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) t->text = text;
  if (Text* p = placeholder.get()) p->gameObject()->SetActive(text.empty());
}

void InputField::Update() {
  if (!isFocused()) {
    // Picks up direct writes to the public text member, which bypass SetText and so tell no
    // listener.
    Refresh();
    return;
  }
  // A press that lands elsewhere ends the edit.
  if (Input::GetMouseButtonDown(0)) {
    const EventSystem* es = EventSystem::current();
    const Vector3 m = Input::mousePosition();
    const GameObject* hit = es ? es->RaycastTop({m.x, m.y}) : nullptr;
    if (!hit || !hit->transform().IsChildOf(&transform())) {
      DeactivateInputField();
      return;
    }
  }
  // Backspace is applied before the typed characters, so "abc" with Backspace and "d" in one frame
  // becomes "abd". The single SetText reports this as one change.
  std::string next = text;
  if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) next.pop_back();
  next += Input::inputString();
  SetText(next);
  // Comes after SetText so that onEndEdit also receives what was typed in this frame.
  if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void Dropdown::SetValue(int v) {
  // With three options, 5 becomes 2 and -1 becomes 0. An empty list gives 0, which RefreshCaption
  // shows as an empty caption.
  v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  const bool changed = v != value_;
  value_ = v;
  RefreshCaption();
  if (changed)
    for (auto& fn : onValueChanged) fn(value_);
}

void Dropdown::RefreshCaption() {
  if (Text* c = captionText.get()) c->text = options.empty() ? "" : options[static_cast<size_t>(value_)];
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (isExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Hide() {
  if (GameObject* l = list_.get()) Objects::Destroy(l);
  list_.reset();
}

void Dropdown::Show() {
  Hide();
  const auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // The list hangs under the drop-down, one row per option, drawn over what follows it.
  GameObject* list = GameObject::Create("List", &transform());
  auto* lr = list->AddComponent<RectTransform>();
  const Vector2 size = rt->rect().size();
  lr->SetAnchorMin({0, 0});
  lr->SetAnchorMax({1, 0});
  lr->SetPivot({0.5f, 1});
  // For a drop-down 40 high with three options the list is 120 high, and the rows below start at
  // 0, -40 and -80 from its top edge.
  lr->SetSizeDelta({0, size.y * static_cast<float>(options.size())});
  lr->SetAnchoredPosition({0, 0});
  list->AddComponent<Image>()->color = {0.12f, 0.12f, 0.16f, 0.95f};
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* item = GameObject::Create("Item " + std::to_string(i), &list->transform());
    auto* ir = item->AddComponent<RectTransform>();
    ir->SetAnchorMin({0, 1});
    ir->SetAnchorMax({1, 1});
    ir->SetPivot({0.5f, 1});
    ir->SetSizeDelta({0, size.y});
    ir->SetAnchoredPosition({0, -size.y * static_cast<float>(i)});
    item->AddComponent<Image>()->sprite = Sprite{"button", size};
    auto* b = item->AddComponent<Button>();
    // The click action holds a Ref and checks it when it runs, rather than relying on the raw this
    // pointer. The index is captured by value, so each row keeps its own.
    Ref<Dropdown> self(this);
    const int index = static_cast<int>(i);
    b->onClick.AddListener([self, index] {
      if (Dropdown* d = self.get()) {
        d->SetValue(index);
        d->Hide();
      }
    });
    GameObject* label = GameObject::Create("Text", &item->transform());
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->text = options[i];
  }
  list_ = list;
}
