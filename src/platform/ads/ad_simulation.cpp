/*
 * Stands in for the ad networks: it decides which loads are filled, plays full-screen ads on a
 * timer and records the ads shown. Timed work enters timed_ through After, and FrameStart passes
 * what is due to the engine's main-thread queue in order of time. ShowFullScreen builds on this:
 * it claims the single full-screen slot at once and schedules the opening and the closing.
 * RunOnNetworkThread runs a job on a second thread while its caller waits. mutex_ guards the timed
 * list, and networkMutex_ the hand-over to that thread.
 */
#include "platform/ads/ad_simulation.h"

#include <algorithm>
#include <utility>

#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"
#include "platform/core/log.h"
#include "platform/storage/settings.h"
#include "platform/core/time.h"

// The settings file uses these names as its keys for the formats, so a name changed here no longer
// matches there.
const char* SimFormatName(SimFormat f) {
  switch (f) {
    case SimFormat::Banner: return "banner";
    case SimFormat::Interstitial: return "interstitial";
    case SimFormat::Rewarded: return "rewarded";
    case SimFormat::AppOpen: return "app_open";
    case SimFormat::Mrec: return "mrec";
  }
  return "banner";
}

// Spreads the fills evenly instead of drawing at random, so every run gives the same result. With
// a fill of 0.4 the credit goes 0.4, 0.8, 1.2 (filled, 0.2 kept), 0.6, 1.0 (filled): the third and
// fifth of five loads succeed.
bool SimulatedNetwork::TakeFill(SimFormat f) {
  const double fill = std::clamp(format(f).fill, 0.0, 1.0);
  double& credit = fillCredit_[f];
  credit += fill;
  // The tolerance absorbs rounding: ten additions of 0.1 make slightly less than 1.
  if (credit >= 1.0 - 1e-9) {
    credit -= 1.0;
    return true;
  }
  return false;
}

AdSimulation::AdSimulation() : engine_(&Engine::Get()) {
  for (const char* n : {"admob", "applovin", "unity"}) network(n);
  const std::string path = AppSettings::Get("ADS_SIM_SETTINGS", Assets::Path("ad_networks.json"));
  // A missing file is no error and leaves the defaults in force; a file that cannot be read
  // properly is logged.
  if (Files::Exists(path)) {
    std::string error;
    if (!LoadSettingsFile(path, &error)) Debug::LogError("Ad network simulation settings " + path + ": " + error);
  }
}

void InstallAdNetworkStandIns(Engine& engine) {
  // Added first, so that the installs below can already reach it through Get.
  engine.AddService(std::make_unique<AdSimulation>());
  InstallAdmobStandIn(engine);
  InstallUnityAdsStandIn(engine);
  InstallAppLovinStandIn(engine);
}

AdSimulation::~AdSimulation() {
  // The thread is started by the first job, so there may be none to stop.
  if (!network_.joinable()) return;
  {
    // Set under the lock, or the thread could miss the change between testing its condition and
    // falling asleep.
    std::lock_guard<std::mutex> lock(networkMutex_);
    networkStop_ = true;
  }
  networkWake_.notify_all();
  network_.join();
}

// Hands over one job and blocks until it is done; what the job throws is rethrown to the caller.
// There is a single job slot, so calls must come one at a time, and a job must not call this
// itself, as it would wait for its own end.
void AdSimulation::RunOnNetworkThread(std::function<void()> fn) {
#ifdef MG_NO_THREADS
  engine_->RunAsOtherThread(fn);
#else
  std::unique_lock<std::mutex> lock(networkMutex_);
  if (!network_.joinable()) {
    network_ = std::thread([this] {
      std::unique_lock<std::mutex> l(networkMutex_);
      for (;;) {
        networkWake_.wait(l, [this] { return networkStop_ || networkJob_; });
        // Awake without a job means stop. A job handed over before the stop is still run.
        if (!networkJob_) return;
        auto job = std::move(networkJob_);
        networkJob_ = nullptr;
        // The lock is not held while the job runs. An exception is caught and carried over,
        // because one that leaves a thread's function ends the program.
        l.unlock();
        std::exception_ptr error;
        try {
          job();
        } catch (...) {
          error = std::current_exception();
        }
        l.lock();
        networkError_ = error;
        networkBusy_ = false;
        networkWake_.notify_all();
      }
    });
  }
  networkJob_ = std::move(fn);
  networkBusy_ = true;
  networkWake_.notify_all();
  // Both sides sleep on the same condition variable, so each needs its own predicate to ignore a
  // wake-up meant for the other.
  networkWake_.wait(lock, [this] { return !networkBusy_; });
  // The exchange empties the slot, so that the next call does not throw this error again.
  if (auto error = std::exchange(networkError_, nullptr)) std::rethrow_exception(error);
#endif
}

