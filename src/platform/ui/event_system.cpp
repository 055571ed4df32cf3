/*
 * Finds the widget under the pointer and turns each frame's pointer state into press, drag,
 * release and hover calls on its handlers. ProcessPointer looks up the hit at most once a frame
 * and hands it to Press, Move and Release in that order; they share data_, which carries the press
 * from frame to frame. RaycastTop tests a flat list of areas that HitCollector builds by walking
 * the widget trees. That list is kept until HitListHolds sees a difference, so any new state that
 * affects hits must also move one of the values compared there.
 */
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
  // A handler may destroy the object or some of its components, so both are held through
  // references and looked up again before each call.
  Ref<GameObject> ref(o);
  // The targets are gathered before the first call, so a handler that adds or removes components
  // does not disturb the loop over them.
  std::vector<Ref<Behaviour>> targets;
  for (auto& c : o->components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  for (auto& t : targets)
    if (Behaviour* b = t.get(); b && ref) RunHook(*b, hook, [&] { (dynamic_cast<H*>(b)->*fn)(e); });
  // Counts the components found, not the calls made: it is true even if an early handler destroyed
  // the later targets.
  return !targets.empty();
}

// The widget a press on `hit` goes to: the one handling the press itself, else the one clicked.
GameObject* PressHandlerOf(GameObject* hit) {
  // The whole chain is searched for a down handler first, so one on a distant parent wins over a
  // click handler on the hit object itself.
  GameObject* down = HandlerOf<IPointerDownHandler>(hit);
  return down ? down : HandlerOf<IPointerClickHandler>(hit);
}

bool Contains(const std::vector<GameObject*>& v, GameObject* o) { return std::find(v.begin(), v.end(), o) != v.end(); }

// The object itself comes first and its root last; nullptr gives an empty chain.
std::vector<GameObject*> Chain(GameObject* o) {
  std::vector<GameObject*> out;
  for (; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) out.push_back(o);
  return out;
}

// A widget's placement, worked out only when it or a widget below it takes touches or masks them:
// most of a screen's widgets are labels and decorations. `up` is the nearest
// rectangle above, or nullptr to walk up for it.
class LazyPlacement {
 public:
  LazyPlacement(const RectTransform& rt, LazyPlacement* up) : rt_(&rt), up_(up) {}
  const RectTransform::Placement& get() {
    if (!done_) {
      done_ = true;
      // Asking the parent's placement works out its ancestors in turn, each at most once per walk,
      // however many children ask.
      if (LazyPlacement* up = up_)
        value_ = rt_->PlaceIn(&up->get());
      else
        value_ = rt_->placement();
    }
    return value_;
  }

 private:
  const RectTransform* rt_;
  LazyPlacement* up_;
  bool done_ = false;
  RectTransform::Placement value_{};
};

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
  // A widget without a rectangle has no time of showing and never counts as new.
  return rt && rt->shownAt() > since;
}

GameObject* EventSystem::RaycastTop(const Vector2& screen) const {
  // The member vector is reused so that a moving pointer does not allocate on each call.
  std::vector<CanvasAt>& canvases = canvasesNow_;
  canvases.clear();
  for (Canvas* c : Canvas::Shown()) {
    // A nested canvas is skipped because the walk from its root already reaches its widgets.
    if (c->renderMode != RenderMode::ScreenSpaceOverlay || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    const float scale = c->scaleFactor();
    canvases.push_back({c, c->sortingOrder, scale, screen / scale});  // the point as ScreenToCanvas gives it
  }
  // Highest sorting order first; among equals, the one shown last is on top. (A handful of canvases:
  // a stable insertion sort, without the buffer a library sort asks for.)
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t k = i; k > 0 && canvases[k].sortingOrder < canvases[k - 1].sortingOrder; --k)
      std::swap(canvases[k], canvases[k - 1]);
  // Canvases A, B and C shown in that order with sorting orders 0, 5 and 0 sort to A, C, B, and so
  // are tested as B, C, A.
  std::reverse(canvases.begin(), canvases.end());  // the topmost first, as they are tested
  if (!HitListHolds(canvases)) BuildHitList(canvases);
  return FirstHit(hitList_.targets, hitList_.masks, canvases, maskHolds_);
}

