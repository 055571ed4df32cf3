// A static event of the ad service: a list of callbacks without arguments that any code may join
// and leave. Raising runs the list as it stands at that moment.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace FennockStudio {

class AdEvent {
 public:
  using Callback = std::function<void()>;
  // Returns a token for Leave.
  int Join(Callback cb) {
    listeners_.push_back({next_, std::move(cb)});
    return next_++;
  }
  void Leave(int token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == token) {
        listeners_.erase(it);
        return;
      }
  }
  bool empty() const { return listeners_.empty(); }
  size_t size() const { return listeners_.size(); }
  void Raise() const {
    const auto copy = listeners_;
    for (const auto& l : copy) l.second();
  }
  // The listeners as they stand now, as one callback (empty when nobody listens).
  Callback Snapshot() const {
    if (listeners_.empty()) return {};
    return [copy = listeners_] {
      for (const auto& l : copy) l.second();
    };
  }
  void Clear() { listeners_.clear(); }

 private:
  std::vector<std::pair<int, Callback>> listeners_;
  int next_ = 1;
};

}  // namespace FennockStudio
