#include "script/entry_text.h"

#include <algorithm>
#include <limits>
#include <ostream>

namespace tesselin {
namespace {

constexpr size_t kChunk = 256 * 1024;
constexpr size_t kAlign = 4;

// The first place from at on where a block may begin, at most limit.
char* NextBlock(char* at, char* limit) {
  const auto address = reinterpret_cast<uintptr_t>(at);  // NOLINT
  const size_t gap = (kAlign - address % kAlign) % kAlign;
  return static_cast<size_t>(limit - at) < gap ? limit : at + gap;
}

// Copies the pieces one after another from to on; empty ones are skipped (a null pointer may
// come with them).
char* CopyPieces(char* to, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) {
    if (piece.empty()) continue;
    std::memcpy(to, piece.data(), piece.size());
    to += piece.size();
  }
  return to;
}

}  // namespace

size_t EntryText::HeaderSize(size_t size) { return size < kLongLength ? 1 : 5; }

char* EntryText::WriteHeader(char* block, size_t size) {
  if (size < kLongLength) {
    block[0] = static_cast<char>(size);
    return block + 1;
  }
  block[0] = static_cast<char>(kLongLength);
  const auto length = static_cast<uint32_t>(size);
  std::memcpy(block + 1, &length, sizeof length);
  return block + 5;
}

char* TextArena::Allocate(size_t bytes) {
  if (sealed_) return nullptr;
  if (bytes > kChunk / 4) {
    // A long text gets a chunk of its own; the current chunk stays the one to fill.
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
    lastEnd_ = nullptr;
    return chunks_.back().get();
  }
  if (!next_ || static_cast<size_t>(limit_ - next_) < bytes) {
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunk));
    next_ = chunks_.back().get();
    limit_ = next_ + kChunk;
  }
  char* block = next_;
  lastEnd_ = block + bytes;
  next_ = NextBlock(lastEnd_, limit_);
  return block;
}

bool TextArena::Extend(const char* end, size_t more) {
  if (sealed_ || !lastEnd_ || end != lastEnd_ || static_cast<size_t>(limit_ - lastEnd_) < more) return false;
  lastEnd_ += more;
  next_ = NextBlock(lastEnd_, limit_);
  return true;
}

ArenaRef ArenaRef::Make() {
  ArenaRef ref;
  ref.arena_ = new TextArena;
  ref.Hold();
  return ref;
}

void ArenaRef::Drop() {
  if (arena_ && arena_->references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete arena_;
  arena_ = nullptr;
}

std::string EntryText::Joined(std::string_view a, std::string_view b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  joined.append(a).append(b);
  return joined;
}

void EntryText::Set(TextArena* arena, std::string_view first, std::string_view second) {
  const size_t size = first.size() + second.size();
  uint64_t word = 0;
  if (size == 0) {
    word = 0;
  } else if (size <= kInlineMax) {
    // Byte by byte: a call to copy so few bytes costs more than the copy.
    unsigned char bytes[sizeof word] = {};
    bytes[0] = static_cast<unsigned char>(kInline | (size << 1));
    size_t at = 1;
    for (char c : first) bytes[at++] = static_cast<unsigned char>(c);
    for (char c : second) bytes[at++] = static_cast<unsigned char>(c);
    std::memcpy(&word, bytes, sizeof word);
  } else if (char* block = arena && size <= std::numeric_limits<uint32_t>::max()
                               ? arena->Allocate(HeaderSize(size) + size)
                               : nullptr) {
    CopyPieces(WriteHeader(block, size), {first, second});
    word = reinterpret_cast<uint64_t>(block);  // NOLINT
  } else {
    auto* owned = new std::string;
    owned->reserve(size);
    owned->append(first).append(second);
    word = reinterpret_cast<uint64_t>(owned) | kOwned;  // NOLINT
  }
  Release();
  word_ = word;
}

void EntryText::AppendIn(TextArena* arena, std::string_view first, std::string_view second) {
  const size_t more = first.size() + second.size();
  if (more == 0) return;
  if (IsOwned()) {
    Owned()->append(first).append(second);
    return;
  }
  const std::string_view old = view();
  const size_t size = old.size() + more;
  const bool inArena = IsInArena();
  if (inArena && arena && HeaderSize(old.size()) == HeaderSize(size) && arena->Extend(old.data() + old.size(), more)) {
    WriteHeader(const_cast<char*>(Block()), size);  // NOLINT: the arena's own bytes, still being written
    CopyPieces(const_cast<char*>(old.data()) + old.size(), {first, second});  // NOLINT
    return;
  }
  if (inArena || size <= kInlineMax) {
    // A text that grows again after others were read stops growing in the arena: a string of
    // its own grows without copying it each time.
    if (inArena) arena = nullptr;
    std::string joined;
    joined.reserve(size);
    joined.append(old).append(first).append(second);
    Set(arena, joined, {});
    return;
  }
  // A text of up to seven bytes becomes longer: its bytes move into the arena with the new ones.
  const std::string held(old);
  std::string joined;
  joined.reserve(more);
  joined.append(first).append(second);
  Set(arena, held, joined);
}

void EntryText::ShareFrom(const EntryText& other) {
  if (this == &other) return;
  if (other.IsInArena()) {
    Release();
    word_ = other.word_;
  } else {
    Set(nullptr, other.view(), {});
  }
}

std::ostream& operator<<(std::ostream& out, const EntryText& text) { return out << text.view(); }

void EntryText::Release() noexcept {
  if (IsOwned()) delete Owned();
  word_ = 0;
}

}  // namespace tesselin
