// Reading the script file: the reader of its lines, and the reading of a large file in parts
// on several threads, which gives what one reader would.
#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/codec.h"
#include "platform/work_crew.h"
#include "script/parts.h"
#include "script/patrol_script.h"

namespace tesselin {

namespace {

// The labels the reader gives entries whose script has none.
struct Labels {
  std::string forum = platform::Sjis("フォーラム ");
  std::string hp = platform::Sjis("ＨＰ ");
  std::string patio = platform::Sjis("ＰＡＴＩＯ ");
  std::string bbs = platform::Sjis("ＢＢＳ");
};

const Labels& LabelText() {
  static const Labels labels;
  return labels;
}

}  // namespace

// The reader: header lines verbatim up to "*---", the body up to "*END", then the footer.
class PatrolScript::Reader {
 public:
  // A reader of a part of the file after the first begins in the body, at the head line of
  // an entry, without knowing the week days in force: the entries that take them from the
  // lines before the part are listed and given them once those lines are read.
  Reader(PatrolScript& script, std::vector<DroppedLine>* dropped, bool laterPart = false)
      : script_(script), dropped_(dropped) {
    if (!laterPart) return;
    region_ = Region::Body;
    weekOnKnown_ = weekTextKnown_ = false;
  }

  // Takes one line (or piece of a long line).
  void Take(std::string_view line, long number) {
    number_ = number;
    started_ = false;
    switch (region_) {
      case Region::Header:
        if (line.starts_with("*---")) {
          region_ = Region::Body;
        } else {
          script_.headerLines.emplace_back(line);
        }
        break;
      case Region::Body:
        TakeBodyLine(line);
        break;
      case Region::Footer:
        script_.footerLines.emplace_back(line);
        break;
    }
  }

  bool InBody() const { return region_ == Region::Body; }
  bool InFooter() const { return region_ == Region::Footer; }
  // The line taken last started an entry.
  bool StartedEntry() const { return started_; }
  // The week-day state at the end of what was read; a later part does not know a part until
  // its lines set it.
  bool WeekOnKnown() const { return weekOnKnown_; }
  bool WeekOn() const { return weekOn_; }
  bool WeekTextKnown() const { return weekTextKnown_; }
  const std::string& WeekText() const { return weekText_; }
  // How many of the entries read first were started before the part's lines set the week
  // state or the week days: those that are not MAIL take them from the lines before the part.
  size_t StartedBeforeWeekOn() const { return startedBeforeWeekOn_; }
  size_t StartedBeforeWeekText() const { return startedBeforeWeekText_; }
  void Drop(DropReason reason, std::string_view line) { DropAt(number_, reason, line); }
  void DropAt(long number, DropReason reason, std::string_view line) {
    if (dropped_) dropped_->push_back(DroppedLine{number, reason, std::string(line)});
  }
  // Gives the entry read last the label of its kind when its block had no label line. The
  // label is made only then: most blocks have one.
  void EndEntry() {
    if (!current_ || labelled_) return;
    const Labels& labels = LabelText();
    ForumEntry& entry = *current_;
    if (entry.isHp) {
      SetLabel(entry, labels.hp, SplitAreaName(entry.name).area);
    } else if (entry.isPatio) {
      SetLabel(entry, labels.patio, SplitAreaName(entry.name).area);
    } else if (entry.isBbs) {
      entry.label.AssignIn(entry.ReadArena(), labels.bbs);
    } else {
      SetLabel(entry, labels.forum, entry.name);
    }
    labelled_ = true;
  }

 private:
  enum class Region { Header, Body, Footer };

  void TakeBodyLine(std::string_view line) {
    if (line.starts_with("**")) line.remove_prefix(2);
    const std::string_view whole = line;
    // Only lines that begin with "T", "W" or "*" can be anything but an entry's or a global line.
    const char first = line.empty() ? '\0' : line.front();
    if (first != 'T' && first != 'W' && first != '*') {
      Classify(line, whole);
    } else if (line.starts_with("T:")) {
      Classify(line.substr(2), whole);
    } else if (line.starts_with("TT:")) {
      Classify(line.substr(3), whole);
    } else if (line.starts_with("WEEK:OUT")) {
      SetWeekOn(false);
      SetWeekText({});
    } else if (line.starts_with("WEEK:")) {
      SetWeekOn(true);
      SetWeekText(line.substr(5));
    } else if (line.starts_with("*WEEK:OUT")) {
      SetWeekText({});
    } else if (line.starts_with("*WEEK:")) {
      SetWeekText(line.substr(6));
    } else if (line.starts_with("*/") && current_) {
      current_->label.AssignIn(current_->ReadArena(), line.substr(2));
      labelled_ = true;
    } else if (line.starts_with("*END")) {
      region_ = Region::Footer;
    } else {
      Classify(line, whole);
    }
  }

