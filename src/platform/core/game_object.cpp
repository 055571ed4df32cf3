/*
 * Turns changes to an object's components and active flag into hook calls, and finds objects by
 * name, path or tag. Attach and RefreshActive share each component's awoken_ and enabledCalled_
 * flags, so a component that missed its Awake while inactive gets it on the first activation, and
 * only then. Hooks run through RunHook, so one that throws does not keep the next component from
 * its turn. The searches pass over inactive and dying objects.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/hook_guard.h"

GameObject::GameObject(const std::string& name, Scene* scene) : transform_(this), name_(name), scene_(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return Engine::Get().NewObject(name, parent);
}

void GameObject::Attach(std::unique_ptr<Behaviour> c) {
  Behaviour* b = c.get();
  b->gameObject_ = this;
  components_.push_back(std::move(c));
  ++componentChanges_;
  if (b->facilityTags()) transform_.carriesInterface_ = true;
  Transform::NoteInterfaceChange();
  if (building_ || !activeInHierarchy_) return;  // wakes with its object
  // Set before the hook runs: if Awake toggles the object's activity, RefreshActive must not call
  // Awake a second time.
  b->awoken_ = true;
  RunHook(*b, "Awake", [&] { b->Awake(); });
  // Awake may have disabled the component, deactivated the object or asked for destruction, so all
  // three are read after it.
  if (b->enabled_ && activeInHierarchy_ && !b->destroying_) {
    b->enabledCalled_ = true;
    RunHook(*b, "OnEnable", [&] { b->OnEnable(); });
  }
  Engine::Get().Register(b);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform::NoteInterfaceChange();
  const Transform* p = transform_.parent();
  RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged state ends the walk here, subtree included. Activating a child under an inactive
  // parent gives false && true = false, so only activeSelf_ is kept until the parent wakes.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!building_ && !destroying_) {
    Engine& e = Engine::Get();
    // A hook may add components and make the vector reallocate, so the loop goes by index and
    // reads the size each time; b stays valid because the vector holds pointers.
    for (size_t i = 0; i < components_.size(); ++i) {
      Behaviour* b = components_[i].get();
      if (b->destroying_) continue;
      if (now) {
        if (!b->awoken_) {
          b->awoken_ = true;
          RunHook(*b, "Awake", [&] { b->Awake(); });
          e.Register(b);
        }
        if (b->enabled_ && !b->enabledCalled_ && activeInHierarchy_) {
          b->enabledCalled_ = true;
          RunHook(*b, "OnEnable", [&] { b->OnEnable(); });
          if (!b->started_) e.Register(b);
        }
      } else {
        if (b->enabledCalled_) {
          b->enabledCalled_ = false;
          RunHook(*b, "OnDisable", [&] { b->OnDisable(); });
        }
        // Outside the check above, so a disabled component's coroutines stop too when its object
        // goes inactive.
        b->StopAllCoroutines();
      }
    }
  }
  // The children list can change inside the hooks above; walk a copy.
  const std::vector<Transform*> kids = transform_.children();
  // Passes the member, not now, because a hook above may have switched this object again.
  for (Transform* c : kids) c->gameObject()->RefreshActive(activeInHierarchy_);
}

bool GameObject::Broadcast(const std::function<bool(Behaviour&)>& deliver) {
  bool handled = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Behaviour* b = components_[i].get();
    if (b->destroying_) continue;
    // deliver stands left of the || so that later components still get the message after one has
    // handled it.
    RunHook(*b, "SendMessage", [&] { handled = deliver(*b) || handled; });
  }
  return handled;
}

bool GameObject::SendMessage(const std::string& message) {
  return Broadcast([&](Behaviour& b) { return b.OnMessage(message); });
}

bool GameObject::SendMessage(const std::string& message, const std::string& argument) {
  return Broadcast([&](Behaviour& b) { return b.OnMessage(message, argument); });
}

bool GameObject::SendMessage(const std::string& message, const std::function<void(bool)>& isFinished) {
  return Broadcast([&](Behaviour& b) { return b.OnMessage(message, isFinished); });
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
  const size_t slash = nameOrPath.find('/');
  const std::string head = nameOrPath.substr(0, slash);
  for (Scene* s : Engine::Get().LoadedScenes())
    for (auto& obj : s->objects()) {
      if (!obj->activeInHierarchy() || obj->IsDestroying()) continue;
      // A plain name matches at any depth. With a slash the first part must be a root: "A/B/C"
      // looks for root A, then for "B/C" below it, and goes on to the next root named A if that
      // fails.
      if (slash == std::string::npos) {
        if (obj->name() == nameOrPath) return obj.get();
      } else if (!obj->transform().parent() && obj->name() == head) {
        Transform* t = obj->transform().Find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
      }
    }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (Scene* s : Engine::Get().LoadedScenes())
    for (auto& obj : s->objects())
      if (obj->activeInHierarchy() && !obj->IsDestroying() && obj->tag() == tag) out.push_back(obj.get());
  return out;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::string GameObject::Path() const {
  std::string p = name_;
  // Built from the leaf up: "C", then "B/C", then "A/B/C".
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
  return p;
}
