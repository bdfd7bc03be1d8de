/*
 * Turns a CommRecord into a short English phrase for the log view. FrameWords handles dropped
 * frames and failed results, and otherwise hands the request head to RequestWords. RequestWords
 * dispatches on the function code to ReadWords, WriteOneWords or WriteManyWords, which recognise
 * special registers, ladder and block ranges, and parameter registers. For a read that came back
 * Ok, ReadReplyWords adds the values the reply holds. Password values are always shown as kHidden,
 * and WordsContext may supply a unit per parameter code.
 */
#include "commlog/FrameWords.h"

#include <cstdio>
#include <optional>

#include "link/Frame.h"
#include "link/RegisterMap.h"
#include "monitor/ValueTexts.h"
#include "project/ParameterTable.h"

namespace fv::commlog {
namespace {

// kArrow separates a read from the value it got. ReadReplyWords also looks for kDash to recognise
// a range phrase, which never gets values.
constexpr std::string_view kArrow = " \u2192 ";
constexpr std::string_view kDash = "\u2013";
constexpr std::string_view kHidden = "****";

// Gives "5" for one register and "5–8" for several.
std::string Range(int from, int to)
{
  return from == to ? std::to_string(from) : std::to_string(from) + std::string(kDash) + std::to_string(to);
}

// Keeps the low 16 bits as four uppercase digits. Callers that need two digits take substr(2), so
// 0x2A gives "002A", then "2A".
std::string Hex4(unsigned v)
{
  char text[8];
  std::snprintf(text, sizeof text, "%04X", v & 0xFFFF);
  return text;
}

// The password register is never treated as a parameter, so its value cannot appear as a parameter
// value.
std::optional<int> ParameterAt(uint16_t reg)
{
  return reg == link::reg::Password ? std::nullopt : link::ParameterCodeOfRegister(reg);
}

// The unit is appended only when c.unit is set and returns a non-empty text for the code.
std::string ValueWithUnit(int code, int32_t value, const WordsContext& c)
{
  std::string text = monitor::ParameterValueText(code, value);
  const std::string unit = c.unit ? c.unit(code) : std::string();
  if (!unit.empty()) text += " " + unit;
  return text;
}

// The whole range must fall inside the ladder frames, with the end exclusive. first + count is
// computed in int, so it cannot wrap.
bool InLadder(uint16_t first, int count)
{
  return first >= link::reg::Ladder && first + count <= link::reg::Ladder + link::reg::LadderFrames * link::reg::LadderFrameSize;
}

// Covers the registers after the ladder frames up to LadderEnd; here the last register read is
// compared, so LadderEnd is included.
bool InBlocks(uint16_t first, int count)
{
  return first >= link::reg::Ladder + link::reg::LadderFrames * link::reg::LadderFrameSize &&
         first + count - 1 <= link::reg::LadderEnd;
}

// The parameters a read covers: one for a read of its own count, else every parameter register.
std::vector<std::pair<int, int>> ParametersRead(uint16_t first, int count)
{
  // A read whose count equals the parameter's own read count names just that parameter, at
  // position 0. Any other read lists each register that maps to a parameter, together with its
  // offset in the reply.
  std::vector<std::pair<int, int>> out;  // code, position in the reply
  const auto code = ParameterAt(first);
  if (code && count == link::ParameterReadCount(*code)) return {{*code, 0}};
  for (int k = 0; k < count; ++k)
    if (const auto c = ParameterAt(static_cast<uint16_t>(first + k))) out.emplace_back(*c, k);
  return out;
}

std::string ReadWords(const RequestHead& h)
{
  using namespace link::reg;
  const int count = h.countOrValue;
  if (h.first == RunState && count == 1) return "read run state";
  if (h.first == Password && count == 1) return "read password";
  if (h.first == DriveStatus && count == DriveStatusCount) return "read drive status";
  if (h.first == DriveValues && count == DriveValuesCount) return "read drive values";
  if (h.first == IoImage && count == IoImageCount) return "read I/O image";
  if (InLadder(h.first, count)) return "read ladder lines " + Range(h.first - Ladder + 1, h.first - Ladder + count);
  if (InBlocks(h.first, count)) return "read block registers " + Range(h.first, h.first + count - 1);
  const auto params = ParametersRead(h.first, count);
  // Parameters are named only when every register read is one, or when exactly one is found.
  // Otherwise the read is shown as a register range.
  if (!params.empty() && (params.size() == static_cast<size_t>(count) || params.size() == 1)) {
    std::string words = "read ";
    for (size_t i = 0; i < params.size(); ++i) words += (i ? ", " : "") + monitor::CodeLabel(params[i].first);
    return words;
  }
  return (count == 1 ? "read register " : "read registers ") + Range(h.first, h.first + count - 1);
}

std::string WriteOneWords(const RequestHead& h, const WordsContext& c)
{
  using namespace link::reg;
  // A value of -1, meaning masked or absent, is shown hidden.
  const std::string value = h.value < 0 ? std::string(kHidden) : std::to_string(h.value);
  if (h.first == RunState) return h.value == 1 ? "run" : h.value == 0 ? "stop" : "write run state = " + value;
  if (h.first == LadderClear) return "clear ladder";
  // Shown hidden even when a value was parsed.
  if (h.first == Password) return "write password = " + std::string(kHidden);
  // The frequency command is shown scaled, with the frequency's decimals, in Hz.
  if (h.first == FrequencyCommand && h.value >= 0)
    return "write frequency command = " + FormatScaledValue(h.value, monitor::kFrequencyDecimals) + " Hz";
  if (h.first == CommandWord && h.value >= 0) return "write command word = " + Hex4(static_cast<unsigned>(h.value));
  if (const auto code = ParameterAt(h.first); code && h.value >= 0)
    return "write " + monitor::CodeLabel(*code) + " = " + ValueWithUnit(*code, h.value, c);
  // The fallback shows the register in decimal and the value as four hex digits.
  return "write register " + std::to_string(h.first) + " = " + (h.value < 0 ? value : Hex4(static_cast<unsigned>(h.value)));
}

std::string WriteManyWords(const RequestHead& h, const WordsContext& c)
{
  using namespace link::reg;
  const int count = h.countOrValue;
  // A multiple write of one register is worded like a single write, with h.value being its first
  // value.
  if (count == 1) return WriteOneWords(h, c);
  if (InLadder(h.first, count)) return "write ladder lines " + Range(h.first - Ladder + 1, h.first - Ladder + count);
  if (InBlocks(h.first, count)) return "write block registers " + Range(h.first, h.first + count - 1);
  // A range that covers the password register says so and hides its value.
  if (h.first <= Password && Password < h.first + count) return "write registers " + Range(h.first, h.first + count - 1) + " (password " + std::string(kHidden) + ")";
  return "write registers " + Range(h.first, h.first + count - 1);
}

// A read that came back: the request's words, and for the run state and the parameters what
// they read ("read 3-00 → 60.00 Hz, 3-01 → 0.00 Hz").
std::string ReadReplyWords(const RequestHead& h, std::string_view reply, const WordsContext& c)
{
  using namespace link::reg;
  // ReplyRegister gives the k-th register of the reply, or nothing when it is absent, and then the
  // value is shown hidden.
  const std::string words = ReadWords(h);
  const auto value = [&](int k) { return link::ReplyRegister(reply, k); };
  if (h.first == RunState && h.countOrValue == 1) {
    const auto v = value(0);
    return words + std::string(kArrow) + (v ? (*v == 1 ? "run" : "stop") : std::string(kHidden));
  }
  if (h.first == Password && h.countOrValue == 1) return words + std::string(kArrow) + std::string(kHidden);
  // The prefix test also matches "read registers", so plain register reads keep their words. A
  // dash marks a ladder, block or register range, which gets no values either.
  if (words.rfind("read register", 0) == 0 || words.find(kDash) != std::string::npos) return words;
  const auto params = ParametersRead(h.first, h.countOrValue);
  if (params.empty()) return words;
  std::string out = "read ";
  for (size_t i = 0; i < params.size(); ++i) {
    const auto v = value(params[i].second);
    out += (i ? ", " : "") + monitor::CodeLabel(params[i].first) + std::string(kArrow) +
           (v ? ValueWithUnit(params[i].first, *v, c) : std::string(kHidden));
  }
  return out;
}

}  // namespace

// Returns the text between the last ')' and the '(' before it: "Speed (Hz)" gives "Hz", "(a) b"
// gives "a", and a description with no parentheses gives an empty text.
std::string UnitInDescription(std::string_view description)
{
  const size_t close = description.rfind(')');
  if (close == std::string_view::npos) return {};
  const size_t open = description.rfind('(', close);
  if (open == std::string_view::npos) return {};
  return std::string(description.substr(open + 1, close - open - 1));
}

// A function code not handled here is shown as "function" and two hex digits.
std::string RequestWords(const RequestHead& h, const WordsContext& c)
{
  if (!h.valid) return "unreadable frame";
  switch (static_cast<link::FunctionCode>(h.function)) {
    case link::FunctionCode::ReadRegisters: return ReadWords(h);
    case link::FunctionCode::WriteRegister: return WriteOneWords(h, c);
    case link::FunctionCode::WriteRegisters: return WriteManyWords(h, c);
    case link::FunctionCode::Diagnostics: return "loop-back test";
  }
  return "function " + Hex4(h.function).substr(2);
}

// A dropped frame is described first, then a sent frame by its request. For a received frame, a
// failed result gives a fixed phrase. An Ok read reply gets the values it read, and any other Ok
// reply repeats its request's words.
std::string FrameWords(const CommRecord& r, const WordsContext& c)
{
  if (r.dropped) return r.late ? "late reply dropped" : "stray frame dropped";
  if (r.direction == Direction::Sent) return RequestWords(r.request, c);
  switch (r.result) {
    case link::LinkResult::TimeOut: return "time-out";
    case link::LinkResult::BadReply: return "check-sum error";
    case link::LinkResult::LineGone: return "port gone";
    case link::LinkResult::NotLinked:
    case link::LinkResult::InvalidRequest: return "not sent";
    case link::LinkResult::Exception: {
      // A frame whose exception code cannot be read is shown with code 00, followed by the text of
      // ExceptionText for that code when it has one.
      const uint8_t code = link::ReplyExceptionCode(r.frame).value_or(0);
      const std::string text(link::ExceptionText(code));
      return "exception " + Hex4(code).substr(2) + (text.empty() ? "" : " " + text);
    }
    case link::LinkResult::Ok: break;
  }
  if (r.request.valid && r.request.function == static_cast<uint8_t>(link::FunctionCode::ReadRegisters))
    return ReadReplyWords(r.request, r.frame, c);
  return RequestWords(r.request, c);
}

}  // namespace fv::commlog
