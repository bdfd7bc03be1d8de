// Register-only drives on one in-process line for the monitor tests: each address holds its own
// registers and answers 03, 06, 10 and 08 at once. A station can fall silent, send a wrong LRC
// or refuse a register with an exception; every request is recorded as (station, function,
// first register, count).
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "link/Frame.h"
#include "link/SerialLine.h"
#include "tests/unit/link/FakeStation.h"

namespace fv::monitor::test {

// One recorded request. For 0x03 and 0x10, count is the register count; for every other function
// it is 1. values holds the words that 0x06 and 0x10 wrote.
struct Seen {
  Seen() = default;
  Seen(int s, int f, int r, int n, std::vector<uint16_t> v = {}) : station(s), function(f), first(r), count(n), values(std::move(v)) {}
  int station = 0;
  int function = 0;
  int first = 0;
  int count = 0;
  std::vector<uint16_t> values;  // what a write carried
  // Equality ignores values, so tests can compare Requests() with expected lists built without the
  // written words.
  bool operator==(const Seen& o) const
  {
    return station == o.station && function == o.function && first == o.first && count == o.count;
  }
};

class MonitorStations {
public:
  MonitorStations(std::unique_ptr<link::SerialLine> end, std::vector<int> addresses)
      : station_(std::move(end), [this](const std::string& frame, int) { return Reply(frame); })
  {
    // The lock is needed because, once station_ is constructed, its thread may already be calling
    // Reply.
    std::lock_guard lock(mutex_);
    // Each address gets 1024 zeroed registers. Set, Get and Reply index them directly, so stations
    // and registers must stay within what the constructor made.
    for (int a : addresses) regs_[a] = std::vector<uint16_t>(1024, 0);
  }

  void Set(int st, uint16_t r, uint16_t v)
  {
    std::lock_guard lock(mutex_);
    regs_[st][r] = v;
  }
  uint16_t Get(int st, uint16_t r)
  {
    std::lock_guard lock(mutex_);
    return regs_[st][r];
  }
  // A silent station's requests are still recorded; it just never answers.
  void Silent(int st, bool on)
  {
    std::lock_guard lock(mutex_);
    if (on) silent_.insert(st);
    else silent_.erase(st);
  }
  // Each station holds one refused register with its exception code, and a later call replaces the
  // earlier one.
  void Refuse(int st, uint16_t r, uint8_t code = 0x52)
  {
    std::lock_guard lock(mutex_);
    refused_[st] = {r, code};
  }
  std::atomic<int> corrupt{0};  // the next n replies carry a wrong LRC

  std::vector<Seen> Requests()
  {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  void ClearRequests()
  {
    std::lock_guard lock(mutex_);
    seen_.clear();
  }

private:
  // Decodes a request and records it, then answers by Modbus function. 03 reads, 06 writes one
  // register and echoes the request, 10 writes a run and answers with first and count, and 08
  // echoes. An empty result means no reply.
  std::optional<std::string> Reply(const std::string& frame)
  {
    const auto b = link::DecodeFrameBytes(frame);
    if (!b || b->size() < 6) return std::nullopt;
    auto byte = [&](size_t at) { return static_cast<uint8_t>((*b)[at]); };
    auto word = [&](size_t at) { return static_cast<uint16_t>(byte(at) << 8 | byte(at + 1)); };
    const int st = byte(0);
    const uint8_t function = byte(1);
    const uint16_t first = word(2), count = word(4);
    std::lock_guard lock(mutex_);
    // For 06 the word at offset 4 is the value written, not a count, so it becomes values and
    // count stays 1.
    Seen seen{st, function, first, function == 0x03 || function == 0x10 ? count : 1, {}};
    if (function == 0x06) seen.values = {count};
    if (function == 0x10)
      for (size_t i = 0; i < count; ++i) seen.values.push_back(word(7 + 2 * i));
    seen_.push_back(seen);
    // Recording happens before this check, so requests to silent or unknown stations still appear
    // in Requests().
    if (!regs_.count(st) || silent_.count(st)) return std::nullopt;
    std::vector<uint16_t>& regs = regs_[st];
    std::string reply;
    const auto refused = refused_.find(st);
    // The refused register must lie in [first, first + count), with at least one register. For
    // example, with refused register 10, first 8 and count 4 are refused, while first 11 and count
    // 1 is not.
    const bool refuse = refused != refused_.end() && refused->second.first >= first &&
                        refused->second.first < first + std::max<int>(seen.count, 1);
    // Diagnostics (08) is echoed even while a register is refused.
    if (refuse && function != 0x08) {
      reply = link::BuildExceptionReply(static_cast<uint8_t>(st), function, refused->second.second);
    } else {
      switch (function) {
        case 0x03: reply = link::BuildReadReply(static_cast<uint8_t>(st), std::vector<uint16_t>(regs.begin() + first, regs.begin() + first + count)); break;
        case 0x06: regs[first] = count; reply = frame; break;
        case 0x10: {
          for (size_t i = 0; i < count; ++i) regs[first + i] = seen.values[i];
          const uint16_t head[] = {first, count};
          reply = link::BuildFrame(static_cast<uint8_t>(st), 0x10, head);
          break;
        }
        case 0x08: reply = frame; break;
        default: return std::nullopt;
      }
    }
    // Each corrupted reply uses up one count, so setting corrupt to 2 spoils exactly the next two
    // replies, whatever their stations.
    if (corrupt > 0) {
      --corrupt;
      // A '0' becomes '1' and anything else becomes '0', so the character always changes.
      reply[reply.size() - 3] = reply[reply.size() - 3] == '0' ? '1' : '0';
    }
    return reply;
  }

  std::mutex mutex_;
  std::map<int, std::vector<uint16_t>> regs_;
  std::set<int> silent_;
  std::map<int, std::pair<uint16_t, uint8_t>> refused_;
  std::vector<Seen> seen_;
  link::FakeStation station_;  // last: its thread starts once the rest exists
};

}  // namespace fv::monitor::test
