// A scene object: name, tag, layer, active flag, transform and components. The scene owns it;
// it owns its components. Structural changes made while the engine walks its lists are deferred.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class Scene;

class GameObject : public Object {
 public:
  // Makes an object in the active scene, optionally under a parent. Inside a template or scene build,
  // its components wake when the build completes; otherwise at once.
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& t) { tag_ = t; }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) {
    if (l != layer_) ++s_layerChanges;
    layer_ = l;
  }
  // Counts the changes of any object's layer: a reader that kept layers sees from an unchanged count
  // that they all still hold.
  static uint64_t LayerChanges() { return s_layerChanges; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return out;
  }
  // Depth first: this object, then its children in order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object, then its parents up to the root.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }
  // Counts the components added to and removed from the list: what was read off it still holds while
  // the count is unchanged.
  uint32_t componentChanges() const { return componentChanges_; }

  // Sends a named message to every component of this object; false when none handles it.
  bool SendMessage(const std::string& message);
  bool SendMessage(const std::string& message, const std::string& argument);
  bool SendMessage(const std::string& message, const std::function<void(bool)>& isFinished);

  // Finding. Only objects active in the hierarchy are found, as in a running game.
  static GameObject* Find(const std::string& nameOrPath);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
  static GameObject* FindWithTag(const std::string& tag);

  // The object path from its root, names joined by '/'.
  std::string Path() const;

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Behaviour;
  GameObject(const std::string& name, Scene* scene);
  void Attach(std::unique_ptr<Behaviour> c);
  void RefreshActive(bool parentActive);
  // Calls deliver on every component that is not being destroyed; true when one handled it.
  bool Broadcast(const std::function<bool(Behaviour&)>& deliver);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    for (Transform* child : transform_.children()) child->gameObject()->CollectInChildren(out, includeInactive);
  }

  // What the frame reads of every object comes first: its layer and activity, then its transform.
  inline static uint64_t s_layerChanges = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool building_ = false;  // made inside a build; wakes when the build completes
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  Scene* scene_;
  std::vector<std::unique_ptr<Behaviour>> components_;
  uint32_t componentChanges_ = 0;
};

template <class T>
T* Behaviour::GetComponent() const {
  return owner()->GetComponent<T>();
}
template <class T>
T* Behaviour::GetComponentInChildren(bool includeInactive) const {
  return owner()->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Behaviour::GetComponentInParent() const {
  return owner()->GetComponentInParent<T>();
}
