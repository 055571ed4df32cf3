// Named resources that game code loads by path at run time: templates (prefabs) and textures.
// The scene and editor data register them; a load of a missing path, or of a path that holds the
// other kind of resource, answers nothing. One registry per engine, so tests start empty.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/interface_layer.h"

// A texture is a picture by name and pixel size, the same data a sprite carries.
using Texture2D = Sprite;

class ResourceRegistry : public EngineService {
 public:
  void Add(const std::string& path, Template t) { entries_[path] = std::move(t); }
  void Add(const std::string& path, Texture2D texture) { entries_[path] = std::move(texture); }
  void Remove(const std::string& path) { entries_.erase(path); }
  void Clear() { entries_.clear(); }
  const std::variant<Template, Texture2D>* Find(const std::string& path) const;
  size_t size() const { return entries_.size(); }

 private:
  std::map<std::string, std::variant<Template, Texture2D>> entries_;
};

class Resources {
 public:
  // A later registration under the same path replaces the earlier one.
  static void Register(const std::string& path, Template t);
  static void Register(const std::string& path, Texture2D texture);
  static void Unregister(const std::string& path);
  // An invalid template when nothing, or a texture, is registered under path.
  static Template LoadTemplate(const std::string& path);
  // Nothing when nothing, or a template, is registered under path.
  static std::optional<Texture2D> LoadTexture(const std::string& path);
};
