/*
 * Turns one link::FrameTrace into two trace lines, the request and its reply, each stamped with
 * clock time and stripped of trailing line ends. The sent frame is masked as itself and the reply
 * against that sent frame before either is printed. The send time is worked back from the moment
 * of printing by subtracting the round-trip time.
 */
#include "cli/FrameTraceLine.h"

#include <chrono>
#include <cstdio>

#include "link/LogTime.h"
#include "link/PasswordMask.h"

namespace fv::cli {
namespace {

std::string Clean(std::string frame)
{
  while (!frame.empty() && (frame.back() == '\n' || frame.back() == '\r')) frame.pop_back();
  return frame;
}

std::string TimeText(std::chrono::system_clock::time_point now)
{
  return link::LogTimeText(now, link::LogTime::Clock);
}

const char* OutcomeName(link::LinkResult r)
{
  switch (r) {
    case link::LinkResult::Ok: return "ok";
    case link::LinkResult::TimeOut: return "time-out";
    case link::LinkResult::BadReply: return "bad-reply";
    case link::LinkResult::Exception: return "exception";
    default: return "not-sent";
  }
}

}  // namespace

std::string FrameTraceLines(const link::FrameTrace& trace)
{
  const std::string sent = Clean(link::MaskPassword(trace.sent, trace.sent, true));
  const std::string reply = Clean(link::MaskPassword(trace.reply, trace.sent, false));
  const auto received = std::chrono::system_clock::now();
  const std::string sentAt = TimeText(received - trace.roundTrip), receivedAt = TimeText(received);
  char rtt[32];
  std::snprintf(rtt, sizeof rtt, "%.1f ms", static_cast<double>(trace.roundTrip.count()) / 1000.0);
  // An empty reply prints as "-", so the rx line keeps the same number of fields.
  return sentAt + " tx " + sent + "\n" + receivedAt + " rx " + (reply.empty() ? "-" : reply) + " " +
         OutcomeName(trace.result) + " " + rtt + "\n";
}

}  // namespace fv::cli
