#include "platform/ui/event_system.h"

#include <algorithm>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/core/hook_guard.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace {

// The first object at or above o with an enabled component implementing H.
template <class H>
GameObject* HandlerOf(GameObject* o) {
  for (; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
  return nullptr;
}

// Runs the handler on every enabled component of o that implements H; false when none does.
template <class H>
bool Execute(GameObject* o, PointerEventData& e, void (H::*fn)(PointerEventData&), const char* hook) {
  if (!o) return false;
  Ref<GameObject> ref(o);
  std::vector<Ref<Behaviour>> targets;
  for (auto& c : o->components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  for (auto& t : targets)
    if (Behaviour* b = t.get(); b && ref) RunHook(*b, hook, [&] { (dynamic_cast<H*>(b)->*fn)(e); });
  return !targets.empty();
}

bool Contains(const std::vector<GameObject*>& v, GameObject* o) { return std::find(v.begin(), v.end(), o) != v.end(); }

std::vector<GameObject*> Chain(GameObject* o) {
  std::vector<GameObject*> out;
  for (; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) out.push_back(o);
  return out;
}

// A widget's placement, worked out only when it or a widget below it is tested against the point:
// most of a screen's widgets are labels and decorations that take no touches. `up` is the nearest
// rectangle above, or nullptr to walk up for it.
class LazyPlacement {
 public:
  LazyPlacement(const RectTransform& rt, LazyPlacement* up) : rt_(&rt), up_(up) {}
  const RectTransform::Placement& get() {
    if (!done_) {
      done_ = true;
      if (LazyPlacement* up = up_) value_ = rt_->PlaceIn(&up->get());
      else value_ = rt_->placement();
    }
    return value_;
  }

 private:
  const RectTransform* rt_;
  LazyPlacement* up_;
  bool done_ = false;
  RectTransform::Placement value_{};
};

// Depth first from the top of the drawing order down: later children first, then the object itself.
// It runs every frame over every shown widget, so it reads the components' tags, not their types, and
// hands each widget its parent's placement rather than walking back up for it.
GameObject* HitIn(GameObject& o, const Vector2& p, LazyPlacement* parent) {
  if (!o.activeInHierarchy() || o.IsDestroying()) return nullptr;
  const RectTransform* rt = nullptr;
  bool masked = false, target = false;
  for (const auto& c : o.components()) {
    const uint8_t tags = c->facilityTags();
    if (!tags || c->IsDestroying()) continue;
    if (tags & ui_tags::RECT_TRANSFORM) rt = static_cast<const RectTransform*>(c.get());
    if (tags & ui_tags::RECT_MASK) masked = true;
    if ((tags & ui_tags::CANVAS_GROUP) && c->enabled() && !static_cast<const CanvasGroup*>(c.get())->blocksRaycasts())
      return nullptr;
    if ((tags & ui_tags::GRAPHIC) && c->enabled() && static_cast<const Graphic*>(c.get())->raycastTarget()) target = true;
  }
  std::optional<LazyPlacement> own;
  if (rt) own.emplace(*rt, parent);
  if (masked && own && !RectTransform::Contains(own->get(), p)) return nullptr;
  LazyPlacement* below = own ? &*own : parent;
  const auto& kids = o.transform().children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (GameObject* hit = HitIn(*(*it)->gameObject(), p, below)) return hit;
  return target && own && RectTransform::Contains(own->get(), p) ? &o : nullptr;
}

}  // namespace

EventSystem* EventSystem::current() { return Engine::Exists() ? Engine::Get().FindService<EventSystem>() : nullptr; }

bool EventSystem::IsPointOverUI(const Vector2& screen) {
  const EventSystem* es = current();
  return es && (Engine::Get().ScreenCoveredAt(screen) || es->RaycastTop(screen));
}

bool EventSystem::IsPointerOverGameObject() {
  const Vector3 m = Input::mousePosition();
  return IsPointOverUI({m.x, m.y});
}

bool EventSystem::IsPressOverGameObject() {
  const EventSystem* es = current();
  return es && es->pressOverInterface_;
}

bool EventSystem::ShownAfter(const GameObject& widget, double since) {
  const auto* rt = widget.GetComponent<RectTransform>();
  return rt && rt->shownAt() > since;
}

GameObject* EventSystem::RaycastTop(const Vector2& screen) const {
  std::vector<CanvasAt>& canvases = canvasesNow_;
  canvases.clear();
  for (Canvas* c : Canvas::Shown()) {
    if (c->renderMode != RenderMode::ScreenSpaceOverlay || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    const float scale = c->scaleFactor();
    canvases.push_back({c, c->sortingOrder, scale, screen / scale});  // the point as ScreenToCanvas gives it
  }
  // Highest sorting order first; among equals, the one shown last is on top. (A handful of canvases:
  // a stable insertion sort, without the buffer a library sort asks for.)
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t k = i; k > 0 && canvases[k].sortingOrder < canvases[k - 1].sortingOrder; --k) std::swap(canvases[k], canvases[k - 1]);
  // Asked every frame by the games' input, mostly with nothing changed since: the walk over every
  // widget is made again only when the point, the canvases or the interface changed.
  const uint64_t changes = Transform::InterfaceChanges();
  const uint64_t destroys = Engine::Get().destroyRequests();
  const Vector2 screenSize(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  HitCache& c = hitCache_;
  if (c.valid && c.screen == screen && c.screenSize == screenSize && c.interfaceChanges == changes &&
      c.destroys == destroys && c.canvases == canvases)
    return c.hit.get();
  GameObject* found = nullptr;
  for (auto it = canvases.rbegin(); it != canvases.rend() && !found; ++it)
    found = HitIn(*it->canvas->gameObject(), it->point, nullptr);
  c.valid = true;
  c.screen = screen;
  c.screenSize = screenSize;
  c.interfaceChanges = changes;
  c.destroys = destroys;
  c.canvases = canvases;
  c.hit = found;
  return found;
}

GameObject* EventSystem::RaycastCanvas(const Canvas& canvas, const Vector2& screen) {
  return HitIn(*canvas.gameObject(), canvas.ScreenToCanvas(screen), nullptr);
}

void EventSystem::EnterExit(GameObject* hit) {
  GameObject* old = data_.pointerEnter.get();
  if (old == hit) return;
  const std::vector<GameObject*> oldChain = Chain(old), newChain = Chain(hit);
  data_.pointerEnter = hit;
  for (GameObject* o : oldChain)
    if (!Contains(newChain, o)) Execute<IPointerExitHandler>(o, data_, &IPointerExitHandler::OnPointerExit, "OnPointerExit");
  for (GameObject* o : newChain)
    if (!Contains(oldChain, o)) Execute<IPointerEnterHandler>(o, data_, &IPointerEnterHandler::OnPointerEnter, "OnPointerEnter");
}

void EventSystem::Press(GameObject* hit, bool overInterface) {
  const Vector2 pos = data_.position;
  data_ = PointerEventData{};
  data_.position = data_.pressPosition = pos;
  data_.pressTime = Time::realtimeSinceStartup();
  data_.eligibleForClick = true;
  pressOverInterface_ = overInterface;
  EnterExit(hit);
  data_.rawPointerPress = hit;
  GameObject* down = HandlerOf<IPointerDownHandler>(hit);
  GameObject* pressTarget = down ? down : HandlerOf<IPointerClickHandler>(hit);
  if (pressTarget && ShownAfter(*pressTarget, data_.pressTime - newWidgetGuard)) {
    // It still blocks what lies under it; it only takes nothing.
    Debug::Log("A press on " + pressTarget->Path() + " right after it came on screen is ignored");
    pressTarget = down = nullptr;
  }
  if (down) Execute<IPointerDownHandler>(down, data_, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
  data_.pointerPress = pressTarget;
  data_.pointerDrag = HandlerOf<IDragHandler>(hit);
  Execute<IInitializePotentialDragHandler>(data_.pointerDrag.get(), data_,
                                           &IInitializePotentialDragHandler::OnInitializePotentialDrag,
                                           "OnInitializePotentialDrag");
}

void EventSystem::Move(GameObject* hit) {
  if (GameObject* drag = data_.pointerDrag.get()) {
    if (!data_.dragging && glm::length(data_.position - data_.pressPosition) >= pixelDragThreshold) {
      data_.dragging = true;
      Execute<IBeginDragHandler>(drag, data_, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
      // A drag that belongs to something else (a carousel behind a button) cancels the press.
      if (GameObject* press = data_.pointerPress.get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, data_, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
        data_.pointerPress.reset();
        data_.eligibleForClick = false;
      }
    }
    if (data_.dragging && data_.pointerDrag && (data_.delta.x != 0 || data_.delta.y != 0))
      Execute<IDragHandler>(data_.pointerDrag.get(), data_, &IDragHandler::OnDrag, "OnDrag");
  }
  EnterExit(hit);
}

void EventSystem::Release(GameObject* hit) {
  GameObject* press = data_.pointerPress.get();
  if (press) Execute<IPointerUpHandler>(press, data_, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
  // A click is a press and a release on the same widget, shown all along.
  if (press && data_.eligibleForClick && press == HandlerOf<IPointerClickHandler>(hit) &&
      !ShownAfter(*press, data_.pressTime))
    Execute<IPointerClickHandler>(press, data_, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
  if (GameObject* drag = data_.pointerDrag.get(); drag && data_.dragging)
    Execute<IEndDragHandler>(drag, data_, &IEndDragHandler::OnEndDrag, "OnEndDrag");
  data_.pointerPress.reset();
  data_.pointerDrag.reset();
  data_.rawPointerPress.reset();
  data_.dragging = false;
  data_.eligibleForClick = false;
  EnterExit(hit);
}

void EventSystem::ProcessPointer() {
  const Vector3 m = Input::mousePosition();
  const Vector2 pos(m.x, m.y);
  data_.delta = pos - last_;
  data_.position = pos;
  last_ = pos;
  const bool moved = data_.delta.x != 0 || data_.delta.y != 0;
  // The last press is over once the frame of its release has gone by.
  if (!Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) pressOverInterface_ = false;
  if (!moved && !Input::GetMouseButtonDown(0) && !Input::GetMouseButtonUp(0)) return;  // nothing to route
  const bool covered = Engine::Get().ScreenCoveredAt(pos);
  GameObject* hit = covered ? nullptr : RaycastTop(pos);
  if (Input::GetMouseButtonDown(0)) Press(hit, covered || hit);
  if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) Move(hit);
  else if (moved) EnterExit(hit);
  if (Input::GetMouseButtonUp(0)) Release(hit);
}

void EventSystem::Click(GameObject& target) {
  PointerEventData e;
  const auto* rt = target.GetComponent<RectTransform>();
  const Canvas* c = rt ? rt->canvas() : nullptr;
  if (rt && c) e.position = e.pressPosition = c->CanvasToScreen(rt->CanvasBounds().center());
  e.rawPointerPress = e.pointerPress = e.pointerEnter = &target;
  e.eligibleForClick = true;
  Execute<IPointerDownHandler>(&target, e, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
  Execute<IPointerUpHandler>(&target, e, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
  Execute<IPointerClickHandler>(&target, e, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
}
