// The engine side of the simulated ad networks: their settings (fill, latency, errors, how a
// rewarded video ends), the clock their asynchronous results follow, the one full screen they
// share, the banner views on screen and a record of every ad shown.
//
// Results are timed in unscaled game time, so a headless run is deterministic. They are worked out
// on the main thread; an SDK that raises its events on a thread of its own (as real ones do unless
// asked otherwise) hands them to the network thread, and the adapters bring them back.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"

enum class SimFormat { Banner, Interstitial, Rewarded, AppOpen, Mrec };
const char* SimFormatName(SimFormat f);

// How a network reports the end of a rewarded video.
enum class RewardOrder { RewardThenClose, CloseThenReward, RewardTwice, CloseWithoutReward };

struct SimFormatSettings {
  double fill = 1.0;          // share of loads that fill, spread evenly over the loads
  double latency = 0.5;       // unscaled seconds from a load to its result
  std::string error;          // the error of an unfilled load in the network's terms; "" = no fill
  double showDuration = 1.5;  // unscaled seconds a full-screen ad stays up
  RewardOrder rewardOrder = RewardOrder::RewardThenClose;
  bool failShow = false;  // a show fails instead of opening
};

struct SimNetworkSettings {
  double initLatency = 0.2;
  bool initFails = false;
  std::map<SimFormat, SimFormatSettings> formats;
};

// A simulated network's behaviour and fill counters.
class SimulatedNetwork {
 public:
  explicit SimulatedNetwork(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  SimNetworkSettings settings;
  SimFormatSettings& format(SimFormat f) { return settings.formats[f]; }
  // Whether the next load of the format fills (fill 0.5: every second load; deterministic).
  bool TakeFill(SimFormat f);
  bool testMode = false;

 private:
  std::string name_;
  std::map<SimFormat, double> fillCredit_;
};

// One ad that came on screen.
struct ShownAd {
  std::string network;
  SimFormat format;
  std::string unit;
  std::string position;  // banner and MREC only
  int width = 0, height = 0;
  bool testMode = false;
  double at = 0;  // unscaled seconds since start
};

// A banner or medium rectangle view of a network.
struct SimView {
  std::string network;
  SimFormat format = SimFormat::Banner;
  std::string unit;
  std::string position;
  int width = 0, height = 0;
  std::map<std::string, std::string> extras;
  bool loaded = false, visible = false, destroyed = false;
};

// The callbacks of one full-screen show; unset ones are skipped.
struct FullScreenCallbacks {
  std::function<void()> opened;
  std::function<void()> reward;
  std::function<void()> closed;
  std::function<void(const std::string& reason)> failed;
};

// Installs the simulation and the three networks' SDK stand-ins on an engine (the boot does it).
void InstallAdNetworkStandIns(Engine& engine);
void InstallAdmobStandIn(Engine& engine);
void InstallUnityAdsStandIn(Engine& engine);
void InstallAppLovinStandIn(Engine& engine);

class AdSimulation : public EngineService {
 public:
  AdSimulation();
  ~AdSimulation() override;
  // The simulation of the running engine.
  static AdSimulation& Get();

  // "admob", "applovin" or "unity" (any other name makes a network with default behaviour).
  SimulatedNetwork& network(const std::string& name);
  // Replaces the settings from a JSON file; false with a message when it is bad.
  bool LoadSettingsFile(const std::string& path, std::string* error = nullptr);
  bool fullScreenTakesFocus = true;

  // Runs fn on the main thread once the unscaled seconds have passed (0: at the next frame). Any thread.
  void After(double seconds, std::function<void()> fn);
  // Runs fn on the main thread at the start of the next frame. Any thread.
  void Post(std::function<void()> fn);
  // Runs fn on the network thread and waits until it returned (rethrowing what it threw), so the
  // frame an event lands in stays the same from run to run. Main thread.
  void RunOnNetworkThread(std::function<void()> fn);

  // A full-screen ad: opens at the next frame (taking the app's focus when set), stays for the
  // format's show duration, then reports reward and close in the network's order. A show while
  // another full-screen ad is up, or of a format set to fail, fails at the next frame instead.
  void ShowFullScreen(SimulatedNetwork& net, SimFormat format, const std::string& unit, FullScreenCallbacks cb);
  bool fullScreenShowing() const { return fullScreen_; }
  // The full-screen ad up now (or about to open), for drawing it: network, format and the unscaled
  // seconds until it closes by itself.
  struct FullScreenShow {
    std::string network;
    SimFormat format = SimFormat::Interstitial;
    double remaining = 0;
  };
  std::optional<FullScreenShow> CurrentFullScreen() const;

  std::shared_ptr<SimView> NewView(const std::string& network, SimFormat format);
  // Views loaded and visible right now, oldest first.
  std::vector<SimView> ViewsOnScreen() const;
  void RecordShown(const SimView& view);
  const std::vector<ShownAd>& shown() const { return shown_; }
  // Scheduled results not yet delivered.
  size_t pending() const;

  void FrameStart() override;
  bool CoversScreen() const override { return fullScreen_; }
  // A banner or MREC on screen takes the touches over it, as a real ad view does.
  bool CoversPoint(const Vector2& screenPoint) const override;
  // Where a view is drawn, in screen pixels: x, y (bottom left), width, height. Ad sizes are in
  // density-independent pixels of a 360-wide phone screen.
  static std::array<float, 4> ScreenRect(const SimView& view);

 private:
  struct Timed {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  Engine* engine_;
  std::map<std::string, std::unique_ptr<SimulatedNetwork>> networks_;
  mutable std::mutex mutex_;
  std::vector<Timed> timed_;
  uint64_t seq_ = 0;
  std::atomic<double> now_{0};
  bool fullScreen_ = false;
  std::string fullScreenNetwork_;
  SimFormat fullScreenFormat_ = SimFormat::Interstitial;
  double fullScreenEndsAt_ = 0;
  std::vector<std::weak_ptr<SimView>> views_;
  std::vector<ShownAd> shown_;

  std::thread network_;
  std::mutex networkMutex_;
  std::condition_variable networkWake_;
  std::function<void()> networkJob_;
  std::exception_ptr networkError_;
  bool networkBusy_ = false, networkStop_ = false;
};
