#include "cli/FrameTraceLine.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "link/Frame.h"
#include "link/RegisterMap.h"

namespace fv::cli {
namespace {

std::string Clean(std::string frame)
{
  while (!frame.empty() && (frame.back() == '\n' || frame.back() == '\r')) frame.pop_back();
  return frame;
}

void MaskFrom(std::string& frame, size_t from)
{
  for (size_t i = from; i < frame.size(); ++i) frame[i] = '*';
}

std::string TimeText(std::chrono::system_clock::time_point now)
{
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm {};
  localtime_r(&t, &tm);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return text;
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
  std::string sent = Clean(trace.sent), reply = Clean(trace.reply);
  // ':' station(2) function(2) register(4) count or value(4)
  if (sent.size() >= 13) {
    const auto function = link::ParseHex(std::string_view(sent).substr(3, 2));
    const auto first = link::ParseHex(std::string_view(sent).substr(5, 4));
    const auto count = link::ParseHex(std::string_view(sent).substr(9, 4));
    if (function && first && count) {
      const bool covers = *first <= link::reg::Password && link::reg::Password < *first + *count;
      if (*function == 0x06 && *first == link::reg::Password) {
        MaskFrom(sent, 9);
        MaskFrom(reply, 9);
      } else if (*function == 0x10 && covers) {
        MaskFrom(sent, 13);
      } else if (*function == 0x03 && covers) {
        MaskFrom(reply, 7);
      }
    }
  }
  const auto received = std::chrono::system_clock::now();
  const std::string sentAt = TimeText(received - trace.roundTrip), receivedAt = TimeText(received);
  char rtt[32];
  std::snprintf(rtt, sizeof rtt, "%.1f ms", static_cast<double>(trace.roundTrip.count()) / 1000.0);
  return sentAt + " tx " + sent + "\n" + receivedAt + " rx " + (reply.empty() ? "-" : reply) + " " +
         OutcomeName(trace.result) + " " + rtt + "\n";
}

}  // namespace fv::cli
