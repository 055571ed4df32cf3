// The qualified name of a type as the package writes it in log lines ("FennockStudio.FennockAds").
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace FennockStudio {

inline std::string QualifiedName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? d.get() : type.name();
  for (size_t at; (at = name.find("::")) != std::string::npos;) name.replace(at, 2, ".");
  return name;
}

template <class T>
std::string QualifiedName() {
  return QualifiedName(typeid(T));
}

}  // namespace FennockStudio
