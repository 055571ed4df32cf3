#include "ad_mediation/ad_network_base.h"

#include <cassert>

#include "ad_mediation/type_name.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace FennockStudio {

std::string AdNetworkBase::TypeName() const { return QualifiedName(typeid(*this)); }

void AdNetworkBase::RecordImpression() { Debug::Log("Recording ad impression for " + TypeName()); }

void AdNetworkBase::CountFailure(int& counter) const {
  if (recheckAfterLoadFailed && counter < maxRecheckCount) ++counter;
}

void AdNetworkBase::OnSdkCallback() {
  if (Engine::Exists() && !Engine::Get().IsMainThread()) {
    ++offThread_;
    assert(false && "an ad network callback ran off the main thread");
  }
}

void AdNetworkBase::RunOnMainThread(std::function<void()> fn) {
  if (!Engine::Exists()) return;
  if (Engine::Get().IsMainThread())
    fn();
  else
    Engine::Get().PostToMainThread(std::move(fn));
}

std::function<void()> AdNetworkBase::Once(std::function<void()> fn) {
  if (!fn) return {};
  auto paid = std::make_shared<bool>(false);
  return [paid, fn = std::move(fn)] {
    if (*paid) return;
    *paid = true;
    fn();
  };
}

}  // namespace FennockStudio
