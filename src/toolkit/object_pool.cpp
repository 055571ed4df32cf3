/*
 * Keeps copies of templates in one list and finds a free one by its name and its inactive state.
 * Nothing is marked as taken: activating a copy claims it, and deactivating it gives it back. When
 * no copy is free the pool makes another, so it grows to the largest number in use at once.
 */
#include "toolkit/object_pool.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/random.h"

void ObjectPool::Awake() {
  if (autoPreload) PreloadObjects();
}

void ObjectPool::Recount() {
  std::erase_if(list, [](const Ref<GameObject>& o) { return !o; });  // destroyed elsewhere
  count = static_cast<int>(list.size());
}

void ObjectPool::PreloadObjects() {
  list.clear();
  for (const Template& t : prefabs)
    for (int i = 0; i < noOfPreloadObjects; ++i) CreateCopy(t);
  Recount();
}

GameObject* ObjectPool::CreateCopy(const Template& prefab) {
  if (!prefab) return nullptr;
  // A copy is made under an inactive holder, so that it does not start (a sound would play) before
  // it is put away inactive under the pool.
  if (!nursery_) {
    GameObject* n = GameObject::Create("PoolNursery", &transform());
    n->SetActive(false);
    nursery_ = n;
  }
  GameObject* copy = prefab.Instantiate(&nursery_->transform());
  if (!copy) return nullptr;
  // Pool matches copies to templates by name, so the copy must carry the template's exact name.
  // Templates that share a name share copies.
  copy->SetName(prefab.name());
  // This must come before the move out of the nursery, whose inactive state has held the copy back
  // until now.
  copy->SetActive(false);
  copy->transform().SetParent(&transform(), false);
  list.emplace_back(copy);
  return copy;
}

GameObject* ObjectPool::Pool(const Template& prefab) {
  // Dropping destroyed copies first lets the loop below use each entry without a test.
  Recount();
  for (const Ref<GameObject>& o : list)
    if (!o->activeSelf() && o->name() == prefab.name()) return o.get();
  GameObject* made = CreateCopy(prefab);
  // CreateCopy adds to the list but leaves count alone.
  Recount();
  return made;
}

GameObject* ObjectPool::Pool(int prefabIndex) {
  if (prefabIndex < 0 || prefabIndex >= static_cast<int>(prefabs.size())) {
    Debug::LogWarning("The pool has no template " + std::to_string(prefabIndex));
    return nullptr;
  }
  return Pool(prefabs[static_cast<size_t>(prefabIndex)]);
}

GameObject* ObjectPool::PoolRandomly() {
  if (prefabs.empty()) return nullptr;
  return Pool(Random::Range(0, static_cast<int>(prefabs.size())));
}

GameObject* ObjectPool::PoolFirstPrefab() { return prefabs.empty() ? nullptr : Pool(prefabs.front()); }

void ObjectPool::Remove(GameObject* obj) {
  std::erase_if(list, [obj](const Ref<GameObject>& o) { return o == obj; });
  Recount();
}

void ObjectPool::DestroyObject(GameObject* obj) {
  // Off the list first, so that Pool cannot hand out an object about to go.
  Remove(obj);
  Objects::Destroy(obj);
}

void ObjectPool::DestroyObjects() {
  for (const Ref<GameObject>& o : list)
    if (o) Objects::Destroy(o.get());
  list.clear();
  count = 0;
}
