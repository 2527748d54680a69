#pragma once
// The text slots of a patrol entry, stored without a heap block each: a script of a million
// entries holds some fourteen million of them, most empty or a few bytes long.
//
// An EntryText is one word. Up to seven bytes stand in the word itself; a longer text read
// from the script stands in the TextArena of the load (a length byte, or 0xFF and four length
// bytes, then the bytes), and a text assigned later has a string of its own. The arena is
// shared by the entries read in one load and lives as long as the last of them, a copy kept
// by another thread included (ForumEntry holds a reference to it).
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tesselin {

// Bytes for the texts of one load, in large chunks. Written only by the loading thread while
// it reads; Seal ends the writing before the entries are handed on, so that later changes of
// an entry never touch bytes another thread may be reading.
class TextArena {
 public:
  TextArena() = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;

  // A block of bytes aligned to 4; nullptr once sealed.
  char* Allocate(size_t bytes);
  // Makes the block ending at end longer by more bytes when it is the last one allocated and
  // its chunk has room.
  bool Extend(const char* end, size_t more);
  void Seal() { sealed_ = true; }
  bool Sealed() const { return sealed_; }

 private:
  friend class ArenaRef;
  std::atomic<uint32_t> references_{0};
  bool sealed_ = false;
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* next_ = nullptr;     // where the next block of the current chunk begins
  char* limit_ = nullptr;    // the current chunk's end
  char* lastEnd_ = nullptr;  // the end of the block allocated last, while it may grow
};

// A counted reference to an arena; the last one deletes it.
class ArenaRef {
 public:
  ArenaRef() = default;
  static ArenaRef Make();
  ArenaRef(const ArenaRef& other) : arena_(other.arena_) { Hold(); }
  ArenaRef(ArenaRef&& other) noexcept : arena_(other.arena_) { other.arena_ = nullptr; }
  ArenaRef& operator=(ArenaRef other) noexcept {
    std::swap(arena_, other.arena_);
    return *this;
  }
  ~ArenaRef() { Drop(); }
  TextArena* get() const { return arena_; }
  // The arena while it may still be written, else nullptr.
  TextArena* Writable() const { return arena_ && !arena_->Sealed() ? arena_ : nullptr; }

 private:
  void Hold() const {
    if (arena_) arena_->references_.fetch_add(1, std::memory_order_relaxed);
  }
  void Drop();
  TextArena* arena_ = nullptr;
};

class EntryText {
 public:
  EntryText() = default;
  EntryText(std::string_view text) { Set(nullptr, text, {}); }               // NOLINT(google-explicit-constructor)
  EntryText(const char* text) : EntryText(std::string_view(text)) {}         // NOLINT(google-explicit-constructor)
  EntryText(const std::string& text) : EntryText(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)
  // A copy never refers to an arena (only an entry's copy shares its arena); a move copies.
  EntryText(const EntryText& other) { Set(nullptr, other.view(), {}); }
  EntryText& operator=(const EntryText& other) { return *this = other.view(); }
  EntryText& operator=(std::string_view text) {
    Set(nullptr, text, {});
    return *this;
  }
  EntryText& operator=(const char* text) { return *this = std::string_view(text); }
  EntryText& operator=(const std::string& text) { return *this = std::string_view(text); }
  ~EntryText() { Release(); }

  // first + second, in the arena when it may still be written (else as an assignment does).
  void AssignIn(TextArena* arena, std::string_view first, std::string_view second = {}) { Set(arena, first, second); }
  // Appends first + second; in place when the text is the arena's last block.
  void AppendIn(TextArena* arena, std::string_view first, std::string_view second = {});
  // The same text as other, read in the same load: an arena text is shared, not copied.
  void ShareFrom(const EntryText& other);

  std::string_view view() const {
    if (IsInline()) return {reinterpret_cast<const char*>(&word_) + 1, (word_ >> 1) & 7};  // NOLINT
    if (IsOwned()) return *Owned();
    if (word_ == 0) return {};
    const auto* block = reinterpret_cast<const unsigned char*>(word_);  // NOLINT
    if (block[0] != kLongLength) return {Block() + 1, block[0]};
    uint32_t length = 0;
    std::memcpy(&length, block + 1, sizeof length);
    return {Block() + 5, length};
  }
  operator std::string_view() const { return view(); }          // NOLINT(google-explicit-constructor)
  operator std::string() const { return std::string(view()); }  // NOLINT(google-explicit-constructor)
  std::string str() const { return std::string(view()); }

  size_t size() const { return view().size(); }
  bool empty() const { return word_ == 0 || view().empty(); }
  const char* data() const { return view().data(); }
  char operator[](size_t i) const { return view()[i]; }
  bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
  bool starts_with(char c) const { return view().starts_with(c); }
  size_t find(std::string_view what, size_t from = 0) const { return view().find(what, from); }
  size_t find(char c, size_t from = 0) const { return view().find(c, from); }
  std::string_view substr(size_t from, size_t count = std::string_view::npos) const {
    return view().substr(from, count);
  }

  void clear() { *this = std::string_view(); }
  EntryText& append(std::string_view text) {
    AppendIn(nullptr, text);
    return *this;
  }
  EntryText& operator+=(std::string_view text) { return append(text); }
  EntryText& operator+=(char c) { return append(std::string_view(&c, 1)); }

  friend void swap(EntryText& a, EntryText& b) noexcept { std::swap(a.word_, b.word_); }
  friend bool operator==(const EntryText& a, const EntryText& b) { return a.view() == b.view(); }
  friend bool operator==(const EntryText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const EntryText& a, const char* b) { return a.view() == b; }
  friend bool operator==(const EntryText& a, const std::string& b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const EntryText& text);
  friend auto operator<=>(const EntryText& a, std::string_view b) { return a.view() <=> b; }
  friend std::string operator+(const EntryText& a, std::string_view b) { return Joined(a.view(), b); }
  friend std::string operator+(std::string_view a, const EntryText& b) { return Joined(a, b.view()); }
  friend std::string operator+(const EntryText& a, const EntryText& b) { return Joined(a.view(), b.view()); }
  friend std::string operator+(const EntryText& a, const char* b) { return Joined(a.view(), b); }
  friend std::string operator+(const char* a, const EntryText& b) { return Joined(a, b.view()); }
  friend std::string operator+(const EntryText& a, char b) { return Joined(a.view(), std::string_view(&b, 1)); }
  friend std::string operator+(const std::string& a, const EntryText& b) { return Joined(a, b.view()); }
  friend std::string operator+(const EntryText& a, const std::string& b) { return Joined(a.view(), b); }

 private:
  static_assert(std::endian::native == std::endian::little, "an inline text is the word's bytes 1 to 7");
  static constexpr uint64_t kInline = 1;  // bit 0: the bytes stand in the word; bits 1-3 the length
  static constexpr uint64_t kOwned = 2;   // bit 1 without bit 0: the word points to a string of its own
  static constexpr size_t kInlineMax = 7;
  static constexpr unsigned char kLongLength = 0xFF;

  static std::string Joined(std::string_view a, std::string_view b);
  // An arena block's length in front of its bytes: one byte, or 0xFF and four bytes.
  static size_t HeaderSize(size_t size);
  // Writes the length of a block of size bytes; where its bytes begin.
  static char* WriteHeader(char* block, size_t size);
  void Set(TextArena* arena, std::string_view first, std::string_view second);
  void Release() noexcept;
  bool IsInline() const { return (word_ & kInline) != 0; }
  bool IsOwned() const { return (word_ & (kInline | kOwned)) == kOwned; }
  bool IsInArena() const { return word_ != 0 && (word_ & (kInline | kOwned)) == 0; }
  std::string* Owned() const { return reinterpret_cast<std::string*>(word_ & ~kOwned); }  // NOLINT
  const char* Block() const { return reinterpret_cast<const char*>(word_); }              // NOLINT

  uint64_t word_ = 0;  // 0: empty
};

}  // namespace tesselin
