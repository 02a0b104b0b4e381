/*
 * Implements a component ownership tree, byte streams and string lists. Each component keeps the
 * components it owns and a two-way list of free-notification links; destroying one unlinks and
 * tells every linked component, then deletes its owned components from the last one back. TStream
 * builds Size and ReadRemaining from the virtual Seek and Read; TMemoryStream works over a
 * std::string, and TFileStream works over a descriptor and refuses anything that is not a regular
 * file. TStrings builds most list operations from the virtual Get, Insert, Delete and PutObject,
 * and counts update brackets. TStringList stores its lines in a TLineStore, adds sorting,
 * duplicate handling and owned objects, and raises OnChanging and OnChange only outside an update
 * bracket.
 */
#include "vcl/Classes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "vcl/CodePage.h"
#include "vcl/FileNames.h"

// ---------------------------------------------------------------------------------------------------
// TPersistent

void TPersistent::Assign(TPersistent* Source) {
  // Source's AssignTo decides the copy; the base AssignTo calls back AssignError on the
  // destination, so an unsupported pair raises EConvertError such as "Cannot assign a TStream to a
  // TStringList".
  if (Source != nullptr) {
    Source->AssignTo(this);
    return;
  }
  // A null source gives "Cannot assign a nil to a ..." with this object's class name.
  AssignError(nullptr);
}

// AssignError runs on Dest, so ClassName() in the message is the destination's and Source names
// the object being copied.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  const std::string sourceName = Source ? Source->ClassName() : std::string("nil");
  throw EConvertError("Cannot assign a " + sourceName + " to a " + ClassName());
}

// ---------------------------------------------------------------------------------------------------
// TComponent