  void Classify(std::string_view line, std::string_view whole) {
    if (MayStartEntry(line) && StartsEntry(line, whole)) return;
    if (line.starts_with("*---")) {
      // A separator: the writer makes it again.
    } else if (current_) {
      size_t start = 0;
      while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
      TakeCommand(line.substr(start));
    } else {
      TakeGlobalLine(line);
    }
  }

  // Cheap first look, in line: most lines of a script are commands, which begin with a blank
  // or a tab.
  static bool MayStartEntry(std::string_view line) {
    if (line.empty()) return false;
    const char first = line.front();
    return first == 'F' || first == 'H' || first == 'P' || first == 'B';
  }

  // A line that begins a new entry: "F..." (a forum or the MAIL entry), "HP:", "PATIO:", "BBS".
  bool StartsEntry(std::string_view line, std::string_view whole) {
    switch (line.empty() ? '\0' : line.front()) {
      case 'F': {
        std::string_view name = line.starts_with("FORUM:") ? line.substr(6) : line;
        Start(name, whole, name.starts_with("MAIL"));
        return true;
      }
      case 'H':
        return StartArea(line, whole, "HP:", &ForumEntry::isHp);
      case 'P':
        return StartArea(line, whole, "PATIO:", &ForumEntry::isPatio);
      case 'B':
        if (!line.starts_with("BBS")) return false;
        Start("BBS", whole, false).isBbs = 1;
        return true;
      default:
        return false;
    }
  }

  // An HP or PATIO entry: the keyword, then the area's name and password.
  bool StartArea(std::string_view line, std::string_view whole, std::string_view keyword, int8_t ForumEntry::*kind) {
    if (!line.starts_with(keyword)) return false;
    ForumEntry& entry = Start(line.substr(keyword.size()), whole, false);
    entry.*kind = 1;
    entry.DeriveNewPostFile();
    return true;
  }

  static void SetLabel(ForumEntry& entry, const std::string& prefix, std::string_view rest) {
    entry.label.AssignIn(entry.ReadArena(), prefix, rest);
  }

  void SetWeekOn(bool on) {
    weekOn_ = on;
    weekOnKnown_ = true;
  }
  void SetWeekText(std::string_view text) {
    weekText_ = text;
    weekTextKnown_ = true;
    weekSource_ = nullptr;
  }

  // The week days in force, for a new entry: the entries under one "WEEK:" line share its text.
  void GiveWeekDays(ForumEntry& entry) {
    if (weekText_.empty()) return;
    if (weekSource_) {
      entry.weekDays.ShareFrom(*weekSource_);
    } else {
      entry.weekDays.AssignIn(entry.ReadArena(), weekText_);
      weekSource_ = &entry.weekDays;
    }
  }

  ForumEntry& Start(std::string_view name, std::string_view whole, bool isMail) {
    EndEntry();
    labelled_ = false;
    auto entry = std::make_unique<ForumEntry>();
    entry->ReadWith(script_.arena_);
    entry->name.AssignIn(entry->ReadArena(), name);
    entry->isMail = isMail ? 1 : 0;
    if (!weekOnKnown_) startedBeforeWeekOn_ = script_.entries_.size() + 1;
    if (!weekTextKnown_) startedBeforeWeekText_ = script_.entries_.size() + 1;
    if (!isMail) {
      if (whole.starts_with("T:")) {
        entry->patrolMode = kPatrolOnce;
      } else if (whole.starts_with("TT:")) {
        entry->patrolMode = kPatrolPaused;
      } else {
        entry->patrolMode = weekOn_ ? kPatrolWeekDays : kPatrolDaily;
      }
      if (weekTextKnown_) GiveWeekDays(*entry);
    }
    current_ = entry.get();
    started_ = true;
    script_.entries_.push_back(std::move(entry));
    return *current_;
  }

