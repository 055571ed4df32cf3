// A multicast event of a simulated ad SDK: handlers join and leave by token.
#pragma once

#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler h) {
    handlers_.push_back({next_, std::move(h)});
    return next_++;
  }
  void Remove(int token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->first == token) {
        handlers_.erase(it);
        return;
      }
  }
  void Clear() { handlers_.clear(); }
  size_t size() const { return handlers_.size(); }
  // Runs the handlers as they stand when raised; one may remove itself or others.
  void Raise(Args... args) const {
    const auto copy = handlers_;
    for (const auto& h : copy) h.second(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 1;
};