GameObject* EventSystem::FirstHit(const std::vector<HitTarget>& targets, const std::vector<HitArea>& masks,
                                  const std::vector<CanvasAt>& canvases, std::vector<int8_t>& maskHolds) {
  // Zero marks a mask as not yet tested: many targets can share one mask, and its answer for this
  // point is worked out only once.
  maskHolds.assign(masks.size(), 0);
  // An area whose map has no inverse, such as a widget scaled to zero, cannot be hit.
  auto inside = [&](const HitArea& a) {
    return a.invertible && a.rect.Contains(a.fromCanvas.Apply(canvases[a.canvas].point));
  };
  for (const HitTarget& t : targets) {
    if (!inside(t.area)) continue;
    bool masked = false;
    // Climbs from the innermost mask to the outermost and stops at the first one that leaves the
    // point outside; a target counts only if all its masks hold the point.
    for (int m = t.area.mask; m >= 0 && !masked; m = masks[m].mask) {
      int8_t& holds = maskHolds[m];
      if (holds == 0) holds = inside(masks[m]) ? 1 : -1;
      masked = holds < 0;
    }
    if (!masked) return t.object.get();
  }
  return nullptr;
}

// The points are not compared: areas are kept in canvas terms and do not depend on where the
// pointer is.
bool EventSystem::HitListHolds(const std::vector<CanvasAt>& canvases) const {
  const HitList& l = hitList_;
  const Vector2 screenSize(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (!l.valid || l.screenSize != screenSize || l.interfaceChanges != Transform::InterfaceChanges() ||
      l.destroys != Engine::Get().destroyRequests() || l.canvases.size() != canvases.size())
    return false;
  // The order must match too, because each area refers to its canvas by index in this list.
  for (size_t i = 0; i < canvases.size(); ++i)
    if (l.canvases[i].canvas != canvases[i].canvas || l.canvases[i].sortingOrder != canvases[i].sortingOrder ||
        l.canvases[i].scale != canvases[i].scale)
      return false;
  return true;
}

// Depth first from the top of the drawing order down: later children first, then the object itself,
// as the widgets are drawn the other way round. It reads the components' tags, not their types, and
// hands each widget its parent's placement rather than walking back up for it.
class EventSystem::HitCollector {
 public:
  HitCollector(std::vector<HitTarget>& targets, std::vector<HitArea>& masks) : targets_(targets), masks_(masks) {}

  void Walk(GameObject& o, LazyPlacement* parent, int canvas, int mask) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!o.activeInHierarchy() || o.IsDestroying()) return;
    const RectTransform* rt = nullptr;
    bool masked = false, target = false;
    for (const auto& c : o.components()) {
      const uint8_t tags = c->facilityTags();
      if (!tags || c->IsDestroying()) continue;
      if (tags & ui_tags::RECT_TRANSFORM) rt = static_cast<const RectTransform*>(c.get());
      if (tags & ui_tags::RECT_MASK) masked = true;
      if ((tags & ui_tags::CANVAS_GROUP) && c->enabled() && !static_cast<const CanvasGroup*>(c.get())->blocksRaycasts())
        return;
      if ((tags & ui_tags::GRAPHIC) && c->enabled() && static_cast<const Graphic*>(c.get())->raycastTarget())
        target = true;
    }
    std::optional<LazyPlacement> own;
    if (rt) own.emplace(*rt, parent);
    // The mask is added before the children are walked, so it clips them and this object's own
    // graphic. Its link to the mask above is the index passed in, which is therefore always the
    // smaller one.
    if (masked && own) {
      masks_.push_back(Area(own->get(), canvas, mask));
      mask = static_cast<int>(masks_.size()) - 1;
    }
    // Children point at a placement living in this call's frame, which is valid because they are
    // walked before it returns. An object without a rectangle passes on the one above it.
    LazyPlacement* below = own ? &*own : parent;
    const auto& kids = o.transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) Walk(*(*it)->gameObject(), below, canvas, mask);
    // Added after the children, since they are drawn over it and must be hit first.
    if (target && own) targets_.push_back({Area(own->get(), canvas, mask), &o});
  }

 private:
  static HitArea Area(const RectTransform::Placement& at, int canvas, int mask) {
    HitArea a;
    a.rect = at.rect;
    a.invertible = at.toCanvas.Inverse(a.fromCanvas);
    a.canvas = canvas;
    a.mask = mask;
    return a;
  }
  std::vector<HitTarget>& targets_;
  std::vector<HitArea>& masks_;
};

