// The stations of one simulated line: answers each request frame as the addressed drive would,
// with optional wire timing and injected faults.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "drive/DriveStation.h"

namespace fv::drive {

// HangUp: the line goes away as an unplugged adapter does. Block*: multi-register reads of
// kBlockFaultMinimum or more parameter registers are refused with an exception, answered one
// register short, or answered with the registers one further on.
enum class FaultKind { NoReply, BadLrc, LowerCase, Late, Exception, HangUp, BlockException, BlockShort, BlockWrong };
inline constexpr int kBlockFaultMinimum = 8;

struct Fault {
  FaultKind kind = FaultKind::NoReply;
  int station = 0;          // 0: every station
  int lateMs = 600;         // Late
  int reg = -1;             // Exception: requests touching this register; -1 every request
  uint8_t code = 0x52;      // Exception code
  int from = 0;             // active from the from-th request on the line (1-based); 0 always
  int count = 0;            // for this many requests; 0 to the end
};

// Faults drawn at random, for long runs: each request to a station meets one with this chance;
// a drop silences the station for a few seconds, as a drive that loses power and comes back.
struct Chaos {
  unsigned seed = 1;
  int perMille = 0;  // chance of a fault per request
};

struct Answer {
  std::string reply;                      // empty: no reply
  std::chrono::microseconds delay{0};     // the station's time for it, from when it takes it up
  int station = 0;                        // who answers
  std::string chaos;                      // the fault Chaos drew for this request, in words
  bool hangUp = false;                    // the line goes away instead of answering
};

class DriveServer {
public:
  void AddStation(const StationConfig& config);
  void AddFault(const Fault& fault) { faults_.push_back(fault); }
  // Writes to registers first..last are acknowledged but not stored, as a drive that silently
  // drops them would (a test for read-back verification).
  void IgnoreWrites(int first, int last) { ignored_.emplace_back(first, last); }
  // Replies are delayed by the time the request and the reply take on a line of this speed.
  void SetWireBaud(int baud) { wireBaud_ = baud; }
  void SetChaos(const Chaos& chaos);
  // Each reply is held this long after its last character, as a USB adapter's latency timer
  // holds what it received.
  void SetLatency(int ms) { latencyMs_ = ms; }

  // One request frame, from ':' to its line feed.
  Answer Handle(const std::string& frame);
  void Advance(int elapsedMs);

  DriveStation* Find(int address);
  size_t StationCount() const { return stations_.size(); }

private:
  std::string Respond(DriveStation& station, const std::string& bytes, const std::string& frame);
  // Writes `values` from `first`, then puts back what the ignored registers held.
  uint8_t Write(DriveStation& station, uint16_t first, const std::vector<uint16_t>& values);
  const Fault* FaultFor(FaultKind kind, int station) const;
  // A fault drawn for this request under Chaos, or none.
  std::optional<Fault> DrawFault(int station);

  std::map<int, DriveStation> stations_;
  std::vector<Fault> faults_;
  std::vector<std::pair<int, int>> ignored_;  // register ranges whose writes are dropped
  int wireBaud_ = 0;
  int latencyMs_ = 0;
  int requests_ = 0;  // well-formed requests seen so far, the one being answered included
  std::optional<Chaos> chaos_;
  std::mt19937 random_;
  std::map<int, std::chrono::steady_clock::time_point> droppedUntil_;  // by station
};

}  // namespace fv::drive
