// A list that reports its changes: every change to its contents raises Updated (also the removal of
// an element that is not there); writing one element raises Changed with its index. Both events
// start as empty actions, so raising them never needs a test.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

template <class T>
class ObservedList : public std::vector<T> {
 public:
  using Base = std::vector<T>;
  std::function<void(int)> Changed = [](int) {};
  std::function<void()> Updated = [] {};

  void Add(const T& item) {
    Base::push_back(item);
    Updated();
  }
  bool Remove(const T& item) {
    auto it = std::find(Base::begin(), Base::end(), item);
    const bool found = it != Base::end();
    if (found) Base::erase(it);
    Updated();
    return found;
  }
  void AddRange(const std::vector<T>& items) {
    Base::insert(Base::end(), items.begin(), items.end());
    Updated();
  }
  void RemoveRange(int index, int count) {
    Base::erase(Base::begin() + index, Base::begin() + index + count);
    Updated();
  }
  void Clear() {
    Base::clear();
    Updated();
  }
  void Insert(int index, const T& item) {
    Base::insert(Base::begin() + index, item);
    Updated();
  }
  void InsertRange(int index, const std::vector<T>& items) {
    Base::insert(Base::begin() + index, items.begin(), items.end());
    Updated();
  }
  int RemoveAll(const std::function<bool(const T&)>& match) {
    const auto removed = std::erase_if(static_cast<Base&>(*this), match);
    Updated();
    return static_cast<int>(removed);
  }
  const T& Get(int index) const { return Base::at(static_cast<size_t>(index)); }
  void Set(int index, const T& value) {
    Base::at(static_cast<size_t>(index)) = value;
    Changed(index);
  }
};