void EventSystem::BuildHitList(const std::vector<CanvasAt>& canvases) const {
  HitList& l = hitList_;
  // The state the list is built from is recorded with it, for HitListHolds to compare on the next
  // lookup.
  l.valid = true;
  l.screenSize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  l.interfaceChanges = Transform::InterfaceChanges();
  l.destroys = Engine::Get().destroyRequests();
  l.canvases = canvases;
  l.targets.clear();
  l.masks.clear();
  HitCollector collect(l.targets, l.masks);
  for (size_t i = 0; i < canvases.size(); ++i)
    collect.Walk(*canvases[i].canvas->gameObject(), nullptr, static_cast<int>(i), -1);
}

GameObject* EventSystem::RaycastCanvas(const Canvas& canvas, const Vector2& screen) {
  // Local lists keep this one-canvas query from replacing the cached list; the canvas is index 0
  // of a list of one.
  std::vector<HitTarget> targets;
  std::vector<HitArea> masks;
  HitCollector(targets, masks).Walk(*canvas.gameObject(), nullptr, 0, -1);
  std::vector<int8_t> holds;
  return FirstHit(targets, masks, {{&canvas, canvas.sortingOrder, canvas.scaleFactor(), canvas.ScreenToCanvas(screen)}},
                  holds);
}

GameObject* EventSystem::PressTargetAt(const Vector2& screen) const {
  if (Engine::Get().ScreenCoveredAt(screen)) return nullptr;
  GameObject* target = PressHandlerOf(RaycastTop(screen));
  // Applies the same guard as Press, so the answer matches what a press at this moment would do.
  if (!target || ShownAfter(*target, Time::realtimeSinceStartup() - newWidgetGuard)) return nullptr;
  return target;
}

void EventSystem::EnterExit(GameObject* hit) {
  GameObject* old = data_.pointerEnter.get();
  if (old == hit) return;
  // Objects in both chains get neither call. Moving from a label in button B to a label in button
  // C, both under panel P, exits the first label and B, enters the second label and C, and leaves
  // P alone.
  const std::vector<GameObject*> oldChain = Chain(old), newChain = Chain(hit);
  // Set before the calls, so handlers already see the new object under the pointer.
  data_.pointerEnter = hit;
  for (GameObject* o : oldChain)
    if (!Contains(newChain, o))
      Execute<IPointerExitHandler>(o, data_, &IPointerExitHandler::OnPointerExit, "OnPointerExit");
  for (GameObject* o : newChain)
    if (!Contains(oldChain, o))
      Execute<IPointerEnterHandler>(o, data_, &IPointerEnterHandler::OnPointerEnter, "OnPointerEnter");
}