  void TakeCommand(std::string_view line) {
    switch (current_->ParseCommandLine(line)) {
      case CommandFate::Taken:
      case CommandFate::Regenerated:
        break;
      case CommandFate::Comment:
        Drop(DropReason::Comment, line);
        break;
      case CommandFate::NotTaken:
        Drop(DropReason::UnknownCommand, line);
        break;
      case CommandFate::MailCommand:
        Drop(DropReason::MailCommand, line);
        break;
    }
  }

  void TakeGlobalLine(std::string_view line) {
    PatrolScript& s = script_;
    auto has = [&](std::string_view option) { return line.find(option) != std::string_view::npos; };
    if (line.starts_with("MODE:")) {
      s.modeLine = 1;
      if (has("CTRL:ON")) s.ctrlOn = 1;
      if (has("MENU:ON")) s.menuOn = 1;
      if (has("PAGE:ON")) s.pageOn = 1;
      if (has("READ:N")) s.readByNumber = 1;
    } else if (line.starts_with("@:BILL")) {
      s.bill = 1;
    } else if (line.starts_with("@:TIME")) {
      s.clock = 1;
    } else if (TakeAnnouncement(line)) {
      // one item of newsItems
    } else if (line.starts_with("NEW")) {
      s.news = 1;
    } else {
      Drop(line.starts_with('*') ? DropReason::Comment : DropReason::UnknownGlobalLine, line);
    }
  }

  // "\tNEW:3", "\t@:NEW:3", "\tP@:960301:NEW:4": every such line adds its item, with the
  // prefix in front, as the writer's items rule writes it.
  bool TakeAnnouncement(std::string_view line) {
    if (!line.starts_with('\t')) return false;
    line.remove_prefix(1);
    size_t at = FindCommandKeyword(line, "NEW:");
    if (at == std::string_view::npos) return false;
    std::string item = std::string(line.substr(0, at)) + std::string(line.substr(at + 4));
    if (!item.empty()) {
      std::string& items = script_.newsItems;
      if (!items.empty()) items += ' ';
      items += item;
    }
    return true;
  }

  PatrolScript& script_;
  std::vector<DroppedLine>* dropped_;
  Region region_ = Region::Header;
  ForumEntry* current_ = nullptr;
  bool labelled_ = false;  // the current entry's block had a label line
  bool weekOn_ = false;
  bool weekOnKnown_ = true;
  std::string weekText_;
  bool weekTextKnown_ = true;
  size_t startedBeforeWeekOn_ = 0;
  size_t startedBeforeWeekText_ = 0;
  const EntryText* weekSource_ = nullptr;  // the first entry given weekText_
  long number_ = 0;
  bool started_ = false;
};

namespace {
// Follows the lines of the file as the reader cuts them, to tell where a save would write a
// line otherwise: over 127 bytes, with CRs that are no line ends to the reader.
class LineWatch {
 public:
  explicit LineWatch(std::vector<ChangedLine>* changes) : changes_(changes) {}
  void Piece(std::string_view chunk, long number, bool startsLine, bool inBody) {
    if (!changes_) return;  // nobody asked: a plain load does not count
    if (startsLine) {
      number_ = number;
      inBody_ = inBody;
    }
    length_ += chunk.size();
    ++pieces_;
    crs_ += std::count(chunk.begin(), chunk.end(), '\r');
  }
  // The line ended (at its LF or at the end of the file).
  void End() {
    if (changes_ && length_ > platform::ChunkReader::kChunk) {
      ChangeKind kind = crs_ > 0 ? ChangeKind::LoneCr : inBody_ ? ChangeKind::LongBodyLine : ChangeKind::LongLine;
      changes_->push_back(ChangedLine{number_, kind, static_cast<long long>(length_), pieces_, {}});
    }
    length_ = 0;
    pieces_ = 0;
    crs_ = 0;
  }

