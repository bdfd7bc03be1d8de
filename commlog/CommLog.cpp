/*
 * Keeps a bounded, mutex-guarded ring of CommRecords built from each link FrameTrace. Observer
 * wraps a session's trace callback so that every trace reaches Add while the log is open and is
 * then passed on to the next callback. Add masks both frames, reads the request header, and fills
 * slots taken from Next in time order: dropped frames, the sent frame, then the reply. Records,
 * Matching and TraceText read the ring oldest first through At under the same mutex, and Save
 * writes TraceText's result through ReplaceFile.
 */
#include "commlog/CommLog.h"

#include <algorithm>

#include "link/Frame.h"
#include "link/FrameTraceText.h"

namespace fv::commlog {

// Gives a head with valid false when the frame is shorter than 13 characters, does not start with
// ':', or its station, function or first field does not parse. If ParseHex reads hex, ":0106"
// "0005" "0064" gives station 1, function 6, first 5 and countOrValue 100.
RequestHead ParseRequestHead(std::string_view frame)
{
  // ':' station(2) function(2) register or sub-function(4) count or value(4)
  RequestHead h;
  if (frame.size() < 13 || frame[0] != ':') return h;
  const auto station = link::ParseHex(frame.substr(1, 2));
  const auto function = link::ParseHex(frame.substr(3, 2));
  const auto first = link::ParseHex(frame.substr(5, 4));
  if (!station || !function || !first) return h;
  h.valid = true;
  h.station = static_cast<uint8_t>(*station);
  h.function = static_cast<uint8_t>(*function);
  h.first = *first;
  // A masked value (a write of the password) reads as nothing.
  h.countOrValue = link::ParseHex(frame.substr(9, 4)).value_or(0);
  // value is taken only from a single write (characters 9..12) or from a multiple write of at
  // least 19 characters, whose first value is at 15..18, after the two characters at 13..14. Any
  // other frame, or a masked value, leaves h.value at -1.
  std::optional<uint16_t> value;
  if (h.function == static_cast<uint8_t>(link::FunctionCode::WriteRegister))
    value = link::ParseHex(frame.substr(9, 4));
  else if (h.function == static_cast<uint8_t>(link::FunctionCode::WriteRegisters) && frame.size() >= 19)
    value = link::ParseHex(frame.substr(15, 4));
  if (value) h.value = *value;
  return h;
}

// A dropped frame takes precedence over the direction. Only reply lines carry the result and the
// round trip.
std::string TraceLineOf(const CommRecord& r, bool withPort)
{
  std::string line = withPort ? r.port + ": " : std::string();
  if (r.dropped)
    line += link::TraceDroppedLine(r.Time(), r.frame);
  else if (r.direction == Direction::Sent)
    line += link::TraceSentLine(r.Time(), r.frame);
  else
    line += link::TraceReplyLine(r.Time(), r.frame, r.result, std::chrono::microseconds(r.roundTripUs));
  return line;
}

// At least two slots, because one Add writes a sent record and a reply record; with a single slot
// the reply would overwrite its request at once.
CommLog::CommLog(size_t capacity) : capacity_(std::max<size_t>(capacity, 2)) {}

// The returned function captures this, so the log must outlive every session that holds it. next
// is called even while the log is closed.
std::function<void(const link::FrameTrace&)> CommLog::Observer(std::string port,
                                                               std::function<void(const link::FrameTrace&)> next)
{
  return [this, port = std::move(port), next = std::move(next)](const link::FrameTrace& t) {
    if (IsOpen()) Add(t, port, std::chrono::system_clock::now());
    if (next) next(t);
  };
}

// The caller must hold mutex_. Until the ring is full, each call appends a new slot. After that it
// hands out the oldest slot and moves head_ on, so that slot becomes the newest. With capacity 3,
// the fourth record reuses ring_[0] and sets head_ to 1, so At(0) becomes ring_[1]. A reused slot
// keeps its old contents until fill or dropped overwrites every field.
CommRecord& CommLog::Next()
{
  ++added_;
  if (ring_.size() < capacity_) return ring_.emplace_back();
  CommRecord& r = ring_[head_];
  head_ = (head_ + 1) % ring_.size();
  return r;
}

void CommLog::Add(const link::FrameTrace& t, std::string_view port, std::chrono::system_clock::time_point received)
{
  using namespace std::chrono;
  // Masked before it is kept: the password never sits in the log's memory.
  const std::string sent = link::ShownFrame(t.sent, t.sent, true);
  // The reply is masked with the sent frame as reference. The head is then parsed from the masked
  // request, since the mask leaves the header alone.
  const std::string reply = link::ShownFrame(t.reply, t.sent, false);
  const RequestHead head = ParseRequestHead(sent);
  const auto at = [](system_clock::time_point p) { return duration_cast<milliseconds>(p.time_since_epoch()).count(); };
  const auto fill = [&](CommRecord& r, Direction d, int64_t timeMs, const std::string& frame) {
    r.timeMs = timeMs;
    r.port.assign(port);
    r.station = head.station;
    r.direction = d;
    r.result = t.result;
    // The attempt is clamped into 0..255 before it is narrowed to uint8_t.
    r.attempt = static_cast<uint8_t>(std::clamp(t.attempt, 0, 255));
    r.roundTripUs = t.roundTrip.count();
    r.request = head;
    r.frame.assign(frame);  // a slot's string keeps its room: a full ring allocates nothing
    r.dropped = r.late = false;
  };
  // The station comes from the dropped frame itself and is 0 when it cannot be read. result stays
  // Ok, yet Failed() still counts the record because dropped is set.
  const auto dropped = [&](const link::DroppedFrame& d) {
    CommRecord& r = Next();
    r.timeMs = at(d.at);
    r.port.assign(port);
    r.station = static_cast<uint8_t>(link::ReplyStation(d.frame).value_or(0));
    r.direction = Direction::Received;
    r.result = link::LinkResult::Ok;
    r.attempt = 0;
    r.roundTripUs = 0;
    r.request = ParseRequestHead(link::ShownFrame(d.request, d.request, true));
    r.frame.assign(link::ShownDroppedFrame(d));
    r.dropped = true;
    r.late = d.late;
  };
  // Each dropped frame in its place in time: before the request, or while it waited.
  const auto sentAt = received - t.roundTrip;
  // The masking and parsing above run before the lock is taken. Each pass keeps the order of
  // t.dropped within its group.
  std::lock_guard lock(mutex_);
  for (const link::DroppedFrame& d : t.dropped)
    if (d.at < sentAt) dropped(d);
  fill(Next(), Direction::Sent, at(sentAt), sent);
  for (const link::DroppedFrame& d : t.dropped)
    if (d.at >= sentAt) dropped(d);
  fill(Next(), Direction::Received, at(received), reply);
}

// Keeps the capacity and the open flag. added_ goes back to 0, so a following view sees a fresh
// count.
void CommLog::Clear()
{
  std::lock_guard lock(mutex_);
  ring_.clear();
  head_ = 0;
  added_ = 0;
}

size_t CommLog::Size() const
{
  std::lock_guard lock(mutex_);
  return ring_.size();
}

uint64_t CommLog::Added() const
{
  std::lock_guard lock(mutex_);
  return added_;
}

// Positions count from the oldest kept record. A from at or past the size gives an empty result,
// and count is cut down to the records left. The records are copied out while the lock is held.
std::vector<CommRecord> CommLog::Records(size_t from, size_t count) const
{
  std::lock_guard lock(mutex_);
  std::vector<CommRecord> out;
  if (from >= ring_.size()) return out;
  count = std::min(count, ring_.size() - from);
  out.reserve(count);
  for (size_t i = from; i < from + count; ++i) out.push_back(At(i));
  return out;
}

// Room for every record is reserved only when the filter passes everything. Once the ring is full,
// each Add moves head_, so the positions returned refer to the ring as it was at the call.
std::vector<uint32_t> CommLog::Matching(const CommFilter& filter) const
{
  std::lock_guard lock(mutex_);
  std::vector<uint32_t> out;
  out.reserve(filter.station == 0 && !filter.failuresOnly ? ring_.size() : 0);
  for (size_t i = 0; i < ring_.size(); ++i)
    if (filter.Matches(At(i))) out.push_back(static_cast<uint32_t>(i));
  return out;
}

// The port decision looks at every record, not only the ones the filter passes. On an empty ring
// any_of never calls the lambda, so front() is never reached.
std::string CommLog::TraceText(const CommFilter& filter) const
{
  std::lock_guard lock(mutex_);
  const bool severalPorts =
      std::any_of(ring_.begin(), ring_.end(), [&](const CommRecord& r) { return r.port != ring_.front().port; });
  std::string text;
  for (size_t i = 0; i < ring_.size(); ++i)
    if (filter.Matches(At(i))) text += TraceLineOf(At(i), severalPorts);
  return text;
}

// TraceText builds the text under the lock and releases it before ReplaceFile writes the file.
SafeFileOutcome CommLog::Save(const std::string& path, const CommFilter& filter) const
{
  return ReplaceFile(path, TraceText(filter));
}

}  // namespace fv::commlog
