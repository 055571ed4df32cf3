// A pool of inactive copies of a few templates, handed out and taken back by activation: the sound
// manager plays its one-shot sounds from one, so that a burst of sounds makes no new objects.
#pragma once

#include <vector>

#include "platform/core/engine.h"

class ObjectPool : public Behaviour {
 public:
  std::vector<Template> prefabs;
  int noOfPreloadObjects = 20;
  std::vector<Ref<GameObject>> list;
  bool autoPreload = true;
  int count = 0;  // always list.size()

  const Template* firstPrefab() const { return prefabs.empty() ? nullptr : &prefabs.front(); }
  // Starts the list afresh with noOfPreloadObjects copies of each template.
  void PreloadObjects();
  // An inactive copy of the template from the list, or a new one; the caller places and activates it.
  // nullptr when there is no such template to copy.
  GameObject* Pool(const Template& prefab);
  GameObject* Pool(int prefabIndex);
  GameObject* PoolRandomly();
  GameObject* PoolFirstPrefab();
  void Remove(GameObject* obj);
  void DestroyObject(GameObject* obj);
  void DestroyObjects();

  void Awake() override;
  bool WantsUpdates() const override { return false; }

 private:
  GameObject* CreateCopy(const Template& prefab);
  void Recount();
  Ref<GameObject> nursery_;
};
