#pragma once
// A pane's list that a copy shares with the list it was copied from until either of
// them changes: the right pane showing the folder the left pane has just read holds the
// left pane's names and sizes, not a second copy of each (for a folder of 10,000 icons
// some 360 KB fewer to write). Reading goes through the const accessors; a change takes
// the list with Own(), which makes it this list's alone first. A mark kept with the
// elements says something of them that holds while they stay as they are (the panes:
// from which entry on every name is trimmed); any change forgets it.
#include <cstddef>
#include <cstdint>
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

  static constexpr size_t kNoMark = SIZE_MAX;

  SharedList() = default;
  SharedList& operator=(std::vector<T> items) {
    block_ = std::make_shared<Block>(Block{std::move(items), kNoMark});
    return *this;
  }

  size_t size() const { return block_ ? block_->items.size() : 0; }
  bool empty() const { return size() == 0; }
  const T& operator[](size_t i) const { return block_->items[i]; }
  const_iterator begin() const { return items().begin(); }
  const_iterator end() const { return items().end(); }
  const std::vector<T>& items() const { return block_ ? block_->items : Empty(); }

  // The mark, kNoMark until one is set and after every change.
  size_t mark() const { return block_ ? block_->mark : kNoMark; }
  // Sets it for these elements, and so for every list that shares them.
  void set_mark(size_t mark) {
    if (block_) block_->mark = mark;
  }

  // The list to change, this list's alone: when another shares it, a copy of it with
  // room for `room` more elements becomes this list first. The mark is forgotten.
  std::vector<T>& Own(size_t room = 0) {
    if (!block_) {
      block_ = std::make_shared<Block>();
    } else if (block_.use_count() > 1) {
      auto copy = std::make_shared<Block>();
      copy->items.reserve(block_->items.size() + room);
      copy->items.assign(block_->items.begin(), block_->items.end());
      block_ = std::move(copy);
    }
    block_->mark = kNoMark;
    return block_->items;
  }

  friend bool operator==(const SharedList& a, const SharedList& b) { return a.items() == b.items(); }
  friend bool operator==(const SharedList& a, const std::vector<T>& b) { return a.items() == b; }

 private:
  static const std::vector<T>& Empty() {
    static const std::vector<T> empty;
    return empty;
  }

  struct Block {
    std::vector<T> items;
    size_t mark = kNoMark;
  };
  std::shared_ptr<Block> block_;
};

}  // namespace morvante
