/*
 * Turns one request's frames into trace lines: each frame is masked by MaskPassword and stripped
 * of its line end, then stamped with a clock time and a direction. FrameTraceLines reconstructs
 * the send time from the reply time and round trip, places each dropped frame before or after the
 * request by time, and prefixes every line with the port when one is named.
 */
#include "link/FrameTraceText.h"

#include <cstdio>

#include "link/LogTime.h"
#include "link/PasswordMask.h"

namespace fv::link {

const char* TraceOutcomeName(LinkResult r)
{
  switch (r) {
    case LinkResult::Ok: return "ok";
    case LinkResult::TimeOut: return "time-out";
    case LinkResult::BadReply: return "bad-reply";
    case LinkResult::Exception: return "exception";
    // Every other result value reads "not-sent".
    default: return "not-sent";
  }
}

std::string ShownFrame(std::string_view frame, std::string_view request, bool isRequest)
{
  std::string shown = MaskPassword(std::string(frame), request, isRequest);
  while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
  return shown;
}

std::string ShownDroppedFrame(const DroppedFrame& d)
{
  if (!d.request.empty()) return ShownFrame(d.frame, d.request, false);
  // A read of every register covers the password; a write echo masks itself.
  const bool read = d.frame.size() >= 5 && d.frame.substr(3, 2) == "03";
  // Without a known request, a frame whose function is "03" is masked against a read built from
  // its own first three characters (':' and station) with first register 0000 and count FFFF; any
  // other frame is masked against itself.
  return ShownFrame(d.frame, read ? d.frame.substr(0, 3) + "030000FFFF" : d.frame, false);
}

std::string TraceSentLine(std::chrono::system_clock::time_point at, std::string_view shownFrame)
{
  std::string line = LogTimeText(at, LogTime::Clock);
  line += " tx ";
  line += shownFrame;
  line += '\n';
  return line;
}

std::string TraceReplyLine(std::chrono::system_clock::time_point at, std::string_view shownFrame, LinkResult result,
                           std::chrono::microseconds roundTrip)
{
  char rtt[32];
  // Microseconds to milliseconds with one decimal: 20100 µs prints "20.1 ms".
  std::snprintf(rtt, sizeof rtt, "%.1f ms", static_cast<double>(roundTrip.count()) / 1000.0);
  std::string line = LogTimeText(at, LogTime::Clock);
  line += " rx ";
  line += shownFrame.empty() ? std::string_view("-") : shownFrame;
  line += ' ';
  line += TraceOutcomeName(result);
  line += ' ';
  line += rtt;
  line += '\n';
  return line;
}

std::string TraceDroppedLine(std::chrono::system_clock::time_point at, std::string_view shownFrame)
{
  std::string line = LogTimeText(at, LogTime::Clock);
  line += " rx ";
  line += shownFrame;
  line += " dropped\n";
  return line;
}

std::string FrameTraceLines(const FrameTrace& trace, std::chrono::system_clock::time_point received,
                            std::string_view port)
{
  const std::string prefix = port.empty() ? std::string() : std::string(port) + ": ";
  // Each dropped frame in its place in time: before the request, or while it waited.
  const auto sentAt = received - trace.roundTrip;
  std::string before, during;
  for (const DroppedFrame& d : trace.dropped)
    (d.at < sentAt ? before : during) += prefix + TraceDroppedLine(d.at, ShownDroppedFrame(d));
  // Order: drops before the request, the tx line, drops during the wait, the rx line.
  return before + prefix + TraceSentLine(sentAt, ShownFrame(trace.sent, trace.sent, true)) + during + prefix +
         TraceReplyLine(received, ShownFrame(trace.reply, trace.sent, false), trace.result, trace.roundTrip);
}

}  // namespace fv::link