 private:
  std::vector<ChangedLine>* changes_;
  long number_ = 0;
  bool inBody_ = false;
  size_t length_ = 0;
  long pieces_ = 0;
  long crs_ = 0;
};
}  // namespace

namespace {
// A piece of a long line that the reader took as more than a command line of its entry.
template <typename Reader>
void NotePiece(std::vector<ChangedLine>& changes, const Reader& reader, bool wasInBody, std::string_view piece,
               long number, long long offset) {
  if (reader.StartedEntry()) {
    changes.push_back(ChangedLine{number, ChangeKind::PieceStartsEntry, offset, 0, std::string(piece)});
  } else if (wasInBody && reader.InFooter()) {
    changes.push_back(ChangedLine{number, ChangeKind::PieceEndsBody, offset, 0, std::string(piece)});
  }
}
}  // namespace

bool PatrolScript::ReadFailed() {
  loadError_ = LoadError::ReadFailed;
  DeleteAllEntries();
  ClearHeaderFooter();
  return false;
}

long PatrolScript::ReadLines(platform::ChunkReader& file, Reader& reader, std::vector<ChangedLine>* changes) {
  LineWatch watch(changes);
  std::string_view chunk;
  long lineNumber = 1;
  bool atLineStart = true;
  long long lineOffset = 0;  // where the chunk starts in its line
  while (file.ReadChunkView(chunk)) {
    const long number = lineNumber;
    const bool startedLine = atLineStart;
    if (startedLine) lineOffset = 0;
    const long long pieceOffset = lineOffset;
    lineOffset += static_cast<long long>(chunk.size());
    atLineStart = !chunk.empty() && chunk.back() == '\n';
    if (atLineStart) {
      chunk.remove_suffix(1);
      ++lineNumber;
    }
    // A header line that starts the body counts as the body's (its rest is read there).
    watch.Piece(chunk, number, startedLine, reader.InBody() || (startedLine && chunk.starts_with("*---")));
    if (atLineStart) watch.End();
    if (!chunk.empty()) {
      const bool wasInBody = reader.InBody();
      reader.Take(chunk, number);
      if (!startedLine && changes) NotePiece(*changes, reader, wasInBody, chunk, number, pieceOffset);
    } else if (startedLine) {
      reader.DropAt(number, DropReason::EmptyLine, chunk);
    }
  }
  watch.End();
  reader.EndEntry();
  return lineNumber;
}

bool PatrolScript::Read(platform::ChunkReader& file, std::vector<DroppedLine>* dropped,
                        std::vector<ChangedLine>* changes) {
  Reader reader(*this, dropped);
  const long lineNumber = ReadLines(file, reader, changes);
  // From here on the entries may be copied to other threads: later changes get texts of their own.
  if (arena_.get()) arena_.get()->Seal();
  if (file.Failed()) return ReadFailed();
  if (file.BytesAfterEndMark() > 0) {
    bytesAfterEndMark_ = file.BytesAfterEndMark();
    endMarkLine_ = lineNumber;
    if (changes) changes->push_back(ChangedLine{lineNumber, ChangeKind::EndMark, bytesAfterEndMark_, 0, {}});
  }
  return true;
}

namespace {

// Where the last line in bytes[from, size) that begins with "F" (the head line of a forum
// or of the MAIL entry) starts, after its line feed; 0 when there is none.
size_t LastEntryStart(const char* bytes, size_t size, size_t from) {
  size_t end = size - 1;  // a line start needs its first byte
  while (end > from) {
    const void* lf = ::memrchr(bytes + from, '\n', end - from);
    if (!lf) return 0;
    const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - bytes);
    if (bytes[at + 1] == 'F') return at + 1;
    end = at;
  }
  return 0;
}

// Where the first part may end: after the line that ends the header ("*---" at a line's
// start), at the last entry; 0 when the bytes hold no such place yet.
size_t FirstPartEnd(const char* bytes, size_t size) {
  const std::string_view text(bytes, size);
  size_t body = text.starts_with("*---") ? 0 : text.find("\n*---");
  if (body == std::string_view::npos) return 0;
  return LastEntryStart(bytes, size, body + 1);
}

// Reads a file's blocks ahead, several at once (copying from the system's cache takes a
// while), each into room behind a head where the tail of the part before it can go. The
// blocks come in the file's order; the caller takes each as read (ChunkReader::TakeRaw).
class BlocksAhead {
 public:
  static constexpr size_t kHead = 64 << 10;
  struct Block {
    std::unique_ptr<char[]> held;  // kHead bytes, then the block's
    long long got = 0;             // what ReadRawAt gave
    int error = 0;
  };

  BlocksAhead(const platform::ChunkReader& file, size_t blockSize) : file_(file), blockSize_(blockSize) {}

