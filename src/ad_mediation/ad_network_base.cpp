/*
 * Gives ad adapters their shared plumbing: failed loads are retried after a growing wait, SDK
 * callbacks are moved to the main thread and a reward is paid once. A failed load goes to
 * RetryLoadLater, which starts a routine owned by the adapter, and LoadSucceeded ends that run of
 * retries. The destructor stops the adapter's routines, because their callbacks hold references
 * into it.
 */
#include "ad_mediation/ad_network_base.h"

#include <algorithm>
#include <cmath>

#include "ad_mediation/type_name.h"
#include "platform/core/check.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace FennockStudio {

std::string AdNetworkBase::TypeName() const { return QualifiedName(typeid(*this)); }

void AdNetworkBase::RecordImpression() { Debug::Log("Recording ad impression for " + TypeName()); }

AdNetworkBase::~AdNetworkBase() {
  if (Engine::Exists()) Engine::Get().routines().StopAll(this);
}

void AdNetworkBase::CountFailure(int& counter) const {
  if (recheckAfterLoadFailed && counter < maxRecheckCount) ++counter;
}

namespace {
Routine AfterRealtime(float seconds, std::function<void()> fn) {
  co_await WaitForSecondsRealtime(seconds);
  fn();
}
}  // namespace

void AdNetworkBase::RetryLoadLater(LoadRetry& retry, std::function<void()> reload) {
  if (!recheckAfterLoadFailed || retry.pending || retry.retries >= maxRecheckCount || !Engine::Exists()) return;
  // With recheckInterval 1, the waits for retries 0, 1 and 2 are 1, 2 and 4 seconds. The exponent
  // stops at 16 and the wait at 64 seconds, and a negative interval counts as 0.
  const float wait =
      std::min(std::ldexp(std::max(recheckInterval, 0.0f), std::min(retry.retries, 16)), MAX_RETRY_INTERVAL);
  ++retry.retries;
  retry.pending = true;
  // The routine belongs to this adapter and stops with it, so the reference stays good.
  Engine::Get().routines().Start(this, AfterRealtime(wait, [&retry, run = retry.run, reload = std::move(reload)] {
                                   if (retry.run != run) return;
                                   retry.pending = false;
                                   reload();
                                 }));
}

void AdNetworkBase::LoadSucceeded(LoadRetry& retry) {
  retry.retries = 0;
  retry.pending = false;
  // The new number turns a retry that is still waiting into a no-op, so it cannot reload over the
  // ad that just filled.
  ++retry.run;
}

void AdNetworkBase::OnSdkCallback() {
  if (Engine::Exists() && !Engine::Get().IsMainThread()) {
    ++offThread_;
    MG_CHECK(false, "an ad network callback ran off the main thread");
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
  // Copies of this callback share one flag, which is set before fn runs, so a second report raised
  // from inside fn is ignored too.
  return [paid, fn = std::move(fn)] {
    if (*paid) return;
    *paid = true;
    fn();
  };
}

}  // namespace FennockStudio
