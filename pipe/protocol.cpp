/*
 * Turns the messages between the lock window and the guard into length-prefixed frames and back,
 * and cuts an incoming byte stream into frame bodies. A Writer reserves four bytes for the length,
 * writes the version and type, appends fields, and fills in the length when the frame is taken. A
 * Reader walks a body and turns any short, out-of-range or malformed read into a failure that
 * sticks, which each decoder checks once at its end. The view is written and read through the same
 * ForEachField walk, so its field order lives in one place. FrameReader buffers fed bytes and
 * hands out each whole body, breaking for good on an impossible length.
 */
#include "pipe/protocol.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace sentavo::pipe {
namespace {

using client::LabelView;
using client::LockEvent;
using client::LockEventKind;
using client::LockScreenView;

// Message types; the numbers travel and never change.
enum class Type : std::uint8_t {
  Hello = 1,
  Event = 2,
  Pong = 3,
  View = 101,
  Requests = 102,
  Switch = 103,
  RestoreAll = 104,
  MovePointer = 105,
  Ping = 106,
};

// Request kinds inside a RequestsMessage.
enum class RequestType : std::uint8_t {
  // The kinds after Message count up from 1 in order, so Notice is 6; GetRequest accepts exactly 1
  // through Notice, so a kind placed after Notice also widens that check.
  Message = 1,
  ShowWindow,
  OpenUrl,
  EndProgram,
  WindowAction,
  Notice
};
// Upper bounds for GetRequest's range checks: a received Message kind or WindowAction is accepted
// from 0 up to the number of Plain or CloseNotices.
constexpr std::uint8_t kLastMessageKind = static_cast<std::uint8_t>(ui::Message::Kind::Plain);
constexpr std::uint8_t kLastWindowAction =
    static_cast<std::uint8_t>(ui::WindowAction::CloseNotices);

// Where a text may be cut: never inside a character.
std::string_view CutAtCharacter(std::string_view text, std::size_t max) {
  if (text.size() <= max) return text;
  // text[end] exists because the text is longer than max. A continuation byte (top bits 10) there
  // means the cut would split a character, so end walks back to that character's lead byte.
  // Example: max 5 with a two-byte character at bytes 4 and 5 gives end 4, keeping bytes 0 to 3.
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Strict UTF-8 without NUL: what the other end sends goes into Windows texts and file names.
bool IsCleanUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // NUL would end a Windows string early, so it is refused even though it is valid UTF-8.
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t n;
    std::uint32_t cp;
    // The lead byte gives n, the count of continuation bytes, and the value bits it carries; a
    // stray continuation byte or a byte from F8 up falls to the else branch.
    if ((c & 0xE0) == 0xC0) {
      n = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // The character needs n + 1 bytes from i; fewer left means a cut-off character. Example: a
    // three-continuation lead with only two bytes after it leaves s.size() - i = 3, which is not
    // above n = 3.
    if (s.size() - i <= n) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // least[n] refuses overlong forms, such as a two-byte form of a value below 0x80; values above
    // 0x10FFFF and the UTF-16 surrogate range are not characters either.
    const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

// Builds one frame in memory: the constructor leaves four zero bytes for the length, and Frame()
// overwrites them with the count of everything after them.
class Writer {
 public:
  explicit Writer(Type type) {
    bytes_.resize(4);
    U8(kProtocolVersion);
    U8(static_cast<std::uint8_t>(type));
  }
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void U32(std::uint32_t v) {
    // Little-endian: the low byte goes first, then each next byte after a shift by 8.
    for (int i = 0; i < 4; ++i, v >>= 8) bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Text(std::string_view s) {
    // The text is cut before its length is written, so the length prefix always matches the bytes
    // that follow.
    s = CutAtCharacter(s, kMaxTextBytes);
    U32(static_cast<std::uint32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
  }
  // Callable only on an rvalue, since the bytes are moved out and the Writer is used up; callers
  // use std::move(w) or a temporary.
  std::vector<std::uint8_t> Frame() && {
    // Example: a Hello frame holds only version and type, so bytes_ has 6 bytes, the length is 2
    // and the header is 02 00 00 00.
    const auto length = static_cast<std::uint32_t>(bytes_.size() - 4);
    for (int i = 0; i < 4; ++i) bytes_[static_cast<std::size_t>(i)] = (length >> (8 * i)) & 0xFF;
    return std::move(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Every read fails once anything has failed, so a decoder checks `ok()` once at its end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return b_[pos_++];
  }
  bool Bool() {
    const std::uint8_t v = U8();
    if (v > 1) ok_ = false;
    return v == 1;
  }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    // Builds the value from the highest of the four bytes down, the same little-endian order the
    // Writer uses.
    for (int i = 3; i >= 0; --i) v = (v << 8) | b_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::string Text() {
    const std::uint32_t n = U32();
    // The cap is checked before Need, so a huge announced length fails without being compared
    // against the rest of the body; the comma expression fails the reader and returns an empty
    // string.
    if (n > kMaxTextBytes || !Need(n)) return fail(), std::string();
    std::string s(reinterpret_cast<const char*>(b_.data() + pos_), n);
    pos_ += n;
    // An unclean text is still returned; the failed reader makes the decoder throw the whole
    // message away.
    if (!IsCleanUtf8(s)) fail();
    return s;
  }
  // A number that must stand for one of [first, last].
  std::uint8_t Enum(std::uint8_t first, std::uint8_t last) {
    const std::uint8_t v = U8();
    if (v < first || v > last) fail();
    return v;
  }
  void fail() { ok_ = false; }
  bool ok() const { return ok_; }
  // Everything read, nothing left over.
  bool done() const { return ok_ && pos_ == b_.size(); }

 private:
  bool Need(std::size_t n) {
    // pos_ only advances after Need succeeds, so b_.size() - pos_ never wraps; once ok_ is false
    // every Need fails, reads return 0 or empty and pos_ stays where it was.
    if (!ok_ || b_.size() - pos_ < n) ok_ = false;
    return ok_;
  }
  std::span<const std::uint8_t> b_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// ---- The view, field by field in one order for both directions of the code.

void Put(Writer& w, const LabelView& l) {
  w.Text(l.text);
  w.U32(l.colour);
  w.Bool(l.visible);
  w.Bool(l.transparent);
}
void Get(Reader& r, LabelView& l) {
  l.text = r.Text();
  l.colour = r.U32();
  l.visible = r.Bool();
  l.transparent = r.Bool();
}

void Put(Writer& w, bool b) {
  w.Bool(b);
}
void Get(Reader& r, bool& b) {
  b = r.Bool();
}
void Put(Writer& w, const std::string& s) {
  w.Text(s);
}
void Get(Reader& r, std::string& s) {
  s = r.Text();
}
void Put(Writer& w, client::Page p) {
  w.U8(static_cast<std::uint8_t>(p));
}
void Get(Reader& r, client::Page& p) {
  // A byte other than 0 or 1 fails the read; the cast still happens, but the message is discarded
  // by the decoder.
  p = static_cast<client::Page>(r.Enum(0, 1));
}
void Put(Writer& w, client::Language l) {
  w.U8(static_cast<std::uint8_t>(l));
}
void Get(Reader& r, client::Language& l) {
  l = static_cast<client::Language>(r.Enum(0, 1));
}
void Put(Writer& w, const client::EditView& e) {
  w.Text(e.text);
  w.Bool(e.enabled);
}
void Get(Reader& r, client::EditView& e) {
  e.text = r.Text();
  e.enabled = r.Bool();
}
void Put(Writer& w, const client::ButtonView& b) {
  w.Bool(b.enabled);
  w.Bool(b.visible);
}
void Get(Reader& r, client::ButtonView& b) {
  b.enabled = r.Bool();
  b.visible = r.Bool();
}
void Put(Writer& w, const SwitchSet& switches) {
  // One Bool per switch and no count, so both ends rely on SwitchSet having the same size.
  for (const bool s : switches) w.Bool(s);
}
void Get(Reader& r, SwitchSet& switches) {
  for (bool& s : switches) s = r.Bool();
}

void PutView(Writer& w, const LockScreenView& v) {
  client::ForEachField(v, [&w](const auto& field) { Put(w, field); });
}

LockScreenView GetView(Reader& r) {
  LockScreenView v;
  client::ForEachField(v, [&r](auto& field) { Get(r, field); });
  return v;
}

// ---- Requests.

void PutRequest(Writer& w, const ui::Request& request) {
  // The else branch takes the remaining alternative, the WindowAction itself, and writes it as its
  // number.
  std::visit(
      [&](const auto& q) {
        using Q = std::decay_t<decltype(q)>;
        if constexpr (std::is_same_v<Q, ui::Message>) {
          w.U8(static_cast<std::uint8_t>(RequestType::Message));
          w.U8(static_cast<std::uint8_t>(q.kind));
          w.Text(q.caption);
          w.Text(q.text);
        } else if constexpr (std::is_same_v<Q, ui::ShowWindowRequest>) {
          w.U8(static_cast<std::uint8_t>(RequestType::ShowWindow));
          w.I32(q.window);
          w.Bool(q.visible);
        } else if constexpr (std::is_same_v<Q, ui::OpenUrlRequest>) {
          w.U8(static_cast<std::uint8_t>(RequestType::OpenUrl));
          w.Text(q.url);
        } else if constexpr (std::is_same_v<Q, ui::EndProgramRequest>) {
          w.U8(static_cast<std::uint8_t>(RequestType::EndProgram));
          w.I32(q.exitCode);
        } else if constexpr (std::is_same_v<Q, ui::NoticeRequest>) {
          w.U8(static_cast<std::uint8_t>(RequestType::Notice));
          w.Text(q.text);
          w.I32(q.seconds);
          w.Bool(q.countdown);
          w.Bool(q.ownCountdown);
        } else {
          w.U8(static_cast<std::uint8_t>(RequestType::WindowAction));
          w.U8(static_cast<std::uint8_t>(q));
        }
      },
      request);
}

ui::Request GetRequest(Reader& r) {
  // If the kind is out of range or missing, Enum fails the reader and the number matches no case,
  // so control falls through to the end.
  switch (static_cast<RequestType>(r.Enum(1, static_cast<std::uint8_t>(RequestType::Notice)))) {
    case RequestType::Message: {
      ui::Message m;
      m.kind = static_cast<ui::Message::Kind>(r.Enum(0, kLastMessageKind));
      m.caption = r.Text();
      m.text = r.Text();
      return m;
    }
    case RequestType::ShowWindow: {
      ui::ShowWindowRequest s;
      s.window = r.I32();
      s.visible = r.Bool();
      return s;
    }
    case RequestType::OpenUrl: return ui::OpenUrlRequest{r.Text()};
    case RequestType::EndProgram: return ui::EndProgramRequest{r.I32()};
    case RequestType::WindowAction:
      return static_cast<ui::WindowAction>(r.Enum(0, kLastWindowAction));
    case RequestType::Notice: {
      ui::NoticeRequest n;
      n.text = r.Text();
      n.seconds = r.I32();
      n.countdown = r.Bool();
      n.ownCountdown = r.Bool();
      // A notice stays a notice: never a window that does not go away.
      if (n.seconds < 1 || n.seconds > 60) r.fail();
      return n;
    }
  }
  // Reached only for a kind no case matched; r is already failed, so DecodeToClient's done() check
  // discards the whole message.
  r.fail();
  return ui::WindowAction::FocusEntry;
}

}  // namespace

// ---- Encoding.

std::vector<std::uint8_t> EncodeFrame(const ToGuard& message) {
  if (const auto* e = std::get_if<LockEvent>(&message)) {
    Writer w(Type::Event);
    w.U8(static_cast<std::uint8_t>(e->kind));
    // The payload for each kind comes from InfoOf, the same lookup DecodeToGuard uses, so both
    // ends write and read the same fields.
    switch (client::InfoOf(e->kind).payload) {
      case client::Payload::None: break;
      case client::Payload::Text: w.Text(e->text); break;
      case client::Payload::CheckBox:
        // The check box index travels as one byte; the decoder accepts only 0 to kSwitchCount - 1.
        w.U8(static_cast<std::uint8_t>(e->index));
        w.Bool(e->checked);
        break;
      case client::Payload::Flag: w.Bool(e->checked); break;
      case client::Payload::Count: w.U32(e->index); break;
      case client::Payload::Point:
        w.I32(e->point.x);
        w.I32(e->point.y);
        break;
    }
    return std::move(w).Frame();
  }
  if (const auto* p = std::get_if<Pong>(&message)) {
    Writer w(Type::Pong);
    w.U32(p->number);
    return std::move(w).Frame();
  }
  // Neither an event nor a Pong leaves Hello, which has no fields.
  return Writer(Type::Hello).Frame();
}

std::vector<std::uint8_t> EncodeFrame(const ToClient& message) {
  return std::visit(
      [](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, ViewMessage>) {
          Writer w(Type::View);
          PutView(w, m.view);
          return std::move(w).Frame();
        } else if constexpr (std::is_same_v<M, RequestsMessage>) {
          Writer w(Type::Requests);
          // Requests beyond kMaxRequests are dropped, matching the count the decoder accepts.
          const std::size_t n = std::min(m.requests.size(), kMaxRequests);
          w.U32(static_cast<std::uint32_t>(n));
          for (std::size_t i = 0; i < n; ++i) PutRequest(w, m.requests[i]);
          return std::move(w).Frame();
        } else if constexpr (std::is_same_v<M, SwitchMessage>) {
          Writer w(Type::Switch);
          w.U8(m.index);
          w.Bool(m.value);
          return std::move(w).Frame();
        } else if constexpr (std::is_same_v<M, RestoreAllMessage>) {
          return Writer(Type::RestoreAll).Frame();
        } else if constexpr (std::is_same_v<M, Ping>) {
          Writer w(Type::Ping);
          w.U32(m.number);
          return std::move(w).Frame();
        } else {
          Writer w(Type::MovePointer);
          w.I32(m.target.x);
          w.I32(m.target.y);
          w.I32(m.steps);
          w.I32(m.delayMs);
          return std::move(w).Frame();
        }
      },
      message);
}

// ---- Decoding.

std::optional<ToGuard> DecodeToGuard(std::span<const std::uint8_t> body) {
  Reader r(body);
  // A frame of another protocol version decodes to nothing rather than being read field by field.
  if (r.U8() != kProtocolVersion) return std::nullopt;
  const auto type = static_cast<Type>(r.U8());
  ToGuard out;
  if (type == Type::Hello) {
    out = Hello{};
  } else if (type == Type::Pong) {
    out = Pong{r.U32()};
  } else if (type == Type::Event) {
    LockEvent e;
    const std::uint8_t kind = r.Enum(1, client::kLastLockEventKind);
    if (!r.ok()) return std::nullopt;  // no kind to look anything up by
    e.kind = static_cast<LockEventKind>(kind);
    switch (client::InfoOf(e.kind).payload) {
      case client::Payload::None: break;
      case client::Payload::Text: e.text = r.Text(); break;
      case client::Payload::CheckBox:
        e.index = r.Enum(0, kSwitchCount - 1);
        e.checked = r.Bool();
        break;
      case client::Payload::Flag: e.checked = r.Bool(); break;
      case client::Payload::Count: e.index = r.U32(); break;
      case client::Payload::Point:
        e.point.x = r.I32();
        e.point.y = r.I32();
        break;
    }
    out = std::move(e);
  } else {
    return std::nullopt;
  }
  // done() needs every read to have succeeded and every byte to be used, so a frame with trailing
  // bytes is refused.
  if (!r.done()) return std::nullopt;
  return out;
}

std::optional<ToClient> DecodeToClient(std::span<const std::uint8_t> body) {
  Reader r(body);
  if (r.U8() != kProtocolVersion) return std::nullopt;
  ToClient out;
  switch (static_cast<Type>(r.U8())) {
    case Type::View: out = ViewMessage{GetView(r)}; break;
    case Type::Requests: {
      const std::uint32_t n = r.U32();
      // The count is checked before the loop, so an announced count of billions never drives the
      // reads.
      if (n > kMaxRequests) return std::nullopt;
      RequestsMessage m;
      for (std::uint32_t i = 0; i < n; ++i) m.requests.push_back(GetRequest(r));
      out = std::move(m);
      break;
    }
    case Type::Switch: {
      SwitchMessage s;
      s.index = r.Enum(0, kSwitchCount - 1);
      s.value = r.Bool();
      out = s;
      break;
    }
    case Type::RestoreAll: out = RestoreAllMessage{}; break;
    case Type::Ping: out = Ping{r.U32()}; break;
    case Type::MovePointer: {
      MovePointerMessage m;
      m.target.x = r.I32();
      m.target.y = r.I32();
      m.steps = r.I32();
      m.delayMs = r.I32();
      // The window waits delayMs after each of the steps: nothing the guard asks may hang it.
      if (m.steps < 1 || m.steps > 100 || m.delayMs < 0 || m.delayMs > 100) return std::nullopt;
      out = m;
      break;
    }
    default: return std::nullopt;
  }
  if (!r.done()) return std::nullopt;
  return out;
}

// ---- Frames.

void FrameReader::Feed(std::span<const std::uint8_t> bytes) {
  if (broken_) return;
  // When every buffered byte has already been taken as frames, the buffer is emptied before
  // appending, so a reader that keeps up holds only new bytes.
  if (start_ > 0 && start_ == buffer_.size()) buffer_.clear(), start_ = 0;
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<std::vector<std::uint8_t>> FrameReader::Next() {
  if (broken_ || pending() < 4) return std::nullopt;
  std::uint32_t length = 0;
  for (int i = 3; i >= 0; --i)
    length = (length << 8) | buffer_[start_ + static_cast<std::size_t>(i)];
  // The length must cover at least version and type, and with its header fit in kMaxFrameBytes:
  // 131068 is accepted, 131069 breaks the stream and empties the buffer.
  if (length < 2 || length > kMaxFrameBytes - 4) {
    broken_ = true;
    buffer_.clear();
    start_ = 0;
    return std::nullopt;
  }
  // An incomplete body leaves start_ untouched, so the next call reads the same header again once
  // more bytes are fed.
  if (pending() < 4 + static_cast<std::size_t>(length)) return std::nullopt;
  const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(start_ + 4);
  std::vector<std::uint8_t> body(first, first + length);
  start_ += 4 + length;
  // Keep the buffer from growing without end on a stream of small frames.
  if (start_ > kMaxFrameBytes) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  return body;
}

}  // namespace sentavo::pipe