  Block Next() {
    while (blocks_.size() < next_ + kReadAhead) HandRead();
    readers_.WaitFor(next_);
    return std::move(blocks_[next_++]);
  }

 private:
  static constexpr size_t kReaders = 3, kReadAhead = 6;
  void HandRead() {
    Block& block = blocks_.emplace_back();
    block.held = std::make_unique_for_overwrite<char[]>(kHead + blockSize_);
    const auto offset = static_cast<long long>(blocks_.size() - 1) * static_cast<long long>(blockSize_);
    readers_.Hand([this, &block, offset] {
      block.got = file_.ReadRawAt(offset, block.held.get() + kHead, blockSize_);
      block.error = errno;
    });
  }
  const platform::ChunkReader& file_;
  const size_t blockSize_;
  std::deque<Block> blocks_;  // the readers write into them: destroyed after the readers
  size_t next_ = 0;
  platform::WorkCrew readers_{kReaders};
};

}  // namespace

struct PatrolScript::Part {
  std::unique_ptr<char[]> held;  // holds the part's bytes, freed once read
  char* bytes = nullptr;
  size_t size = 0;
  std::unique_ptr<PatrolScript> script;  // a later part's entries and footer (the first reads into the script)
  std::unique_ptr<Reader> reader;
  std::vector<DroppedLine> dropped;  // a later part's, numbered from its first line
  std::vector<ChangedLine> changes;
  long lines = 0;
  bool endMark = false;  // holds a Ctrl-Z: the file is read again in one go
};

bool PatrolScript::ReadOpened(platform::ChunkReader& file, const std::function<bool(platform::ChunkReader&)>& reopen,
                              std::vector<DroppedLine>* dropped, std::vector<ChangedLine>* changes) {
  const size_t droppedBefore = dropped ? dropped->size() : 0;
  const size_t changesBefore = changes ? changes->size() : 0;
  switch (ReadInParts(file, dropped, changes)) {
    case PartsRead::Done:
      return true;
    case PartsRead::Failed:
      return false;
    case PartsRead::InOneGo:
      break;
    case PartsRead::Again:
      ClearForLoad();
      if (dropped) dropped->resize(droppedBefore);
      if (changes) changes->resize(changesBefore);
      if (!reopen(file)) {
        loadError_ = LoadError::Unreadable;
        return false;
      }
      break;
  }
  return Read(file, dropped, changes);
}

