/*
 * Words the warning about a second singleton component, with its readable type name and, for a
 * Behaviour, its object's name.
 */
#include "platform/core/scene_singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

void scene_singleton_detail::LogSecond(const std::type_info& kind, Object* candidate) {
  int status = 0;
  // The demangled name is a malloc buffer, so free releases it; when demangling fails the raw type
  // name is logged instead.
  std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status),
                                                    &std::free);
  const std::string kindName = status == 0 && plain ? plain.get() : kind.name();
  std::string where;
  if (auto* b = dynamic_cast<Behaviour*>(candidate); b && b->gameObject()) where = " on " + b->gameObject()->name();
  Debug::LogWarning("A second " + kindName + where + " woke while one is registered; it stays unregistered");
}
