// The wire format of every exchange with a drive: Modbus ASCII frames with their LRC, the reply
// check, exception codes and the decoding of register values from a reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fv::link {

inline constexpr uint8_t kBroadcastStation = 0;
inline constexpr uint8_t kMaxStation = 254;

enum class FunctionCode : uint8_t {
  ReadRegisters = 0x03,
  WriteRegister = 0x06,
  Diagnostics = 0x08,
  WriteRegisters = 0x10,
};
inline constexpr uint8_t kExceptionFlag = 0x80;
inline constexpr uint16_t kLoopbackSubFunction = 0x0000;
inline constexpr uint16_t kLoopbackData = 0xA537;

// A read reply (11 + 4n characters) must fit the 300-byte receive buffer; a write request
// stays within what a station accepts in one frame.
inline constexpr int kMaxReadCount = 72;
inline constexpr int kMaxWriteCount = 123;

// Exception codes a drive answers with, each with its message.
enum class ExceptionCode : uint8_t {
  FunctionCode = 0x51,
  Address = 0x52,
  DataAmount = 0x53,
  DataOverRange = 0x54,
  WriteMode = 0x55,
};
// String id (3002..3006) of a known code, nullopt for any other.
std::optional<int> ExceptionStringId(uint8_t code);
// The message text of a known code, empty for any other.
std::string_view ExceptionText(uint8_t code);
// Dialog (57..61) that shows a known code during monitoring, nullopt for any other; and back.
std::optional<int> ExceptionDialogId(uint8_t code);
std::optional<uint8_t> ExceptionCodeOfDialog(int dialogId);
inline constexpr int kExceptionCaptionId = 3001;  // "Error"

// How a reply turned out, in the order callers must look at it.
struct ReplyCheck {
  bool bad = false;
  bool exception = false;
};

// LRC over the hex pairs of a frame of `length` characters including CR LF (the LRC field and
// the line end are excluded). `valid` is cleared when a pair holds a non-hex character.
struct LrcResult {
  uint8_t value = 0;
  bool valid = true;
};
LrcResult ComputeLrc(std::string_view frame);

// Checks a reply as taken from the line: hex digits, LRC, then the exception flag.
ReplyCheck CheckReply(std::string_view reply);

// Whether a reply can be the answer to a request: the same station, the request's function
// code (or its exception), for a read the byte count of the registers asked for, for a write
// the register (and count) written, for a loopback its sub-function. A reply that fails the
// check counts as an answer (it is reported bad, not ignored). Anything else is a stray frame,
// such as a late reply to an earlier request.
bool ReplyAnswers(std::string_view request, std::string_view reply);

// Builds ":" station function data LRC CR LF in upper-case hex.
std::string BuildFrame(uint8_t station, uint8_t function, std::span<const uint16_t> words);
std::string BuildReadFrame(uint8_t station, uint16_t first, uint16_t count);
std::string BuildWriteOneFrame(uint8_t station, uint16_t reg, uint16_t value);
std::string BuildWriteFrame(uint8_t station, uint16_t first, std::span<const uint16_t> values);
std::string BuildLoopbackFrame(uint8_t station);
// Replies as a station sends them: 03 with byte count and values, and exceptions.
std::string BuildReadReply(uint8_t station, std::span<const uint16_t> values);
std::string BuildExceptionReply(uint8_t station, uint8_t function, uint8_t code);

// The bytes between ':' and the LRC of a frame that ends in CR LF; nullopt when the frame is
// malformed (no colon, odd length, a non-hex character, wrong LRC).
std::optional<std::string> DecodeFrameBytes(std::string_view frame);

// Register k (from 0) of a read reply, characters 7+4k .. 10+4k; nullopt when the reply is too
// short or the characters are not hex digits.
std::optional<uint16_t> ReplyRegister(std::string_view reply, int k);
// Number of whole registers a read reply of this length carries.
int ReplyRegisterCount(std::string_view reply);
// Station address (characters 1..2) and exception code (characters 5..6) of a reply.
std::optional<uint8_t> ReplyStation(std::string_view reply);
std::optional<uint8_t> ReplyExceptionCode(std::string_view reply);

// Upper-case hex helpers shared by the frame builder and the simulated drive.
int HexDigitValue(char c);  // '0'..'9', 'A'..'F'; -1 otherwise
std::optional<uint16_t> ParseHex(std::string_view text);
void AppendHex(std::string& out, unsigned value, int digits);

}  // namespace fv::link
