// Scenes, the registry of scenes by name and build number, loading, and templates (prefabs).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/static_event.h"

class GameObject;
class Transform;
class Behaviour;

class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

 private:
  friend class Engine;
  friend class GameObject;
  std::string name_;
  int buildIndex_ = -1;
  bool loaded_ = false;
  size_t released_ = 0;  // released objects it still holds, to compact
  std::vector<std::unique_ptr<GameObject>> objects_;
};

// Builds the objects of one scene, as the scene's editor data describes them.
using SceneBuilder = std::function<void()>;

class SceneRegistry {
 public:
  // Scenes get build numbers in the order they are added.
  int Add(const std::string& name, SceneBuilder builder);
  int BuildIndexOf(const std::string& name) const;  // -1 when unknown
  const std::string* NameOf(int buildIndex) const;
  const SceneBuilder* BuilderOf(int buildIndex) const;
  int Count() const { return static_cast<int>(entries_.size()); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<Entry> entries_;
};

// Progress of a background scene load.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // While false the load stops at 0.9 and the scene is not switched.
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
  int targetBuildIndex_ = -1;
};

class SceneManager {
 public:
  // The change happens at the end of the current frame; an unknown scene is logged and ignored.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
  // Raised once a scene has been built and made active.
  static inline StaticEvent<const Scene&> sceneLoaded;
};

// A template builds a fresh object tree each time it is copied.
class Template {
 public:
  using Build = std::function<void(GameObject& root)>;
  Template() = default;
  Template(std::string name, Build build);

  bool valid() const { return static_cast<bool>(impl_); }
  explicit operator bool() const { return valid(); }
  const std::string& name() const;

  // A copy at its built local placement, under parent (or loose in the world).
  GameObject* Instantiate(Transform* parent = nullptr) const;
  // A copy at a world position and rotation, under parent (or loose in the world).
  GameObject* Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) const;

 private:
  GameObject* Copy(Transform* parent, const Vector3* position, const Quaternion* rotation) const;
  struct Impl {
    std::string name;
    Build build;
  };
  std::shared_ptr<const Impl> impl_;
};

// The engine's object operations that are not tied to one object.
namespace Objects {
// Destroys the object (with its children) or component at the end of the frame, or after a delay in
// scaled seconds.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Behaviour* component);
// Destroys at once; inside the engine's walks the memory is still released at the end of the frame.
void DestroyImmediate(GameObject* obj);
void DontDestroyOnLoad(GameObject* obj);

// The first enabled component of type T on an active object of the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
}  // namespace Objects
