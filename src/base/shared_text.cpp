/*
 * Reference-counted immutable text: the count, the size and the bytes share one allocation, made
 * only for non-empty text, and the last holder to let go destroys and frees it. Copies add one to
 * the count; moves take the pointer and leave the source empty.
 */
#include "base/shared_text.h"

#include <cstring>
#include <new>
#include <ostream>

namespace sky {

sharedText::sharedText(std::string_view text) {
  if (text.empty()) return;
  void* memory = ::operator new(sizeof(block) + text.size());
  block_ = new (memory) block{{1}, text.size()};
  std::memcpy(block_->text(), text.data(), text.size());
}

sharedText::sharedText(const sharedText& other) noexcept : block_(other.block_) {
  if (block_) block_->holders.fetch_add(1, std::memory_order_relaxed);
}

sharedText& sharedText::operator=(const sharedText& other) noexcept {
  // Counting the new holder before releasing the old one keeps self-assignment from freeing the
  // very block it is about to keep.
  if (other.block_) other.block_->holders.fetch_add(1, std::memory_order_relaxed);
  release();
  block_ = other.block_;
  return *this;
}

sharedText& sharedText::operator=(sharedText&& other) noexcept {
  if (this != &other) {
    release();
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

void sharedText::clear() noexcept {
  release();
  block_ = nullptr;
}

void sharedText::release() noexcept {
  if (block_ && block_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block_->~block();
    ::operator delete(block_);
  }
}

sharedText sharedText::sameAs(std::string_view text, const sharedText& like) {
  return like == text ? like : sharedText(text);
}

std::ostream& operator<<(std::ostream& out, const sharedText& text) { return out << text.view(); }

}  // namespace sky