AdSimulation& AdSimulation::Get() { return Engine::Get().Service<AdSimulation>(); }

// Makes a network at the first mention of its name, so a name found only in the settings file is
// accepted too. The object is held by pointer, and the returned reference does not depend on where
// the slot lies.
SimulatedNetwork& AdSimulation::network(const std::string& name) {
  auto& slot = networks_[name];
  if (!slot) {
    slot = std::make_unique<SimulatedNetwork>(name);
    for (SimFormat f :
         {SimFormat::Banner, SimFormat::Interstitial, SimFormat::Rewarded, SimFormat::AppOpen, SimFormat::Mrec})
      slot->format(f);
  }
  return *slot;
}

namespace {
RewardOrder ParseOrder(const std::string& s) {
  if (s == "reward_then_close") return RewardOrder::RewardThenClose;
  if (s == "close_then_reward") return RewardOrder::CloseThenReward;
  if (s == "reward_twice") return RewardOrder::RewardTwice;
  if (s == "close_without_reward") return RewardOrder::CloseWithoutReward;
  throw JsonError("'reward_order' must be reward_then_close, close_then_reward, reward_twice or close_without_reward");
}
double Number(const Json& o, const char* key, double fallback) {
  // The value passes through a float, so even a fallback is rounded to float precision.
  float v = static_cast<float>(fallback);
  JsonRead::Float(o, key, v);
  return v;
}
}  // namespace

