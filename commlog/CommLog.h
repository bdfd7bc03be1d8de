// The communication log: the last frames the program sent and received, kept in a bounded ring
// from the frame trace of a link session, with what each belongs to, filters for a view, and the
// saved text in the frame trace's format (fvcli --trace), so one reader serves both.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "link/CommPg.h"
#include "project/SafeFile.h"

namespace fv::commlog {

enum class Direction : uint8_t { Sent, Received };

// What a request asked for, read from its header (which the password mask leaves alone).
struct RequestHead {
  bool valid = false;
  uint8_t station = 0;
  uint8_t function = 0;
  uint16_t first = 0;         // first register; the sub-function of a loop-back
  uint16_t countOrValue = 0;  // registers read or written, or the value of a single write
  int32_t value = -1;         // the (first) value written; -1 for a read or a masked value
};
RequestHead ParseRequestHead(std::string_view frame);

// One frame of the log. Both frames of a request carry its outcome, so a failure shows on both.
struct CommRecord {
  int64_t timeMs = 0;  // system clock, milliseconds since the epoch
  std::string port;
  uint8_t station = 0;
  Direction direction = Direction::Sent;
  link::LinkResult result = link::LinkResult::Ok;
  uint8_t attempt = 1;
  int64_t roundTripUs = 0;
  RequestHead request;
  std::string frame;  // as shown: the password masked, no line end; empty after a time-out
  bool dropped = false;  // a frame that answered nothing waited for
  bool late = false;     // ... and was a station's answer to an attempt given up on

  bool Failed() const { return dropped || result != link::LinkResult::Ok; }
  std::chrono::system_clock::time_point Time() const
  {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(timeMs));
  }
};

// Which records a view shows.
struct CommFilter {
  int station = 0;  // 0: every station
  bool failuresOnly = false;
  bool Matches(const CommRecord& r) const
  {
    return (station == 0 || r.station == station) && (!failuresOnly || r.Failed());
  }
};

// The record's line of the frame trace ("12:00:01.250 tx :01..." or "... rx ... ok 20.1 ms"),
// after "PORT: " when withPort.
std::string TraceLineOf(const CommRecord& record, bool withPort);

class CommLog {
public:
  static constexpr size_t kCapacity = 100000;
  explicit CommLog(size_t capacity = kCapacity);
  CommLog(const CommLog&) = delete;
  CommLog& operator=(const CommLog&) = delete;

  // Frames are kept only while the log is open (its window shows); a closed log costs a trace
  // one load of a flag. Opening mid-transfer keeps the transfer's frames from there on.
  void SetOpen(bool open) { open_.store(open, std::memory_order_relaxed); }
  bool IsOpen() const { return open_.load(std::memory_order_relaxed); }

  // The trace function for a session on `port` (LinkSession::SetTrace); `next` still gets every
  // trace, so fvcli's --trace printer and the log can share a session.
  std::function<void(const link::FrameTrace&)> Observer(std::string port,
                                                        std::function<void(const link::FrameTrace&)> next = {});
  // The frames dropped before the reply, then the request's two frames, its reply received at
  // `received`; the oldest frames make room.
  void Add(const link::FrameTrace& trace, std::string_view port, std::chrono::system_clock::time_point received);
  void Clear();

  size_t Capacity() const { return capacity_; }
  size_t Size() const;
  // Frames added since the log was made or cleared, those the ring let go included: a view
  // that follows compares it with what it showed.
  uint64_t Added() const;

  // Records [from, from + count) of those kept, oldest first.
  std::vector<CommRecord> Records(size_t from, size_t count) const;
  // Positions (as for Records) of the records the filter passes, oldest first.
  std::vector<uint32_t> Matching(const CommFilter& filter) const;
  // The records the filter passes as frame trace text; each line names its port when the log
  // holds frames of more than one port, as fvcli's trace of several lines does.
  std::string TraceText(const CommFilter& filter = {}) const;
  SafeFileOutcome Save(const std::string& path, const CommFilter& filter = {}) const;

private:
  const CommRecord& At(size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
  CommRecord& Next();

  const size_t capacity_;
  std::atomic<bool> open_{false};
  mutable std::mutex mutex_;
  std::vector<CommRecord> ring_;  // grows to the capacity, then the oldest is overwritten
  size_t head_ = 0;               // the oldest once the ring is full
  uint64_t added_ = 0;
};

}  // namespace fv::commlog
