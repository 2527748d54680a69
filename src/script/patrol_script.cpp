#include "script/patrol_script.h"

#include <algorithm>

#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "script/block_writer.h"

namespace tesselin {

std::string LoadErrorText(LoadError error) {
  switch (error) {
    case LoadError::None:
      return "no error";
    case LoadError::Unreadable:
      return "the script file exists but cannot be read";
    case LoadError::ReadFailed:
      return "reading the script file failed part way";
    case LoadError::NotCreated:
      return "the script file does not exist and cannot be created";
  }
  return "unknown error";
}

platform::LogicalFont DefaultEditFont() {
  platform::LogicalFont font;
  font.charset = platform::kShiftJisCharset;
  font.pitchAndFamily = platform::kFixedPitch;
  return font;
}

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
  Reader(PatrolScript& script, std::vector<DroppedLine>* dropped) : script_(script), dropped_(dropped) {}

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
      weekOn_ = false;
      SetWeekText({});
    } else if (line.starts_with("WEEK:")) {
      weekOn_ = true;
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
        if (!line.starts_with("HP:")) return false;
        {
          ForumEntry& entry = Start(line.substr(3), whole, false);
          entry.isHp = 1;
          entry.DeriveNewPostFile();
        }
        return true;
      case 'P':
        if (!line.starts_with("PATIO:")) return false;
        {
          ForumEntry& entry = Start(line.substr(6), whole, false);
          entry.isPatio = 1;
          entry.DeriveNewPostFile();
        }
        return true;
      case 'B':
        if (!line.starts_with("BBS")) return false;
        Start("BBS", whole, false).isBbs = 1;
        return true;
      default:
        return false;
    }
  }

  static void SetLabel(ForumEntry& entry, const std::string& prefix, std::string_view rest) {
    entry.label.AssignIn(entry.ReadArena(), prefix, rest);
  }

  void SetWeekText(std::string_view text) {
    weekText_ = text;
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
    if (!isMail) {
      if (whole.starts_with("T:")) {
        entry->patrolMode = kPatrolOnce;
      } else if (whole.starts_with("TT:")) {
        entry->patrolMode = kPatrolPaused;
      } else {
        entry->patrolMode = weekOn_ ? kPatrolWeekDays : kPatrolDaily;
      }
      GiveWeekDays(*entry);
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
  std::string weekText_;
  const EntryText* weekSource_ = nullptr;  // the first entry given weekText_
  long number_ = 0;
  bool started_ = false;
};

PatrolScript::PatrolScript() { Reset(); }

void PatrolScript::Reset() {
  entries_.clear();
  modified = modeLine = bill = ctrlOn = menuOn = news = pageOn = readByNumber = clock = 0;
  newsItems.clear();
  editFont = DefaultEditFont();
}

void PatrolScript::ClearHeaderFooter() {
  headerLines.clear();
  footerLines.clear();
}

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

// Announcement lines add to newsItems: a second load must not double them.
void PatrolScript::ClearForLoad() {
  loadError_ = LoadError::None;
  bytesAfterEndMark_ = 0;
  endMarkLine_ = 0;
  DeleteAllEntries();
  newsItems.clear();
  ClearHeaderFooter();
  arena_ = ArenaRef::Make();
}

bool PatrolScript::Load(std::vector<DroppedLine>* dropped, std::vector<ChangedLine>* changes) {
  ClearForLoad();
  read_.host.reset();
  auto host = platform::Dos().Resolve(ScriptPath());
  platform::ChunkReader file;
  switch (file.Open(ScriptPath())) {
    case platform::OpenResult::Missing:
      if (!MakeDefaultScript()) return false;
      StampFile();
      return true;
    case platform::OpenResult::Unreadable:
      loadError_ = LoadError::Unreadable;
      return false;
    case platform::OpenResult::Ok:
      break;
  }
  // Stamped as it is read: the file opened, and the bytes read (one reading, not two). A change
  // made while it reads shows at the save.
  file.HashWhatIsRead();
  if (!Read(file, dropped, changes)) return false;
  read_ = {host, file.StampOfWhatWasRead()};
  return true;
}

bool PatrolScript::LoadFromHost(const std::filesystem::path& hostPath) {
  ClearForLoad();
  platform::ChunkReader file;
  if (file.OpenHost(hostPath) != platform::OpenResult::Ok) {
    loadError_ = LoadError::Unreadable;
    return false;
  }
  return Read(file, nullptr, nullptr);
}

bool PatrolScript::Read(platform::ChunkReader& file, std::vector<DroppedLine>* dropped,
                        std::vector<ChangedLine>* changes) {
  Reader reader(*this, dropped);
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
  // From here on the entries may be copied to other threads: later changes get texts of their own.
  if (arena_.get()) arena_.get()->Seal();
  if (file.Failed()) {
    loadError_ = LoadError::ReadFailed;
    DeleteAllEntries();
    ClearHeaderFooter();
    return false;
  }
  if (file.BytesAfterEndMark() > 0) {
    bytesAfterEndMark_ = file.BytesAfterEndMark();
    endMarkLine_ = lineNumber;
    if (changes) changes->push_back(ChangedLine{lineNumber, ChangeKind::EndMark, bytesAfterEndMark_, 0, {}});
  }
  return true;
}

void PatrolScript::StampFile(const std::optional<platform::StampHash>& written) {
  read_.host = platform::Dos().Resolve(ScriptPath());
  if (!read_.host) {
    read_.stamp = {};
    return;
  }
  // The hash of the bytes just written stands for the file's when the file holds as many:
  // it is not read back.
  read_.stamp = platform::StampOf(*read_.host);
  if (written && read_.stamp.exists && read_.stamp.size == written->Size()) {
    read_.stamp.hashed = true;
    read_.stamp.hash = written->Value();
  } else {
    read_.stamp = platform::StampOf(*read_.host, true);
  }
}

bool PatrolScript::UnchangedOnDisk() const { return read_.UnchangedAt(ScriptPath()); }

// Only for a script that does not exist: an existing one is never truncated.
bool PatrolScript::MakeDefaultScript() {
  platform::TextWriter created;
  if (!created.Open(ScriptPath(), platform::WriteMode::CreateNew) || !created.Close()) {
    loadError_ = LoadError::NotCreated;
    return false;
  }
  headerLines = {"CRT:OFF", "SCADATE:999"};
  footerLines = {"MCHK", platform::Sjis("WEEK:月:3"), "\tBILL", "WEEK:OFF", "CRT:ON", "LCUT:FIN"};
  return true;
}

bool PatrolScript::Save() {
  // Every folder is listed at most once for the whole save.
  platform::DosFileSystem::LookupScope scope(platform::Dos());
  platform::FileReplacement file;
  if (!file.Begin(ScriptPath())) return false;
  file.Writer().HashWhatIsWritten();
  if (!WriteBody(file.Writer())) {
    const platform::FileError error = file.Writer().Error();
    file.Abandon();
    platform::SetLastFileError(error.kind, error.code);
    return false;
  }
  if (!file.Commit()) return false;
  StampFile(file.Writer().HashOfWhatWasWritten());
  return true;
}

bool PatrolScript::WriteContent(platform::TextWriter& out) {
  platform::DosFileSystem::LookupScope scope(platform::Dos());
  return WriteBody(out);
}

bool PatrolScript::WriteBody(platform::TextWriter& out) {
  for (const std::string& line : headerLines) out.WriteLine(line);
  out.Write("*-------\n");
  if (modeLine) {
    out.Write("MODE:");
    if (ctrlOn) out.Write("CTRL:ON ");
    out.Write(menuOn ? "MENU:ON " : "MENU:OFF ");
    out.Write(pageOn ? "PAGE:ON " : "PAGE:OFF ");
    out.Write(readByNumber ? "READ:N\n" : "READ:P\n");
  }
  if (bill) out.Write("@:BILL\n");
  if (clock) out.Write("@:TIME\n");
  if (news) out.Write("NEW\n");
  WriteItems(out, newsItems, "NEW:", "\n", false);
  WriteEntries(out);
  out.Write("*END----\n");
  for (const std::string& line : footerLines) out.WriteLine(line);
  return !out.Failed();
}

// The entries grouped by kind: MAIL, BBS, HP, PATIO, then the forums.
void PatrolScript::WriteEntries(platform::TextWriter& out) {
  OutgoingFiles outgoing;
  // The MAIL entry asks for no files and scans no libraries.
  for (auto& entry : entries_) {
    if (entry->isMail) WriteBlock(*entry, {}, out);
  }
  const BlockFolders areas{patioHpDir, {}};
  bool firstBbs = true;
  for (auto& entry : entries_) {
    if (!entry->isBbs) continue;
    // Only the first BBS entry can ask to send the board files.
    WriteBlock(*entry, firstBbs ? areas : BlockFolders{}, out);
    firstBbs = false;
  }
  for (auto& entry : entries_) {
    if (entry->isHp) WriteBlock(*entry, areas, out);
  }
  for (auto& entry : entries_) {
    if (entry->isPatio) WriteBlock(*entry, areas, out);
  }
  const BlockFolders forums{forumDir, scanDir};
  for (auto& entry : entries_) {
    if (!entry->IsForum()) continue;
    if (!(entry->mesOn && entry->libOn)) LoadListFiles(*entry, nullptr, mesLibDir);
    WriteBlock(*entry, forums, out, &outgoing);
  }
}

bool PatrolScript::IsModified() const {
  if (modified) return true;
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const auto& entry) { return !entry->isMail && entry->changed; });
}

ForumEntry* PatrolScript::EntryAt(size_t index) const {
  return index < entries_.size() ? entries_[index].get() : nullptr;
}

bool PatrolScript::DeleteEntryAt(size_t index) {
  if (index >= entries_.size()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  modified = 1;
  return true;
}

ForumEntry* PatrolScript::FindEntry(std::string_view name) const {
  for (const auto& entry : entries_) {
    if (entry->name == name) return entry.get();
  }
  return nullptr;
}

size_t PatrolScript::InsertEntryAt(size_t index, std::unique_ptr<ForumEntry> entry) {
  index = std::min(index, entries_.size());
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
  return index;
}

bool PatrolScript::MoveEntry(size_t from, size_t to) {
  if (from >= entries_.size() || to >= entries_.size()) return false;
  auto first = entries_.begin();
  auto f = static_cast<std::ptrdiff_t>(from), t = static_cast<std::ptrdiff_t>(to);
  if (from < to) {
    std::rotate(first + f, first + f + 1, first + t + 1);
  } else if (from > to) {
    std::rotate(first + t, first + f, first + f + 1);
  }
  return true;
}

}  // namespace tesselin
