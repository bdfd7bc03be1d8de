// Frame building, LRC and reply check of the drive protocol.
#include "link/Frame.h"

#include <utility>

namespace fv::link {

namespace {
// Indexed by code minus 0x51, so the five entries follow the codes 0x51..0x55 in order.
constexpr std::string_view kExceptionTexts[] = {
    "Function Code Error !", "Address Error !", "Data Amount Error !", "Data Over Range !",
    "Write Mode Error !",
};
constexpr size_t kMinFrame = 9;  // ':' + station + function + LRC + CR LF
}  // namespace

std::optional<int> ExceptionStringId(uint8_t code)
{
  if (code < 0x51 || code > 0x55) return std::nullopt;
  // A linear map over the five known codes: 0x53 gives 3002 + 2 = 3004.
  return 3002 + (code - 0x51);
}

std::optional<int> ExceptionDialogId(uint8_t code)
{
  if (code < 0x51 || code > 0x55) return std::nullopt;
  // Same offset as the string ids: 0x53 gives 57 + 2 = 59.
  return 57 + (code - 0x51);
}

std::optional<uint8_t> ExceptionCodeOfDialog(int dialogId)
{
  if (dialogId < 57 || dialogId > 61) return std::nullopt;
  // Inverse of ExceptionDialogId: 59 gives 0x51 + 2 = 0x53.
  return static_cast<uint8_t>(0x51 + (dialogId - 57));
}

std::string_view ExceptionText(uint8_t code)
{
  if (code < 0x51 || code > 0x55) return {};
  return kExceptionTexts[code - 0x51];
}

int HexDigitValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  // Only upper-case letters count; 'a'..'f' give -1, so ParseHex and the LRC check reject
  // lower-case hex.
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<uint16_t> ParseHex(std::string_view text)
{
  // At most four digits, so the value never exceeds 0xFFFF and the cast below loses nothing;
  // "1770" gives 6000.
  if (text.empty() || text.size() > 4) return std::nullopt;
  unsigned v = 0;
  for (char c : text) {
    const int d = HexDigitValue(c);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<unsigned>(d);
  }
  return static_cast<uint16_t>(v);
}

void AppendHex(std::string& out, unsigned value, int digits)
{
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Most significant digit first; bits above digits*4 are dropped, so value 0x1F3 with 2 digits
  // gives "F3".
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
}

LrcResult ComputeLrc(std::string_view frame)
{
  LrcResult r;
  if (frame.size() < 5) return r;
  // The pairs lie between ':' and the last four characters (LRC and CR LF); an odd leftover
  // character is ignored. ":010300180001E3\r\n" has 17 characters, so (17 - 5) / 2 = 6 pairs.
  const size_t pairs = (frame.size() - 5) / 2;
  unsigned sum = 0;
  for (size_t i = 0; i < pairs; ++i) {
    int hi = HexDigitValue(frame[1 + 2 * i]);
    int lo = HexDigitValue(frame[2 + 2 * i]);
    // A non-hex character counts as 0 but makes the frame invalid.
    if (hi < 0) { r.valid = false; hi = 0; }
    if (lo < 0) { r.valid = false; lo = 0; }
    sum += static_cast<unsigned>(hi * 16 + lo);
  }
  // The two's complement of the byte sum: the pairs 01 03 00 18 00 01 add to 29, and (65536 - 29)
  // & 0xFF = 0xE3, so bytes plus LRC sum to 0 modulo 256.
  r.value = static_cast<uint8_t>((65536u - sum) & 0xFF);
  return r;
}

ReplyCheck CheckReply(std::string_view reply)
{
  ReplyCheck check;
  // Too short to hold an LRC at all: nothing to compare, so it cannot be good.
  if (reply.size() < kMinFrame) {
    check.bad = true;
    return check;
  }
  const LrcResult lrc = ComputeLrc(reply);
  std::string expected;
  AppendHex(expected, lrc.value, 2);
  // The LRC field sits just before the last two characters, which are not checked to be CR LF
  // here.
  const size_t at = reply.size() - 4;
  if (!lrc.valid || reply[at] != expected[0] || reply[at + 1] != expected[1]) {
    check.bad = true;
    return check;
  }
  // Character 3 is the high digit of the function code; since the LRC pass accepted only '0'..'9'
  // and 'A'..'F', a digit of '8' or more means the 0x80 exception flag is set.
  check.exception = reply[3] >= '8';
  return check;
}

bool ReplyAnswers(std::string_view request, std::string_view reply)
{
  // A bad reply counts as the answer so the caller reports it instead of waiting on.
  if (CheckReply(reply).bad) return true;
  const auto q = DecodeFrameBytes(request);
  const auto r = DecodeFrameBytes(reply);
  // A frame that does not decode, or a request without both station and function bytes, is not
  // treated as stray either.
  if (!q || !r || q->size() < 2) return true;
  // Compares the same byte range of reply and request; false when either is too short to hold it.
  auto same = [&](size_t from, size_t count) { return r->size() >= from + count && q->size() >= from + count &&
                                                      r->compare(from, count, *q, from, count) == 0; };
  if (!same(0, 1)) return false;
  const auto function = static_cast<uint8_t>((*q)[1]);
  const auto answered = static_cast<uint8_t>((*r)[1]);
  // An exception answer only needs station, function and its code byte.
  if (answered == (function | kExceptionFlag)) return r->size() >= 3;
  if (answered != function) return false;
  switch (static_cast<FunctionCode>(function)) {
    case FunctionCode::ReadRegisters: {
      if (q->size() < 6 || r->size() < 3) return false;
      const unsigned count = (static_cast<uint8_t>((*q)[4]) << 8) | static_cast<uint8_t>((*q)[5]);
      // Request bytes 4..5 hold the register count and reply byte 2 the byte count, kept to 8
      // bits: 72 registers expect 144.
      return static_cast<uint8_t>((*r)[2]) == ((2 * count) & 0xFF);
    }
    case FunctionCode::WriteRegister:
    // A single write echoes its register address, a loopback its sub-function, both in bytes 2..3.
    case FunctionCode::Diagnostics: return same(2, 2);
    // A multiple write echoes its first register and count, bytes 2..5.
    case FunctionCode::WriteRegisters: return same(2, 4);
  }
  // Other function codes are accepted on station and function alone.
  return true;
}

namespace {
// Every frame ends here: room for the LRC first, so ComputeLrc sees the final length.
std::string Finish(std::string f)
{
  // The two characters before CR LF occupy the LRC field, so (size - 5) / 2 in ComputeLrc covers
  // exactly the station, function and data pairs.
  f += "00\r\n";
  std::string lrc;
  AppendHex(lrc, ComputeLrc(f).value, 2);
  // size - 4 and size - 3 are the two LRC characters, overwritten in place.
  f[f.size() - 4] = lrc[0];
  f[f.size() - 3] = lrc[1];
  return f;
}

std::string Head(uint8_t station, uint8_t function)
{
  std::string f;
  f.reserve(32);
  f.push_back(':');
  AppendHex(f, station, 2);
  AppendHex(f, function, 2);
  return f;
}
}  // namespace

std::string BuildFrame(uint8_t station, uint8_t function, std::span<const uint16_t> words)
{
  std::string f = Head(station, function);
  // Each word goes out as four hex digits, high byte first.
  for (uint16_t w : words) AppendHex(f, w, 4);
  return Finish(std::move(f));
}

std::string BuildReadFrame(uint8_t station, uint16_t first, uint16_t count)
{
  const uint16_t w[] = {first, count};
  // Station 1, first 0x18, count 1 gives ":010300180001E3\r\n".
  return BuildFrame(station, static_cast<uint8_t>(FunctionCode::ReadRegisters), w);
}

std::string BuildWriteOneFrame(uint8_t station, uint16_t reg, uint16_t value)
{
  const uint16_t w[] = {reg, value};
  return BuildFrame(station, static_cast<uint8_t>(FunctionCode::WriteRegister), w);
}

std::string BuildWriteFrame(uint8_t station, uint16_t first, std::span<const uint16_t> values)
{
  // The byte count is a single byte between the count and the values.
  std::string f = Head(station, static_cast<uint8_t>(FunctionCode::WriteRegisters));
  AppendHex(f, first, 4);
  // Register count as a full word, then the byte count as one byte: 123 values give "007B" then
  // "F6".
  AppendHex(f, static_cast<unsigned>(values.size()), 4);
  AppendHex(f, static_cast<unsigned>(2 * values.size()) & 0xFF, 2);
  for (uint16_t v : values) AppendHex(f, v, 4);
  return Finish(std::move(f));
}

std::string BuildLoopbackFrame(uint8_t station)
{
  const uint16_t w[] = {kLoopbackSubFunction, kLoopbackData};
  return BuildFrame(station, static_cast<uint8_t>(FunctionCode::Diagnostics), w);
}

std::string BuildReadReply(uint8_t station, std::span<const uint16_t> values)
{
  std::string f = Head(station, static_cast<uint8_t>(FunctionCode::ReadRegisters));
  AppendHex(f, static_cast<unsigned>(2 * values.size()) & 0xFF, 2);
  for (uint16_t v : values) AppendHex(f, v, 4);
  return Finish(std::move(f));
}

std::string BuildExceptionReply(uint8_t station, uint8_t function, uint8_t code)
{
  // The function code with the exception flag set: 0x03 goes out as 0x83, followed by the code
  // byte.
  std::string f = Head(station, static_cast<uint8_t>(function | kExceptionFlag));
  AppendHex(f, code, 2);
  return Finish(std::move(f));
}

std::optional<std::string> DecodeFrameBytes(std::string_view frame)
{
  // ':' plus an even number of hex digits plus CR LF has odd length, so an even length is
  // malformed.
  if (frame.size() < kMinFrame || frame[0] != ':' || frame.substr(frame.size() - 2) != "\r\n" || frame.size() % 2 == 0)
    return std::nullopt;
  // Past this check every character before the LRC is a hex digit, so HexDigitValue below never
  // returns -1.
  if (CheckReply(frame).bad) return std::nullopt;
  std::string bytes;
  // The loop stops before the last four characters, so the bytes are station, function and data
  // without the LRC; 17 characters give 6 bytes.
  for (size_t i = 1; i + 4 < frame.size(); i += 2)
    bytes.push_back(static_cast<char>(HexDigitValue(frame[i]) * 16 + HexDigitValue(frame[i + 1])));
  return bytes;
}

std::optional<uint16_t> ReplyRegister(std::string_view reply, int k)
{
  // Character 7 follows ':', station, function and byte count; register 1 starts at 11.
  const size_t at = 7 + 4 * static_cast<size_t>(k);
  if (k < 0 || reply.size() < at + 4) return std::nullopt;
  return ParseHex(reply.substr(at, 4));
}

int ReplyRegisterCount(std::string_view reply)
{
  // 7 characters before the first value, LRC and CR LF after the last one.
  if (reply.size() < 11) return 0;
  // A 15-character reply carries (15 - 11) / 4 = 1 register.
  return static_cast<int>((reply.size() - 11) / 4);
}

std::optional<uint8_t> ReplyStation(std::string_view reply)
{
  if (reply.size() < 3) return std::nullopt;
  auto v = ParseHex(reply.substr(1, 2));
  if (!v) return std::nullopt;
  return static_cast<uint8_t>(*v);
}

std::optional<uint8_t> ReplyExceptionCode(std::string_view reply)
{
  if (reply.size() < 7) return std::nullopt;
  // Characters 5..6 follow the function code at 3..4, where an exception reply puts its code.
  auto v = ParseHex(reply.substr(5, 2));
  if (!v) return std::nullopt;
  return static_cast<uint8_t>(*v);
}

}  // namespace fv::link
