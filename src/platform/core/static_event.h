// An event that handlers subscribe to and its owner raises synchronously: class-wide as a static
// member, or one object's (the fruit board's power-up events).
//
// A handler may be tied to the scene object or component that owns it; once that owner is destroyed
// the handler is dropped instead of being called, so a handler never runs on a dead component even
// when its owner forgot to unsubscribe. Handlers may subscribe or unsubscribe while the event is
// being raised: the raise walks the handlers present when it began, skipping those removed since.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/object.h"

template <class... Args>
class StaticEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns a token for Unsubscribe.
  int Subscribe(Handler fn, ObjectId owner = {}) {
    const int token = nextToken_++;
    entries_.push_back({token, owner, std::move(fn)});
    return token;
  }
  void Unsubscribe(int token) {
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
  }
  void Invoke(Args... args) {
    std::erase_if(entries_, [](const Entry& e) { return OwnerGone(e); });
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (!Contains(e.token) || OwnerGone(e)) continue;
      e.fn(args...);
    }
  }
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    int token;
    ObjectId owner;
    Handler fn;
  };
  static bool OwnerGone(const Entry& e) { return e.owner.generation != 0 && !Object::IsAlive(e.owner); }
  bool Contains(int token) const {
    return std::any_of(entries_.begin(), entries_.end(), [token](const Entry& e) { return e.token == token; });
  }
  std::vector<Entry> entries_;
  int nextToken_ = 1;
};
