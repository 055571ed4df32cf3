#include "platform/render/animator.h"

#include <algorithm>

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}
void Animator::ResetTrigger(const std::string& name) { std::erase(triggers_, name); }
