/*
 * Keeps templates and textures in one map by path, so a path holds one kind at a time. The static
 * functions look up the current engine's registry on each call, and loads return copies that do
 * not depend on the entry staying registered.
 */
#include "platform/core/resources.h"

const std::variant<Template, Texture2D>* ResourceRegistry::Find(const std::string& path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? nullptr : &it->second;
}

namespace {
ResourceRegistry& Registry() { return Engine::Get().Service<ResourceRegistry>(); }
}  // namespace

void Resources::Register(const std::string& path, Template t) { Registry().Add(path, std::move(t)); }
void Resources::Register(const std::string& path, Texture2D texture) { Registry().Add(path, std::move(texture)); }
void Resources::Unregister(const std::string& path) { Registry().Remove(path); }

Template Resources::LoadTemplate(const std::string& path) {
  const auto* e = Registry().Find(path);
  // get_if yields null for the other kind, so a texture under this path ends in the empty template
  // below.
  if (const Template* t = e ? std::get_if<Template>(e) : nullptr) return *t;
  return {};
}

std::optional<Texture2D> Resources::LoadTexture(const std::string& path) {
  const auto* e = Registry().Find(path);
  if (const Texture2D* t = e ? std::get_if<Texture2D>(e) : nullptr) return *t;
  return std::nullopt;
}
