/*
 * Turns scene names and build numbers into load requests, and templates into live objects. A load
 * is looked up in the registry first, so the engine is asked only for an index that has an entry,
 * and the switch itself is left to the engine. Template copies run their build function between
 * the engine's BeginBuild and EndBuild. The Objects functions drop null pointers and pass the rest
 * to the engine.
 */
#include "platform/core/scene.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  // An object being destroyed can still sit in objects_, so it is filtered out here. The scene
  // keeps ownership of what the returned pointers refer to.
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->IsDestroying()) out.push_back(o.get());
  return out;
}

int SceneRegistry::Add(const std::string& name, SceneBuilder builder) {
  entries_.push_back({name, std::move(builder)});
  // The index is the position in the vector: the first scene gets 0, the third 2. A repeated name
  // is not refused.
  return static_cast<int>(entries_.size()) - 1;
}

int SceneRegistry::BuildIndexOf(const std::string& name) const {
  // When a name was added twice the first entry wins; the later one is reachable only by number.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string* SceneRegistry::NameOf(int i) const {
  // The pointer leads into the vector's storage, so it must not be kept across an Add or Clear.
  return i >= 0 && i < Count() ? &entries_[static_cast<size_t>(i)].name : nullptr;
}

const SceneBuilder* SceneRegistry::BuilderOf(int i) const {
  return i >= 0 && i < Count() ? &entries_[static_cast<size_t>(i)].builder : nullptr;
}

void SceneManager::LoadScene(const std::string& name) {
  Engine& e = Engine::Get();
  const int idx = e.registry().BuildIndexOf(name);
  if (idx < 0) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build");
    return;
  }
  e.RequestSceneLoad(idx, nullptr);
}

void SceneManager::LoadScene(int buildIndex) {
  Engine& e = Engine::Get();
  // The name lookup serves as the range check: with 3 scenes, both -1 and 3 stop here.
  if (!e.registry().NameOf(buildIndex)) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return;
  }
  e.RequestSceneLoad(buildIndex, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  Engine& e = Engine::Get();
  const int idx = e.registry().BuildIndexOf(name);
  if (idx < 0) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build");
    // The caller gets a non-null operation that the engine was never given, so its progress stays
    // 0 and isDone stays false.
    return op;
  }
  e.RequestSceneLoad(idx, op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  Engine& e = Engine::Get();
  if (!e.registry().NameOf(buildIndex)) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return op;
  }
  e.RequestSceneLoad(buildIndex, op);
  return op;
}

Scene& SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }
int SceneManager::sceneCountInBuildSettings() { return Engine::Get().registry().Count(); }

Template::Template(std::string name, Build build)
    : impl_(std::make_shared<const Impl>(Impl{std::move(name), std::move(build)})) {}

const std::string& Template::name() const {
  // A static string outlives the call, so a template without impl_ can still return a reference.
  static const std::string empty;
  return impl_ ? impl_->name : empty;
}

GameObject* Template::Instantiate(Transform* parent) const { return Copy(parent, nullptr, nullptr); }

GameObject* Template::Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent) const {
  return Copy(parent, &position, &rotation);
}

GameObject* Template::Copy(Transform* parent, const Vector3* position, const Quaternion* rotation) const {
  if (!impl_) {
    Debug::LogError("The template to copy is missing");
    return nullptr;
  }
  Engine& e = Engine::Get();
  e.BeginBuild();
  GameObject* root = GameObject::Create(impl_->name + "(Clone)");
  impl_->build(*root);
  // Parenting comes before placement because SetPosition and SetRotation convert world values
  // through the current parent. Under an unturned, unscaled parent at x 10, world x 12 becomes
  // local 2; placed first, local 12 would end up at world 22.
  if (parent) root->transform().SetParent(parent, false);
  if (position) root->transform().SetPosition(*position);
  if (rotation) root->transform().SetRotation(*rotation);
  e.EndBuild();
  return root;
}

namespace Objects {
void Destroy(GameObject* obj, float delay) {
  if (obj) Engine::Get().RequestDestroy(obj, delay);
}
void Destroy(Behaviour* component) {
  if (component) Engine::Get().RequestDestroy(component);
}
void DestroyImmediate(GameObject* obj) {
  if (obj) Engine::Get().DestroyNow(obj);
}
void DontDestroyOnLoad(GameObject* obj) {
  if (obj) Engine::Get().MarkPersistent(obj);
}
}  // namespace Objects
