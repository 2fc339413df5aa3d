#pragma once
// A pane's list that a copy shares with the list it was copied from until either of
// them changes: the right pane showing the folder the left pane has just read holds the
// left pane's names and sizes, not a second copy of each (for a folder of 10,000 icons
// some 360 KB fewer to write). Reading goes through the const accessors; a change takes
// the list with Own(), which makes it this list's alone first.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace morvante {

template <typename T>
class SharedList {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;
  using iterator = const_iterator;  // elements change only through Own()

  SharedList() = default;
  SharedList& operator=(std::vector<T> items) {
    items_ = std::make_shared<std::vector<T>>(std::move(items));
    return *this;
  }

  size_t size() const { return items_ ? items_->size() : 0; }
  bool empty() const { return size() == 0; }
  const T& operator[](size_t i) const { return (*items_)[i]; }
  const_iterator begin() const { return items().begin(); }
  const_iterator end() const { return items().end(); }
  const std::vector<T>& items() const { return items_ ? *items_ : Empty(); }

  // The list to change, this list's alone: when another shares it, a copy of it with
  // room for `room` more elements becomes this list first.
  std::vector<T>& Own(size_t room = 0) {
    if (!items_) {
      items_ = std::make_shared<std::vector<T>>();
    } else if (items_.use_count() > 1) {
      auto copy = std::make_shared<std::vector<T>>();
      copy->reserve(items_->size() + room);
      copy->assign(items_->begin(), items_->end());
      items_ = std::move(copy);
    }
    return *items_;
  }

  friend bool operator==(const SharedList& a, const SharedList& b) { return a.items() == b.items(); }
  friend bool operator==(const SharedList& a, const std::vector<T>& b) { return a.items() == b; }

 private:
  static const std::vector<T>& Empty() {
    static const std::vector<T> empty;
    return empty;
  }

  std::shared_ptr<std::vector<T>> items_;
};

}  // namespace morvante