void EventSystem::Press(GameObject* hit, bool overInterface) {
  const Vector2 pos = data_.position;
  // Clears what is left of the last press. The delta becomes zero and the press position equals
  // the position, so the Move that follows in this frame finds no distance travelled.
  data_ = PointerEventData{};
  data_.position = data_.pressPosition = pos;
  data_.pressTime = Time::realtimeSinceStartup();
  data_.eligibleForClick = true;
  pressOverInterface_ = overInterface;
  EnterExit(hit);
  data_.rawPointerPress = hit;
  GameObject* down = HandlerOf<IPointerDownHandler>(hit);
  GameObject* pressTarget = PressHandlerOf(hit);
  // With a guard of 0.4, a press at 10.0 s ignores a widget shown at 9.7 s and takes one shown at
  // 9.5 s.
  if (pressTarget && ShownAfter(*pressTarget, data_.pressTime - newWidgetGuard)) {
    // It still blocks what lies under it; it only takes nothing.
    Debug::Log("A press on " + pressTarget->Path() + " right after it came on screen is ignored");
    pressTarget = down = nullptr;
  }
  if (down) Execute<IPointerDownHandler>(down, data_, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
  // Set after OnPointerDown has run, so that handler finds pointerPress still empty.
  data_.pointerPress = pressTarget;
  // Searched apart from the press target and not cleared by the guard: a drag can start on a
  // widget too new to be pressed.
  data_.pointerDrag = HandlerOf<IDragHandler>(hit);
  Execute<IInitializePotentialDragHandler>(data_.pointerDrag.get(), data_,
                                           &IInitializePotentialDragHandler::OnInitializePotentialDrag,
                                           "OnInitializePotentialDrag");
}

void EventSystem::Move(GameObject* hit) {
  if (GameObject* drag = data_.pointerDrag.get()) {
    // The distance is measured in a straight line from the press: 6 across and 8 up make 10, which
    // reaches the default threshold.
    if (!data_.dragging && glm::length(data_.position - data_.pressPosition) >= pixelDragThreshold) {
      data_.dragging = true;
      Execute<IBeginDragHandler>(drag, data_, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
      // A drag that belongs to something else (a carousel behind a button) cancels the press.
      if (GameObject* press = data_.pointerPress.get(); press && press != drag) {
        // The pressed widget gets its up now, and clearing pointerPress keeps Release from sending
        // a second one. When the same widget takes press and drag this is skipped, and the release
        // can still click.
        Execute<IPointerUpHandler>(press, data_, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
        data_.pointerPress.reset();
        data_.eligibleForClick = false;
      }
    }
    // pointerDrag is read again because OnBeginDrag may have destroyed it.
    if (data_.dragging && data_.pointerDrag && (data_.delta.x != 0 || data_.delta.y != 0))
      Execute<IDragHandler>(data_.pointerDrag.get(), data_, &IDragHandler::OnDrag, "OnDrag");
  }
  EnterExit(hit);
}

void EventSystem::Release(GameObject* hit) {
  // The order is up, click, end of drag. The click also needs the widget not to have been shown
  // since the press began, so one hidden and shown again under a held pointer gets the up but no
  // click.
  GameObject* press = data_.pointerPress.get();
  if (press) Execute<IPointerUpHandler>(press, data_, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
  // A click is a press and a release on the same widget, shown all along.
  if (press && data_.eligibleForClick && press == HandlerOf<IPointerClickHandler>(hit) &&
      !ShownAfter(*press, data_.pressTime))
    Execute<IPointerClickHandler>(press, data_, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
  if (GameObject* drag = data_.pointerDrag.get(); drag && data_.dragging)
    Execute<IEndDragHandler>(drag, data_, &IEndDragHandler::OnEndDrag, "OnEndDrag");
  // The press is cleared before EnterExit, so its handlers see no press or drag in progress.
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
  // Updated even on frames that return early below, so the delta spans just one call.
  last_ = pos;
  const bool moved = data_.delta.x != 0 || data_.delta.y != 0;
  // The last press is over once the frame of its release has gone by.
  if (!Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) pressOverInterface_ = false;
  // A widget that appears under a resting pointer therefore gets no enter until the pointer moves
  // or its button changes.
  if (!moved && !Input::GetMouseButtonDown(0) && !Input::GetMouseButtonUp(0)) return;  // nothing to route
  const bool covered = Engine::Get().ScreenCoveredAt(pos);
  GameObject* hit = covered ? nullptr : RaycastTop(pos);
  // A covered screen has no hit, yet the press still counts as the interface's.
  if (Input::GetMouseButtonDown(0)) Press(hit, covered || hit);
  // Press, Move and Release are checked in turn, so a button that goes down and up within one
  // frame is still handled in full.
  if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))
    Move(hit);
  else if (moved)
    EnterExit(hit);
  if (Input::GetMouseButtonUp(0)) Release(hit);
}

void EventSystem::Click(GameObject& target) {
  // Uses its own event data, so a real press in progress is left alone, and neither the guard nor
  // the click checks apply.
  PointerEventData e;
  const auto* rt = target.GetComponent<RectTransform>();
  const Canvas* c = rt ? rt->canvas() : nullptr;
  if (rt && c) e.position = e.pressPosition = c->CanvasToScreen(rt->CanvasBounds().center());
  e.rawPointerPress = e.pointerPress = e.pointerEnter = &target;
  e.eligibleForClick = true;
  // The three calls go to the target's own components; parents are not searched for a handler.
  Execute<IPointerDownHandler>(&target, e, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
  Execute<IPointerUpHandler>(&target, e, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
  Execute<IPointerClickHandler>(&target, e, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
}
