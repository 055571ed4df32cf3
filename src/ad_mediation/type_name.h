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
  const std::string full = status == 0 && d ? d.get() : type.name();
  std::string name;
  name.reserve(full.size());
  for (size_t i = 0; i < full.size(); ++i) {
    if (full.compare(i, 2, "::") == 0) {
      name += '.';
      ++i;
    } else {
      name += full[i];
    }
  }
  return name;
}

template <class T>
std::string QualifiedName() {
  return QualifiedName(typeid(T));
}

}  // namespace FennockStudio
