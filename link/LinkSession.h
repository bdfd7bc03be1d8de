// The link to the drives as the procedures see it: the line, its settings, the stations chosen
// and the one addressed, what the linked drive reported, and one call per request that applies
// the retry rule and names the outcome.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "link/CommPg.h"
#include "link/LinkUi.h"
#include "link/PortTable.h"
#include "link/SerialLine.h"

namespace fv::link {

inline constexpr int kDefaultDriveVersion = 230;
inline constexpr int kDefaultDriveHorsepower = 1205;

// How a failed request is shown (the standard handling of every command).
struct OutcomeStyle {
  bool timeOutBeep = true;  // some commands show the time-out dialog without the beep
};

// What a station has shown about multi-register reads of its parameters.
enum class BlockReads { Unknown, Allowed, Refused };

class LinkSession {
public:
  explicit LinkSession(PortTable ports = PortTable());

  // The line. Requests go through Request; CommPg's builders are single attempts.
  CommPg& Comm() { return comm_; }
  // Every frame sent, with its reply and outcome (fvcli --trace).
  void SetTrace(std::function<void(const FrameTrace&)> trace) { comm_.SetTrace(std::move(trace)); }
  const PortTable& Ports() const { return ports_; }
  void SetPorts(PortTable ports) { ports_ = std::move(ports); }
  LineSettings settings;

  OpenResult Open();
  // Tests and fvcli may hand in a line they opened themselves.
  OpenResult Open(std::unique_ptr<SerialLine> line);
  void Close();
  bool IsOpen() const { return comm_.IsOpen(); }
  // Whether the latency warning for the open line is still to be given: true once per device
  // and session object (a program run, an fvcli command).
  bool TakeLatencyWarning();

  // Parameter reads may go in blocks (ParameterReads); off, every parameter is one request.
  bool allowBlockReads = true;
  // Per station, learnt once per opened line.
  BlockReads BlockReadsFor(int station) const
  {
    const auto it = blockReads_.find(station);
    return it == blockReads_.end() ? BlockReads::Unknown : it->second;
  }
  void SetBlockReadsFor(int station, BlockReads b) { blockReads_[station] = b; }

  bool Linked() const { return linked_; }
  void SetLinked(bool linked) { linked_ = linked; }

  uint8_t Station() const { return comm_.Station(); }
  void SetStation(int station) { comm_.SetStation(static_cast<uint8_t>(station)); }
  // The chosen stations in ascending order; after a multi-station link 0 marks one that did not
  // answer. Empty after a link to every address (separators only) and for a broadcast write.
  std::vector<int> stations;

  int driveVersion = kDefaultDriveVersion;
  int driveHorsepower = kDefaultDriveHorsepower;
  // Parameter 3-00 of the last station asked, for the analog limits of a broadcast write.
  std::optional<int> lastUpperLimit;

  using Builder = std::function<LinkResult(CommPg&)>;
  // One request with the retry rule: again after a time-out or a bad reply, never after an
  // exception. To the broadcast address no station answers, so a time-out there is success.
  // When the device went away the line is closed and the link dropped at once.
  LinkResult Request(const Builder& builder, int attempts = kAttempts);
  // The same, then the standard handling of a failure through `ui`; true when it succeeded.
  bool RequestOrReport(const Builder& builder, LinkUi& ui, OutcomeStyle style = {});
  // The message of a failed request, naming the current station: dialog 5, dialog 6 or the
  // exception of the reply.
  void Report(LinkResult result, LinkUi& ui, OutcomeStyle style = {});

  // Register k of the last reply (0 when the reply does not carry it).
  uint16_t Value(int k = 0) const { return comm_.ReplyValue(k).value_or(0); }
  char LastDigit() const { return comm_.LastDigitOfReply(); }
  uint8_t ExceptionCode() const { return comm_.ExceptionCodeOfReply(); }

private:
  PortTable ports_;
  CommPg comm_;
  bool linked_ = false;
  std::set<std::string> latencyWarned_;
  std::map<int, BlockReads> blockReads_;
};

}  // namespace fv::link