// Settings are applied as they are read: after an error the result is false, but the values set
// before it stay in place.
bool AdSimulation::LoadSettingsFile(const std::string& path, std::string* error) {
  try {
    const Json j = JsonText::Parse(Files::ReadAllText(path));
    if (!j.is_object()) throw JsonError("the file must hold a JSON object");
    JsonRead::Bool(j, "full_screen_takes_focus", fullScreenTakesFocus);
    auto nets = j.find("networks");
    if (nets == j.end()) return true;
    if (!nets->is_object()) throw JsonError("'networks' must be an object");
    for (auto it = nets->begin(); it != nets->end(); ++it) {
      if (!it->is_object()) throw JsonError("network '" + it.key() + "' must be an object");
      SimulatedNetwork& net = network(it.key());
      net.settings.initLatency = Number(*it, "init_latency", net.settings.initLatency);
      JsonRead::Bool(*it, "init_fails", net.settings.initFails);
      for (SimFormat f :
           {SimFormat::Banner, SimFormat::Interstitial, SimFormat::Rewarded, SimFormat::AppOpen, SimFormat::Mrec}) {
        auto fo = it->find(SimFormatName(f));
        if (fo == it->end()) continue;
        if (!fo->is_object()) throw JsonError(std::string("'") + SimFormatName(f) + "' must be an object");
        SimFormatSettings& s = net.format(f);
        s.fill = Number(*fo, "fill", s.fill);
        s.latency = Number(*fo, "latency", s.latency);
        s.showDuration = Number(*fo, "show_duration", s.showDuration);
        JsonRead::String(*fo, "error", s.error);
        JsonRead::Bool(*fo, "fail_show", s.failShow);
        std::string order;
        JsonRead::String(*fo, "reward_order", order);
        if (!order.empty()) s.rewardOrder = ParseOrder(order);
      }
    }
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

// Counts from now_, the time of the latest FrameStart, and not from the moment of the call. A
// delay of 0, or a negative one, is thus due at the next FrameStart. The sequence number keeps
// calls with equal times in the order they were made.
void AdSimulation::After(double seconds, std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  timed_.push_back({now_.load() + std::max(0.0, seconds), seq_++, std::move(fn)});
}

void AdSimulation::Post(std::function<void()> fn) { engine_->PostToMainThread(std::move(fn)); }

size_t AdSimulation::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return timed_.size();
}

void AdSimulation::FrameStart() {
  const double now = Time::realtimeSinceStartup();
  now_.store(now);
  std::vector<Timed> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Entries not yet due move to the front and stay; the tail from split on is taken out.
    auto split =
        std::stable_partition(timed_.begin(), timed_.end(), [now](const Timed& t) { return t.due > now + 1e-9; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(timed_.end()));
    timed_.erase(split, timed_.end());
  }
  std::sort(due.begin(), due.end(),
            [](const Timed& a, const Timed& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  // Posted with the lock released, so that a callback calling After does not block on mutex_. What
  // it adds waits for a later FrameStart.
  for (Timed& t : due) engine_->PostToMainThread(std::move(t.fn));
}

void AdSimulation::ShowFullScreen(SimulatedNetwork& net, SimFormat format, const std::string& unit,
                                  FullScreenCallbacks cb) {
  // A copy: changing the settings while the ad is up does not alter this show.
  const SimFormatSettings s = net.format(format);
  if (fullScreen_ || s.failShow) {
    const std::string reason = fullScreen_ ? "another ad is showing" : "the ad failed to show";
    // Even a failure is reported through the timer, so the caller never gets a callback before
    // this method has returned.
    After(0, [cb, reason] {
      if (cb.failed) cb.failed(reason);
    });
    return;
  }
  fullScreen_ = true;  // at once: a second show in the same frame must fail
  fullScreenNetwork_ = net.name();
  fullScreenFormat_ = format;
  fullScreenEndsAt_ = now_.load() + std::max(0.0, s.showDuration);
  ShownAd record{net.name(), format, unit, "", 0, 0, net.testMode, 0};
  After(0, [this, cb, record]() mutable {
    record.at = Time::realtimeSinceStartup();
    shown_.push_back(record);
    if (fullScreenTakesFocus) Application::SetFocus(false);
    if (cb.opened) cb.opened();
  });
  const bool rewarded = format == SimFormat::Rewarded;
  // With a duration of 0 both entries are due at the same time, and the sequence number still puts
  // the opening first.
  After(s.showDuration, [this, cb, order = s.rewardOrder, rewarded] {
    // The slot is freed before the callbacks, so that a closed handler can show the next ad
    // straight away.
    fullScreen_ = false;
    auto reward = [&] {
      if (rewarded && cb.reward) cb.reward();
    };
    auto close = [&] {
      if (cb.closed) cb.closed();
    };
    switch (order) {
      case RewardOrder::RewardThenClose:
        reward();
        close();
        break;
      case RewardOrder::CloseThenReward:
        close();
        reward();
        break;
      case RewardOrder::RewardTwice:
        reward();
        reward();
        close();
        break;
      case RewardOrder::CloseWithoutReward: close(); break;
    }
    // Comes after the callbacks. An ad started by one of them takes the focus in its own timed
    // opening, which runs later, so this line does not undo it.
    if (fullScreenTakesFocus) Application::SetFocus(true);
  });
}

std::optional<AdSimulation::FullScreenShow> AdSimulation::CurrentFullScreen() const {
  if (!fullScreen_) return std::nullopt;
  // The slot is freed by a callback that may run a little after the planned end, hence the clamp
  // to 0.
  return FullScreenShow{fullScreenNetwork_, fullScreenFormat_,
                        std::max(0.0, fullScreenEndsAt_ - Time::realtimeSinceStartup())};
}

std::shared_ptr<SimView> AdSimulation::NewView(const std::string& network, SimFormat format) {
  auto v = std::make_shared<SimView>();
  v->network = network;
  v->format = format;
  // views_ holds weak pointers only: a view lives as long as its owner keeps it, and dead entries
  // are swept out whenever a new view is made.
  std::erase_if(views_, [](const std::weak_ptr<SimView>& w) { return w.expired(); });
  views_.push_back(v);
  return v;
}

std::array<float, 4> AdSimulation::ScreenRect(const SimView& v) {
  // Takes the screen as 360 units wide. At 1080 pixels a unit is 3 pixels, so a banner without a
  // size of its own is 960 by 150 and, when centred, starts at x = 60.
  const float dp = static_cast<float>(Screen::width()) / 360.0f;
  const bool mrec = v.format == SimFormat::Mrec;
  const float w = static_cast<float>(v.width > 0 ? v.width : (mrec ? 300 : 320)) * dp;
  const float h = static_cast<float>(v.height > 0 ? v.height : (mrec ? 250 : 50)) * dp;
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  const std::string& pos = v.position;
  const float x = pos.find("Left") != std::string::npos    ? 0
                  : pos.find("Right") != std::string::npos ? sw - w
                                                           : (sw - w) * 0.5f;
  // y grows upwards from the bottom edge, so a top position starts at the screen height less the
  // view's height.
  const float y = pos.find("Top") != std::string::npos      ? sh - h
                  : pos.find("Bottom") != std::string::npos ? 0
                                                            : (sh - h) * 0.5f;
  return {x, y, w, h};
}

bool AdSimulation::CoversPoint(const Vector2& p) const {
  // A full-screen ad covers every point, whatever views lie beneath it.
  if (fullScreen_) return true;
  for (const SimView& v : ViewsOnScreen()) {
    const auto [x, y, w, h] = ScreenRect(v);
    if (p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h) return true;
  }
  return false;
}

std::vector<SimView> AdSimulation::ViewsOnScreen() const {
  std::vector<SimView> out;
  for (const auto& w : views_)
    if (auto v = w.lock(); v && v->loaded && v->visible && !v->destroyed) out.push_back(*v);
  return out;
}

void AdSimulation::RecordShown(const SimView& v) {
  // The test mode is noted as it stands now; a later switch does not change the record.
  shown_.push_back({v.network, v.format, v.unit, v.position, v.width, v.height, network(v.network).testMode,
                    Time::realtimeSinceStartup()});
}