PatrolScript::PartsRead PatrolScript::ReadInParts(platform::ChunkReader& file, std::vector<DroppedLine>* dropped,
                                                  std::vector<ChangedLine>* changes) {
  const PartSizes sizes = Parts();
  const size_t threads = sizes.Threads();
  if (threads < 2 || file.FileSize() < static_cast<long long>(sizes.inPartsFrom)) return PartsRead::InOneGo;
  LabelText();  // made before the threads start, which only read it
  std::deque<Part> parts;
  std::mutex arenaMutex;
  std::vector<ArenaRef> arenas, idle;  // one arena for each thread at work
  auto readPart = [&](Part& part, bool first) {
    ArenaRef arena;
    {
      std::lock_guard lock(arenaMutex);
      if (idle.empty()) {
        arena = arenas.emplace_back(ArenaRef::Make());
      } else {
        arena = std::move(idle.back());
        idle.pop_back();
      }
    }
    PatrolScript& into = first ? *this : *part.script;
    into.arena_ = arena;
    part.reader = std::make_unique<Reader>(into, first ? dropped : dropped ? &part.dropped : nullptr, !first);
    platform::ChunkReader memory;
    memory.OpenMemory(part.bytes, part.size);
    part.lines = ReadLines(memory, *part.reader, first ? changes : changes ? &part.changes : nullptr) - 1;
    part.endMark = memory.MetEndMark();
    part.held.reset();
    std::lock_guard lock(arenaMutex);
    idle.push_back(std::move(arena));
  };

  bool inOneGo = false;  // no place to end a part
  {
    platform::WorkCrew crew(threads);
    BlocksAhead blocks(file, sizes.partBytes);
    std::unique_ptr<char[]> carry;  // the bytes read behind the last part
    size_t carried = 0;
    bool atEnd = false;
    while (!atEnd) {
      BlocksAhead::Block block = blocks.Next();
      char* read = block.held.get() + BlocksAhead::kHead;
      if (!file.TakeRaw(read, block.got, block.error)) break;
      const auto got = static_cast<size_t>(block.got);
      atEnd = got < sizes.partBytes;
      // The part's bytes: the tail of the last part, then the block.
      std::unique_ptr<char[]> held;
      char* bytes;
      if (carried <= BlocksAhead::kHead) {
        held = std::move(block.held);
        bytes = read - carried;
      } else {
        held = std::make_unique_for_overwrite<char[]>(carried + got);
        bytes = held.get();
        std::memcpy(bytes + carried, read, got);
      }
      if (carried > 0) std::memcpy(bytes, carry.get(), carried);
      const size_t size = carried + got;
      size_t end = size;
      if (!atEnd) {
        end = parts.empty() ? FirstPartEnd(bytes, size) : LastEntryStart(bytes, size, 0);
        if (end == 0) {
          inOneGo = size >= sizes.longestPart;
          if (inOneGo) break;
        }
      }
      carried = size - end;
      carry = std::make_unique_for_overwrite<char[]>(carried);
      if (carried > 0) std::memcpy(carry.get(), bytes + end, carried);
      if (end == 0 && !(atEnd && parts.empty())) continue;  // an empty file is one empty part
      Part& part = parts.emplace_back();
      part.held = std::move(held);
      part.bytes = bytes;
      part.size = end;
      const bool first = parts.size() == 1;
      if (!first) part.script = std::make_unique<PatrolScript>();
      crew.Hand([&readPart, &part, first] { readPart(part, first); });
      crew.WaitUntilBelow(threads + 2);  // only so many parts wait in memory
    }
  }  // every part handed in is read

  for (ArenaRef& arena : arenas) arena.get()->Seal();
  if (file.Failed()) {
    ReadFailed();
    return PartsRead::Failed;
  }
  const bool joinable = std::all_of(parts.begin(), parts.empty() ? parts.end() : parts.end() - 1,
                                    [](const Part& part) { return part.reader->InBody(); }) &&
                        std::none_of(parts.begin(), parts.end(), [](const Part& part) { return part.endMark; });
  if (inOneGo || !joinable) return PartsRead::Again;
  // The arenas are sealed: the week days a later part's entries take from before it are
  // texts of their own.
  bool weekOn = parts.front().reader->WeekOn();
  std::string weekText = parts.front().reader->WeekText();
  long firstLine = parts.front().lines + 1;
  size_t total = entries_.size();
  for (const Part& part : parts) total += part.script ? part.script->entries_.size() : 0;
  entries_.reserve(total);
  for (size_t k = 1; k < parts.size(); ++k) {
    JoinPart(parts[k], weekOn, weekText, firstLine, dropped, changes);
    firstLine += parts[k].lines;
  }
  return PartsRead::Done;
}

void PatrolScript::JoinPart(Part& part, bool& weekOn, std::string& weekText, long firstLine,
                            std::vector<DroppedLine>* dropped, std::vector<ChangedLine>* changes) {
  const Reader& reader = *part.reader;
  std::vector<std::unique_ptr<ForumEntry>>& entries = part.script->entries_;
  // A mode the head line did not set ("T:", "TT:") was read as daily.
  for (size_t i = 0; weekOn && i < reader.StartedBeforeWeekOn(); ++i) {
    ForumEntry& entry = *entries[i];
    if (!entry.isMail && entry.patrolMode == kPatrolDaily) entry.patrolMode = kPatrolWeekDays;
  }
  for (size_t i = 0; !weekText.empty() && i < reader.StartedBeforeWeekText(); ++i) {
    if (!entries[i]->isMail) entries[i]->weekDays = weekText;
  }
  if (reader.WeekOnKnown()) weekOn = reader.WeekOn();
  if (reader.WeekTextKnown()) weekText = reader.WeekText();
  for (auto& entry : entries) entries_.push_back(std::move(entry));
  const long shift = firstLine - 1;
  if (dropped) {
    for (DroppedLine& line : part.dropped)
      dropped->push_back(DroppedLine{line.lineNumber + shift, line.reason, std::move(line.text)});
  }
  if (changes) {
    for (ChangedLine& line : part.changes) {
      line.lineNumber += shift;
      changes->push_back(std::move(line));
    }
  }
  for (std::string& line : part.script->footerLines) footerLines.push_back(std::move(line));
  part.reader.reset();
  part.script.reset();
}

}  // namespace tesselin