TComponent::TComponent(TComponent* AOwner) {
  // Registering through InsertComponent sends opInsert to the owner and to everything it already
  // owns.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Marks this component and all its owned descendants csDestroying before any link is told or any
  // child is freed, so Notification handlers can check IsDestroying.
  Destroying();
  // Tell every linked component first, so none keeps a dangling reference while the owned ones go.
  while (!freeNotifies_.empty()) {
    // Both directions of the link are removed before the other component is told, so it holds no
    // pointer to this one when its Notification runs.
    TComponent* other = freeNotifies_.back();
    freeNotifies_.pop_back();
    auto& back = other->freeNotifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    other->Notification(this, opRemove);
  }
  // Owned components go before the owner leaves its own owner, and each is deleted with owner_
  // already cleared.
  DestroyComponents();
  // Null when the owner's DestroyComponents is deleting this component; otherwise the owner drops
  // it and sends opRemove.
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SetName(const std::string& NewName) { name_ = NewName; }

TComponent* TComponent::FindComponent(const std::string& AName) const {
  // An empty name never matches, not even an unnamed component.
  if (AName.empty()) return nullptr;
  // The first match in insertion order is returned.
  for (TComponent* c : components_)
    if (SameText(c->Name(), AName)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // A component moving from another owner is removed there first, so that owner's list gets
  // opRemove.
  if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
  components_.push_back(AComponent);
  AComponent->owner_ = this;
  // owner_ is already set when the handlers run.
  NotifyAll(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  auto it = std::find(components_.begin(), components_.end(), AComponent);
  // A component this one does not own is ignored and no notification is sent.
  if (it == components_.end()) return;
  NotifyAll(AComponent, opRemove);
  // The position is searched for again because handlers run by NotifyAll may have changed
  // components_, which can invalidate it.
  components_.erase(std::find(components_.begin(), components_.end(), AComponent));
  AComponent->owner_ = nullptr;
}

void TComponent::NotifyAll(TComponent* AComponent, TOperation Operation) {
  // A copy: a handler may add or remove components while it is told.
  const std::vector<TComponent*> snapshot = components_;
  // Every owned component except the subject is told, and then the owner itself.
  for (TComponent* c : snapshot)
    if (c != AComponent) c->Notification(AComponent, Operation);
  Notification(AComponent, Operation);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // The child leaves the list and loses owner_ before it is deleted, so its destructor does not
    // call RemoveComponent again. Only this owner gets opRemove; its other owned components are
    // not told.
    components_.pop_back();
    last->owner_ = nullptr;
    Notification(last, opRemove);
    delete last;
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  // Null and self links are ignored. The link is stored on both sides once, so destroying either
  // component tells the other.
  if (AComponent == nullptr || AComponent == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
    freeNotifies_.push_back(AComponent);
  if (std::find(AComponent->freeNotifies_.begin(), AComponent->freeNotifies_.end(), this) ==
      AComponent->freeNotifies_.end())
    AComponent->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  // Drops both directions; a link that is not there is ignored.
  if (AComponent == nullptr) return;
  auto drop = [](std::vector<TComponent*>& list, TComponent* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
  };
  drop(freeNotifies_, AComponent);
  drop(AComponent->freeNotifies_, this);
}

void TComponent::Notification(TComponent* /*AComponent*/, TOperation /*Operation*/) {}

// EndLoading calls Loaded only while csLoading is set, so clearing it here keeps a second
// EndLoading from running Loaded again.
void TComponent::Loaded() { state_.Exclude(TComponentStateItem::csLoading); }

void TComponent::BeginLoading() {
  // The flag is set top-down over the whole owned tree.
  state_.Include(TComponentStateItem::csLoading);
  for (TComponent* c : components_) c->BeginLoading();
}

void TComponent::EndLoading() {
  // Owned components finish first, so an owner's Loaded runs after all of theirs. The snapshot
  // keeps the loop valid if a Loaded adds or removes components.
  const std::vector<TComponent*> snapshot = components_;
  for (TComponent* c : snapshot) c->EndLoading();
  if (IsLoading()) Loaded();
}

void TComponent::Destroying() {
  // Stops the recursion at a subtree that is already marked.
  if (IsDestroying()) return;
  state_.Include(TComponentStateItem::csDestroying);
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::SetComponentState(TComponentStateItem item, bool on) {
  if (on)
    state_.Include(item);
  else
    state_.Exclude(item);
}

// ---------------------------------------------------------------------------------------------------
// Streams

std::int64_t TStream::Size() {
  // Seeks to the end for the size and then restores the position. The result is whatever Seek
  // returns at the end, so a failing file seek gives -1.
  const std::int64_t here = Seek(0, soCurrent);
  const std::int64_t end = Seek(0, soEnd);
  Seek(here, soBeginning);
  return end;
}

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  // A zero count never calls Read.
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

std::string TStream::ReadRemaining() {
  std::string out;
  const std::int64_t size = Size();
  const std::int64_t here = Position();
  // Reserves only when the size is known to exceed the position.
  if (size > here) out.reserve(static_cast<size_t>(size - here));
  char chunk[65536];
  for (;;) {
    const std::int64_t got = Read(chunk, sizeof chunk);
    // Stops at end of data; a file stream throws on a failed read instead of returning less than
    // zero.
    if (got <= 0) break;
    out.append(chunk, static_cast<size_t>(got));
  }
  // Fewer bytes than the stream holds: it shrank while it was read, and the text would be cut short.
  if (size > here && static_cast<std::int64_t>(out.size()) < size - here) ShrankWhileRead();
  return out;
}

void TStream::ShrankWhileRead() { throw EReadError("Stream read error"); }

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
  const std::int64_t available = Size() - position_;
  // available is negative when Seek put the position past the end; the clamp then copies nothing
  // and leaves the position unchanged.
  const std::int64_t n = std::max<std::int64_t>(0, std::min(Count, available));
  if (n > 0) std::memcpy(Buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  const size_t end = static_cast<size_t>(position_ + Count);
  // Writing past the end grows the string, and the gap is filled with zero bytes: writing 2 bytes
  // at position 10 into 4 bytes of data leaves 12 bytes, with bytes 4 to 9 zero.
  if (end > data_.size()) data_.resize(end);
  std::memcpy(data_.data() + position_, Buffer, static_cast<size_t>(Count));
  position_ += Count;
  return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const std::int64_t base = Origin == soBeginning ? 0 : (Origin == soCurrent ? position_ : Size());
  // A negative result is clamped to 0. A position past the end is kept, and only a later Write
  // fills up to it.
  position_ = std::max<std::int64_t>(0, base + Offset);
  return position_;
}

void TMemoryStream::Clear() {
  data_.clear();
  position_ = 0;
}

namespace {

TFileReadFault& ReadFault() {
  // Built on first use and empty until SetFileReadFault, so reads take the normal path.
  static TFileReadFault fault;
  return fault;
}

}  // namespace

void SetFileReadFault(TFileReadFault Fault) { ReadFault() = std::move(Fault); }

TFileStream::TFileStream(const std::string& FileName, unsigned Mode) : fileName_(FileName) {
  if (Mode == fmCreate) {
    // fmCreate truncates an existing file before anything is written; 0666 is then reduced by the
    // process umask.
    fd_ = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw EFCreateError("Cannot create file \"" + FileNameToText(FileName) + "\". " + std::strerror(errno));
    return;
  }
  const auto refuse = [&](const std::string& reason) {
    // A constructor that throws runs no destructor, so the descriptor must be closed here.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    throw EFRefusedError("Cannot open file \"" + FileNameToText(FileName) + "\". " + reason);
  };
  // Only the low two bits choose the access mode, and values 0 and 3 open read-only.
  const int access = (Mode & 3) == fmOpenWrite ? O_WRONLY : ((Mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY);
  // Without O_NONBLOCK opening a pipe waits for a writer, before there is anything to refuse.
  fd_ = ::open(FileName.c_str(), access | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) throw EFOpenError("Cannot open file \"" + FileNameToText(FileName) + "\". " + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd_, &info) != 0) refuse(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) refuse(std::strerror(EISDIR));
  // Pipes, devices and sockets are refused here, after the non-blocking open returned without
  // waiting.
  if (!S_ISREG(info.st_mode)) refuse("It is not a regular file");
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
  std::int64_t total = 0;
  while (total < Count) {
    ssize_t got = 0;
    // The hook is asked before each read with the current file offset; a non-zero result is
    // treated as a failed read with that errno.
    if (const int fault = ReadFault() ? ReadFault()(fileName_, ::lseek(fd_, 0, SEEK_CUR)) : 0) {
      errno = fault;
      got = -1;
    } else {
      got = ::read(fd_, static_cast<char*>(Buffer) + total, static_cast<size_t>(Count - total));
    }
    // An interrupted read is retried with the same remaining count.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EReadError("Cannot read file \"" + fileName_ + "\". " + std::strerror(errno));
    // Zero means end of file, so Read returns less than Count only at the end.
    if (got == 0) break;
    total += got;
  }
  return total;
}

void TFileStream::ShrankWhileRead() {
  throw EReadError("Cannot read file \"" + fileName_ + "\". It became shorter while it was read");
}

std::int64_t TFileStream::Write(const void* Buffer, std::int64_t Count) {
  std::int64_t total = 0;
  while (total < Count) {
    // Loops over partial writes. A zero or failed write (other than EINTR) ends the loop with a
    // short total, and WriteBuffer turns that into EWriteError.
    const ssize_t put = ::write(fd_, static_cast<const char*>(Buffer) + total, static_cast<size_t>(Count - total));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    total += put;
  }
  return total;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const int whence = Origin == soBeginning ? SEEK_SET : (Origin == soCurrent ? SEEK_CUR : SEEK_END);
  // Returns the new offset, or -1 when lseek fails.
  return ::lseek(fd_, Offset, whence);
}

bool TFileStream::Flush() { return ::fsync(fd_) == 0; }

// ---------------------------------------------------------------------------------------------------
// TStrings

void TStrings::Error(const std::string& Message, int Data) const {
  // Message is a format with one %d for Data.
  throw EStringListError(Format(Message.c_str(), Data));
}

void TStrings::Put(int Index, const std::string& S) {
  // The base Put deletes the line and inserts it again with the same object, so subclasses that
  // only provide Insert and Delete still work.
  TObject* object = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, object);
}

TObject* TStrings::GetObject(int /*Index*/) const { return nullptr; }
void TStrings::PutObject(int /*Index*/, TObject* /*AObject*/) {}

int TStrings::Add(const std::string& S) {
  // The base Add appends and returns the new index.
  const int at = Count();
  Insert(at, S);
  return at;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
  const int at = Add(S);
  // The base PutObject ignores the object, so only subclasses that override it keep one.
  PutObject(at, AObject);
  return at;
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::AddStrings(TStrings* Strings) {
  // One update bracket covers all the additions, so listeners get a single change pair.
  const TStringsUpdate update(*this);
  for (int i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
}

void TStrings::Exchange(int Index1, int Index2) {
  const TStringsUpdate update(*this);
  const std::string s1 = Get(Index1);
  TObject* o1 = GetObject(Index1);
  Put(Index1, Get(Index2));
  PutObject(Index1, GetObject(Index2));
  Put(Index2, s1);
  PutObject(Index2, o1);
}

void TStrings::Move(int CurIndex, int NewIndex) {
  // The same index is a no-op and opens no update bracket.
  if (CurIndex == NewIndex) return;
  const TStringsUpdate update(*this);
  const std::string s = Get(CurIndex);
  TObject* o = GetObject(CurIndex);
  // NewIndex counts in the shortened list: Move(0,2) on [a,b,c] first leaves [b,c], then inserts
  // at 2, giving [b,c,a].
  Delete(CurIndex);
  InsertObject(NewIndex, s, o);
}

int TStrings::IndexOf(const std::string& S) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareText(Get(i), S) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(TObject* AObject) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

int TStrings::IndexOfName(const std::string& Name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string s = Get(i);
    // Only the first '=' splits, so "A=B=C" has the name A; lines without '=' never match.
    const size_t eq = s.find('=');
    if (eq != std::string::npos && CompareText(s.substr(0, eq), Name) == 0) return i;
  }
  return -1;
}

void TStrings::Assign(TPersistent* Source) {
  // Any TStrings source is copied with its objects; any other source goes to TPersistent::Assign
  // and its AssignTo.
  if (auto* other = dynamic_cast<TStrings*>(Source)) {
    const TStringsUpdate update(*this);
    // Clear and the additions share one bracket, so a listener sees the copy as one change.
    Clear();
    AddStrings(other);
    return;
  }
  TPersistent::Assign(Source);
}

std::string TStrings::GetText() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    out += Get(i);
    // Every line, the last included, is followed by CR LF; an empty list gives an empty string.
    out += "\r\n";
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text, start, i - start);
      // CR LF counts as one break, while a lone CR or LF each end a line, so "a\r\rb" gives a, ""
      // and b.
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // A final break adds no empty line: "a\n" gives only "a", and "" gives no lines.
  if (start < n) lines.emplace_back(text, start, n - start);
  return lines;
}

void TStrings::SetText(const std::string& Text) {
  const TStringsUpdate update(*this);
  Clear();
  for (const std::string& line : SplitLines(Text)) Add(line);
}

std::string TStrings::CommaText() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    const std::string s = Get(i);
    if (i > 0) out += ',';
    // An item is quoted when it is empty or holds a space, comma, double quote or a control byte
    // below space.
    const bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos ||
                       std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; });
    if (!quote) {
      out += s;
      continue;
    }
    out += '"';
    for (char c : s) {
      // Quotes inside are doubled: a"b is written as "a""b".
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

void TStrings::SetCommaText(const std::string& Value) {
  const TStringsUpdate update(*this);
  Clear();
  size_t i = 0;
  const size_t n = Value.size();
  auto skipBlanks = [&] {
    while (i < n && static_cast<unsigned char>(Value[i]) <= ' ') ++i;
  };
  skipBlanks();
  while (i < n) {
    std::string item;
    if (Value[i] == '"') {
      ++i;
      while (i < n) {
        // A doubled quote stands for one quote and a lone quote ends the item; an unclosed quote
        // takes the rest of the text.
        if (Value[i] == '"') {
          if (i + 1 < n && Value[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += Value[i++];
      }
    } else {
      while (i < n && Value[i] != ',' && static_cast<unsigned char>(Value[i]) > ' ') item += Value[i++];
    }
    Add(item);
    skipBlanks();
    // One comma is consumed after each item. ",," gives two empty items and "a," gives only "a",
    // so a trailing comma adds nothing.
    if (i < n && Value[i] == ',') {
      ++i;
      skipBlanks();
    }
  }
}

std::string TStrings::Names(int Index) const {
  const std::string s = Get(Index);
  const size_t eq = s.find('=');
  // A line without '=' has an empty name.
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStrings::Values(const std::string& Name) const {
  const int i = IndexOfName(Name);
  if (i < 0) return std::string();
  const std::string s = Get(i);
  // IndexOfName matched only a line holding '=', so find cannot fail here.
  return s.substr(s.find('=') + 1);
}

void TStrings::SetValue(const std::string& Name, const std::string& Value) {
  const int i = IndexOfName(Name);
  // An empty value removes the entry, so SetValue never stores "Name=".
  if (Value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  if (i >= 0)
    Put(i, Name + "=" + Value);
  else
    Add(Name + "=" + Value);
}

void TStrings::BeginUpdate() {
  // The state changes while the count is still 0, so the list's OnChanging fires once for the whole update.
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

void TStrings::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored.
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) SetUpdateState(false);
}

// The base hook does nothing; TStringList uses it to raise its events.
void TStrings::SetUpdateState(bool /*Updating*/) {}

void TStrings::TakeLineBreaksFrom(std::string_view Text) {
  const size_t end = Text.find_first_of("\r\n");
  // Only the first line end decides: "a\r\nb\nc" gives CR LF, and a text with no break gives LF.
  if (end == std::string_view::npos)
    LineBreak = "\n";
  else if (Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n')
    LineBreak = "\r\n";
  else
    LineBreak = std::string(1, Text[end]);
  // A trailing CR or LF, whatever its kind, sets TrailingLineBreak.
  TrailingLineBreak = !Text.empty() && (Text.back() == '\n' || Text.back() == '\r');
}

void TStrings::LoadFromStream(TStream* Stream) {
  // Read first: a stream that fails leaves the lines as they were.
  const std::string text = Stream->ReadRemaining();
  // Has to run before SetText, because SetText does not touch LineBreak or TrailingLineBreak.
  TakeLineBreaksFrom(text);
  SetText(text);
}

void TStrings::SaveToStream(TStream* Stream) const {
  // Lines go out in blocks of about this size: a big text is never copied whole, and a file gets few
  // writes.
  constexpr size_t kBlock = 1 << 16;
  std::string block;
  block.reserve(kBlock + LineBreak.size());
  const auto flush = [&] {
    Stream->WriteBuffer(block.data(), static_cast<std::int64_t>(block.size()));
    block.clear();
  };
  // UTF-16 goes through Unicode; UTF-8 converts only lines with non-ASCII bytes, because ASCII is
  // the same in both. The code page and the by-line reading write their bytes unchanged.
  const bool utf16 = Encoding == teUtf16LE || Encoding == teUtf16BE;
  // In the encoding written, from the code page's bytes.
  const auto encoded = [&](std::string text) {
    if (utf16) return UnicodeToUtf16(AnsiToUnicode(text), Encoding == teUtf16BE);
    return Encoding == teUtf8 && !IsAscii(text) ? AnsiToUtf8(text) : text;
  };
  // The mark starts the first block; for the code page it is empty.
  if (ByteOrderMark) block = ByteOrderMarkOf(Encoding);
  // The break is converted once and reused after every line.
  const std::string lineBreak = encoded(LineBreak);
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    const std::string line = encoded(Get(i));
    // The block is flushed before it would pass kBlock: holding 60000 bytes, a 10000-byte line
    // first flushes those 60000.
    if (block.size() + line.size() > kBlock) flush();
    // A line longer than a block skips the buffer; its break still goes into the block, after the
    // line, so the order is kept.
    if (line.size() > kBlock)
      Stream->WriteBuffer(line.data(), static_cast<std::int64_t>(line.size()));
    else
      block += line;
    // Every line but the last gets a break, and the last one gets it only when TrailingLineBreak
    // is set.
    if (i + 1 < count || TrailingLineBreak) block += lineBreak;
  }
  // With no lines and no mark the block is empty and nothing is written.
  flush();
}

std::string ByteOrderMarkOf(TTextEncoding Encoding) {
  switch (Encoding) {
    case teUtf8: return "\xEF\xBB\xBF";
    case teUtf16LE: return "\xFF\xFE";
    case teUtf16BE: return "\xFE\xFF";
    // teCodePage and teUtf8ByLine have no mark.
    default: return {};
  }
}

void TStrings::LoadFromFile(const std::string& FileName) {
  // The list changes only after the whole file has been read, so an open or read error leaves the
  // lines as they were.
  TFileStream stream(FileName, fmOpenRead);
  LoadFromStream(&stream);
}

void TStrings::SaveToFile(const std::string& FileName) const {
  // fmCreate empties the file when it is opened, before any line is written.
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

// ---------------------------------------------------------------------------------------------------
// TStringList

TStringList::~TStringList() { FreeAllObjects(); }

void TStringList::FreeObject(TObject* object) {
  // Without OwnsObjects the caller keeps its objects, and deleting a line leaves them alone.
  if (OwnsObjects) delete object;
}

void TStringList::FreeAllObjects() {
  if (!OwnsObjects) return;
  // Objects are freed but the lines stay; each caller clears or replaces the store right after.
  for (size_t i = 0; i < store_.Size(); ++i) delete store_.Object(i);
}

void TStringList::CheckIndex(int Index) const {
  // Error throws, so an invalid index never reaches the store.
  if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
}

std::string TStringList::Get(int Index) const { return std::string(GetRef(Index)); }

std::string_view TStringList::GetRef(int Index) const {
  CheckIndex(Index);
  // The view points into the store and lasts only until that line changes.
  return store_.Text(static_cast<size_t>(Index));
}

void TStringList::Put(int Index, const std::string& S) {
  // A sorted list refuses Put, InsertObject and Exchange, so the base Move and Exchange fail on it
  // too.
  if (sorted_) Error("Operation not allowed on sorted list", 0);
  CheckIndex(Index);
  // Changing comes before the store is touched and Changed after it, so OnChanging sees the old
  // list.
  Changing();
  store_.SetText(static_cast<size_t>(Index), S);
  Changed();
}

TObject* TStringList::GetObject(int Index) const {
  CheckIndex(Index);
  return store_.Object(static_cast<size_t>(Index));
}

void TStringList::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  // The object being replaced is not freed, even with OwnsObjects.
  store_.SetObject(static_cast<size_t>(Index), AObject);
  Changed();
}

int TStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const std::string& S, TObject* AObject) {
  int at = Count();
  // Find sets at to the match or the insertion point. dupIgnore returns the existing index and
  // stores neither the string nor AObject; dupError throws; dupAccept inserts at at. An unsorted
  // list appends at Count.
  if (sorted_ && Find(S, at)) {
    if (Duplicates == dupIgnore) return at;
    if (Duplicates == dupError) Error("String list does not allow duplicates", 0);
  }
  InsertItem(at, S, AObject);
  return at;
}

void TStringList::Insert(int Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const std::string& S, TObject* AObject) {
  if (sorted_) Error("Operation not allowed on sorted list", 0);
  // Index may equal Count, which appends.
  if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
  InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
  Changing();
  store_.Insert(static_cast<size_t>(Index), S, AObject);
  Changed();
}

int TStringList::InsertLines(int Index, std::string_view Text) {
  if (sorted_) Error("Operation not allowed on sorted list", 0);
  if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
  Changing();
  const auto count = static_cast<int>(store_.InsertText(static_cast<size_t>(Index), Text));
  Changed();
  return count;
}

void TStringList::DeleteLines(int Index, int Number) {
  if (Number <= 0) return;
  CheckIndex(Index);
  // Checks the last line too: Index 3 and Number 2 on four lines checks index 4 and raises the
  // bounds error.
  CheckIndex(Index + Number - 1);
  Changing();
  // Objects are freed before their lines are erased.
  for (int i = Index; i < Index + Number; ++i) FreeObject(store_.Object(static_cast<size_t>(i)));
  store_.EraseRange(static_cast<size_t>(Index), static_cast<size_t>(Number));
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  // The object is read before the erase and freed after it.
  TObject* object = store_.Object(static_cast<size_t>(Index));
  store_.Erase(static_cast<size_t>(Index));
  FreeObject(object);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list raises no events.
  if (Count() == 0) return;
  Changing();
  FreeAllObjects();
  store_.Clear();
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  if (sorted_) Error("Operation not allowed on sorted list", 0);
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  store_.Swap(static_cast<size_t>(Index1), static_cast<size_t>(Index2));
  Changed();
}

int TStringList::IndexOf(const std::string& S) const {
  if (!sorted_) {
    // The linear search honours CaseSensitive, unlike the base IndexOf, which always uses
    // CompareText.
    for (int i = 0; i < Count(); ++i)
      if (CompareStrings(store_.Text(static_cast<size_t>(i)), S) == 0) return i;
    return -1;
  }
  int at = 0;
  return Find(S, at) ? at : -1;
}

void TStringList::SetText(const std::string& Text) {
  const TStringsUpdate update(*this);
  if (sorted_) {
    Clear();
    // Each line goes through AddObject, so Duplicates applies to the loaded text.
    for (const std::string& line : SplitLines(Text)) AddObject(line, nullptr);
  } else {
    // One pass into one block of storage: loading a big file costs a few bytes a line beyond its text.
    Changing();
    FreeAllObjects();
    // The store splits the text itself and replaces all lines in one step.
    store_.AssignText(Text);
    Changed();
  }
}

void TStringList::SetText(TTextBuffer&& Text) {
  if (sorted_) {
    // A sorted list copies the text and takes the line-by-line path.
    SetText(std::string(Text.View()));
    return;
  }
  const TStringsUpdate update(*this);
  Changing();
  FreeAllObjects();
  store_.AssignText(std::move(Text));
  Changed();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
  // Case-sensitive order is plain byte order of the two views.
  if (caseSensitive_) return a < b ? -1 : (a == b ? 0 : 1);
  return CompareText(a, b);
}

bool TStringList::Find(const std::string& S, int& Index) const {
  int low = 0;
  int high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int c = CompareStrings(store_.Text(static_cast<size_t>(mid)), S);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) {
        found = true;
        // Except under dupAccept, a match pins low at mid and the loop ends there; for [a,b,b,c]
        // and "b" that is index 1 in every mode.
        if (Duplicates != dupAccept) low = mid;
      }
    }
  }
  // When nothing matched, low is the first position whose line compares greater than S.
  Index = low;
  return found;
}

void TStringList::Sort() {
  if (Count() < 2) return;
  // An index permutation is sorted and applied once, and the stable sort keeps equal lines in
  // their old order.
  std::vector<size_t> order(store_.Size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  Changing();
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return CompareStrings(store_.Text(a), store_.Text(b)) < 0; });
  store_.Permute(order);
  Changed();
}

void TStringList::CustomSort(TStringListSortCompare Compare) {
  if (Count() < 2) return;
  Changing();
  // Sort a permutation so the comparer sees the list as it was, by index.
  std::vector<size_t> order(store_.Size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The store is unchanged until Permute, so Compare reads the list through the original indices.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return Compare(this, static_cast<int>(a), static_cast<int>(b)) < 0; });
  store_.Permute(order);
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  // Turning sorting on sorts first; turning it off keeps the current order.
  if (Value) Sort();
  sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (caseSensitive_ == Value) return;
  // Set before sorting, so Sort compares with the new rule.
  caseSensitive_ = Value;
  if (sorted_) Sort();
}

void TStringList::Changed() {
  // Inside an update bracket nothing fires, and SetUpdateState raises the events at the bracket's
  // edges.
  if (UpdateCount() == 0) Fire(OnChange, this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0) Fire(OnChanging, this);
}

void TStringList::SetUpdateState(bool Updating) {
  // BeginUpdate calls this while the count is still 0, so OnChanging fires; EndUpdate calls it
  // after dropping to 0, so OnChange fires. Each outermost bracket gives one pair, even when
  // nothing changed.
  if (Updating)
    Changing();
  else
    Changed();
}
