#pragma once
// Immutable text whose copies share one buffer: copying is a pointer and a count, not the bytes, and
// the text is one pointer wide. For record fields whose value repeats over many records, such as the
// source and the kind of every row one directory import adds. Reads like a string: it converts to
// std::string_view, compares with strings by content and is assigned from them.
#include <atomic>
#include <compare>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace sky {

class sharedText {
 public:
  sharedText() noexcept = default;
  sharedText(std::string_view text);  // NOLINT: implicit, as a string would be
  sharedText(const std::string& text) : sharedText(std::string_view(text)) {}
  sharedText(const char* text) : sharedText(std::string_view(text)) {}
  sharedText(const sharedText& other) noexcept;
  sharedText(sharedText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  sharedText& operator=(const sharedText& other) noexcept;
  sharedText& operator=(sharedText&& other) noexcept;
  ~sharedText() { release(); }

  std::string_view view() const noexcept { return block_ ? std::string_view(block_->text(), block_->size) : ""; }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: reads like a string
  std::string str() const { return std::string(view()); }
  const char* data() const noexcept { return view().data(); }
  size_t size() const noexcept { return view().size(); }
  bool empty() const noexcept { return block_ == nullptr; }
  void clear() noexcept;

  // `text`, sharing `like`'s buffer when `like` holds the same bytes (no new buffer is made then).
  static sharedText sameAs(std::string_view text, const sharedText& like);
  // True when both hold one buffer (or are both empty).
  bool shares(const sharedText& other) const noexcept { return block_ == other.block_; }

  friend bool operator==(const sharedText& a, const sharedText& b) noexcept {
    return a.block_ == b.block_ || a.view() == b.view();
  }
  friend bool operator==(const sharedText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const sharedText& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const sharedText& a, const char* b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(const sharedText& a, const sharedText& b) noexcept {
    return a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(const sharedText& a, std::string_view b) noexcept {
    return a.view() <=> b;
  }
  friend std::strong_ordering operator<=>(const sharedText& a, const std::string& b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const sharedText& a, const char* b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::ostream& operator<<(std::ostream& out, const sharedText& text);

 private:
  // The count of texts holding it, the size and the bytes, in one allocation.
  struct block {
    std::atomic<size_t> holders;
    size_t size;
    char* text() noexcept { return reinterpret_cast<char*>(this + 1); }
  };
  void release() noexcept;
  block* block_ = nullptr;  // null for the empty text
};

}  // namespace sky
