// CommPg owns the one serial line to the drives: open, the receive thread, the send-and-wait of
// every request, the request builders with their retry rule, close.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ladder/FunctionBlockKind.h"
#include "link/Frame.h"
#include "link/PortTable.h"
#include "link/SerialLine.h"

namespace fv::link {

inline constexpr size_t kReceiveBufferSize = 300;
inline constexpr int kReplyTimeoutMs = 500;
inline constexpr int kPauseBeforeWriteMs = 2;
inline constexpr int kAttempts = 3;
inline constexpr int kLoopbackAttempts = 2;

// Result of a request, looked at in this order: time-out, bad reply, exception.
enum class LinkResult {
  Ok,
  TimeOut,         // no line feed within 500 ms
  BadReply,        // LRC mismatch or a non-hex character
  Exception,       // the station answered with an exception code
  NotLinked,       // no line open; nothing was sent
  InvalidRequest,  // the builder refused its arguments; nothing was sent
};
const char* ToString(LinkResult r);

enum class OpenResult {
  Ok,
  AlreadyOpen,
  OpenFailed,        // string 3012 "COM%d Port is open fail"
  SettingsRejected,  // string 3016 "Link Protocol fail"
  ThreadFailed,      // "Thread is open fail"
};

// String id of an open failure: 3012 "COM%d Port is open fail" (formatted with the port
// number) or 3016 "Link Protocol fail"; 0 for results without a numbered string.
int OpenFailureStringId(OpenResult r);
inline constexpr int kCommunicationCaptionId = 3011;  // "Communication Message"

// Kinds of ReadFunctionValue, next to the function-block table.
using fv::FunctionValueKind;

class CommPg {
public:
  CommPg();
  ~CommPg();
  CommPg(const CommPg&) = delete;
  CommPg& operator=(const CommPg&) = delete;

  // Opens the device behind settings.port in the table and starts the receive thread.
  OpenResult OpenPort(const LineSettings& settings, const PortTable& ports);
  // Takes an already opened line (tests, TCP set up elsewhere).
  OpenResult OpenLine(std::unique_ptr<SerialLine> line, const LineSettings& settings = {});
  void ClosePort();
  bool IsOpen() const { return line_ != nullptr; }
  const LineSettings& Settings() const { return settings_; }

  // Current station address (0 broadcast, 1..254).
  void SetStation(uint8_t station) { station_ = station; }
  uint8_t Station() const { return station_; }

  // Sends the transmit buffer and waits for the reply; the flags below hold the outcome.
  void SetTransmit(std::string frame) { transmit_ = std::move(frame); }
  const std::string& Transmit() const { return transmit_; }
  void Transact();

  bool AwaitingReply() const { return awaitingReply_.load(); }
  bool ReplyBad() const { return replyBad_.load(); }
  bool ExceptionReply() const { return exceptionReply_.load(); }
  // The three flags as one named result, in the order callers must read them.
  LinkResult Outcome() const;

  // The reply of the last request (at most 300 bytes) and what it decodes to.
  std::string Reply() const;
  std::optional<uint16_t> ReplyValue(int k) const;
  uint8_t ExceptionCodeOfReply() const;

  // Request builders: one attempt each. A read checks that its reply carries every register.
  LinkResult ReadRegisters(uint16_t first, int count);
  LinkResult WriteRegister(uint16_t reg, uint16_t value);
  LinkResult WriteRegisters(uint16_t first, std::span<const uint16_t> values);
  LinkResult ReadParameter(int code);
  LinkResult WriteParameter(int code, uint16_t value);
  LinkResult LoopbackTest();
  LinkResult ReadRunState();
  LinkResult RunLadder();
  LinkResult StopLadder();
  LinkResult ClearLadder();
  LinkResult ReadVersion();
  LinkResult ReadHorsepowerCode();
  LinkResult ReadRunSource();
  LinkResult ReadFrequencyLimits();
  LinkResult ReadDriveStatus();
  LinkResult ReadDriveValues();
  LinkResult ReadIoImage();
  LinkResult ReadFunctionValue(FunctionValueKind kind, int n);
  LinkResult WriteForce(int kind, uint16_t value);

  // The retry rule: again after a time-out or a bad reply, never after an exception.
  static LinkResult WithRetry(const std::function<LinkResult()>& request, int attempts = kAttempts);

  // Last hex digit of register 0 of the reply ('0' stopped / '3' ladder may run).
  char LastDigitOfReply() const;

  // The register a WriteForce of this kind writes.
  static uint16_t ForceRegister(int kind);

private:
  LinkResult Send(std::string frame, int expectedRegisters);
  void ReceiveThread();
  void OpenReceive();
  void WaitReply();
  void Purge();

  std::unique_ptr<SerialLine> line_;
  LineSettings settings_;
  std::thread receiver_;
  uint8_t station_ = 1;
  std::string transmit_;

  std::atomic<bool> running_{false};
  std::atomic<bool> awaitingReply_{false};
  std::atomic<bool> receiveClosed_{true};
  std::atomic<bool> armed_{false};  // the line feed event is reported only while armed
  std::atomic<bool> replyBad_{false};
  std::atomic<bool> exceptionReply_{false};

  // Guarded by mutex_: the bytes the line delivered so far (the driver queue), the purge
  // generation that tells the receive thread to drop bytes read before a purge, and the reply.
  mutable std::mutex mutex_;
  std::condition_variable replied_;
  std::vector<uint8_t> queue_;
  uint64_t purgeGeneration_ = 0;
  std::array<char, kReceiveBufferSize> receiveBuffer_{};
  size_t receiveLength_ = 0;
};

}  // namespace fv::link
