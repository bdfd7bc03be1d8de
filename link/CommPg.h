// CommPg owns the one serial line to the drives: open, the receive thread, the send-and-wait of
// every request, the request builders with their retry rule, close.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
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
inline constexpr int kPauseBeforeWriteMs = 2;
inline constexpr int kAttempts = 3;
inline constexpr int kLoopbackAttempts = 2;

// A station answers every attempt once, in order, however late; an answer that comes after
// its attempt's 500 ms may carry the same fields as the answer to the next request. So after an
// attempt went unanswered, a different request to that station waits until every answer still
// owed has come, or until the station has been quiet for this long plus the line time of the
// longest frame at the line's speed; what comes meanwhile is dropped. A retry of the same
// request takes any answer that fits it. Answers up to 2 s late are told apart; the rest of
// the window is room for a loaded machine.
inline constexpr int kLateReplyWindowMs = 2500;

// Result of a request, looked at in this order: time-out, bad reply, exception.
enum class LinkResult {
  Ok,
  TimeOut,         // no line feed within 500 ms
  BadReply,        // LRC mismatch or a non-hex character
  Exception,       // the station answered with an exception code
  NotLinked,       // no line open; nothing was sent
  InvalidRequest,  // the builder refused its arguments; nothing was sent
  LineGone,        // the device went away (unplugged, closed by its far end): no answer can come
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
inline constexpr std::string_view kThreadOpenFailText = "Thread is open fail";  // no string id

// What the Link command shows when an open fails: string 3012 formatted with `port`, string
// 3016, or the thread text, each under caption 3011 with an information icon; `why` says what
// kept the device from opening.
struct OpenFailure {
  OpenResult result = OpenResult::Ok;
  int port = 0;
  int stringId = 0;       // 3012 or 3016; 0 when `text` is the message
  std::string_view text;  // kThreadOpenFailText for ThreadFailed
  OpenError why;          // OpenFailed: the device's own reason
};

// What the line made of the features asked for at open: the driver's low-latency mode, the
// adapter's latency timer before and after, and the RS-485 mode when asked.
struct LineFeatures {
  FeatureResult lowLatency;
  std::optional<int> latencyBeforeMs, latencyMs;  // the adapter's timer (sysfs); none: not known
  bool rs485Asked = false;
  FeatureResult rs485;
};
OpenFailure DescribeOpenFailure(OpenResult r, int port);

// The standard messages after the last attempt of a request: dialog 5 "TIME-OUT !!", dialog 6
// "Check Sum Error !!", or the exception code's message (ExceptionStringId / ExceptionDialogId).
inline constexpr int kTimeOutDialogId = 5;
inline constexpr int kBadReplyDialogId = 6;

// Kinds of ReadFunctionValue, next to the function-block table.
using fv::FunctionValueKind;

// A frame the line brought that answered no request being waited for: most often a station's
// late answer to an earlier attempt (late), else noise or another's frame. It is dropped.
struct DroppedFrame {
  std::string frame;
  std::string request;  // what the station was last asked, when it owed an answer
  std::chrono::system_clock::time_point at;
  bool late = false;
};

// One request as it went over the line, for a frame trace: the reply is empty after a time-out.
struct FrameTrace {
  std::string sent;
  std::string reply;
  LinkResult result = LinkResult::Ok;
  std::chrono::microseconds roundTrip{0};
  int attempt = 1;  // 1 for the first try of a request, 2 and 3 for its retries
  // What was dropped since the last trace, up to kMaxDroppedPerTrace.
  std::vector<DroppedFrame> dropped;
};
inline constexpr size_t kMaxDroppedPerTrace = 32;

class CommPg {
public:
  CommPg();
  ~CommPg();
  CommPg(const CommPg&) = delete;
  CommPg& operator=(const CommPg&) = delete;

  // Opens the device behind settings.port in the table, asks its driver for low latency and,
  // when settings.rs485, for RS-485 mode, and starts the receive thread.
  OpenResult OpenPort(const LineSettings& settings, const PortTable& ports);
  // What the driver did with the features of the last OpenPort.
  const LineFeatures& Features() const { return features_; }
  // The device of the open line, or of the last one open ("tcp://..." for a gateway).
  const std::string& Device() const { return device_; }
  // Takes an already opened line (tests, TCP set up elsewhere).
  OpenResult OpenLine(std::unique_ptr<SerialLine> line, const LineSettings& settings = {});
  // The last failed open with the port it was for; result Ok when the last open succeeded.
  const OpenFailure& LastOpenFailure() const { return lastOpenFailure_; }
  void ClosePort();
  bool IsOpen() const { return line_ != nullptr; }
  const LineSettings& Settings() const { return settings_; }

  // Current station address (0 broadcast, 1..254).
  void SetStation(uint8_t station) { station_ = station; }
  uint8_t Station() const { return station_; }
  // Whether a different request to this station would now wait for answers it still owes (see
  // kLateReplyWindowMs): a poll of many stations asks the others meanwhile instead of waiting.
  bool Owes(int station) const;

  // The reply of the last request (at most 300 bytes) and what it decodes to.
  std::string Reply() const;
  std::optional<uint16_t> ReplyValue(int k) const;
  uint8_t ExceptionCodeOfReply() const;

  // Called after every request sent, on the caller's thread; empty for none.
  void SetTrace(std::function<void(const FrameTrace&)> trace)
  {
    tracing_ = static_cast<bool>(trace);
    trace_ = std::move(trace);
  }
  // Which try of its request the next frame is, for the trace (LinkSession::Request counts).
  void SetAttempt(int attempt) { attempt_ = attempt; }

  // Request builders: one attempt each, named by their result. A read checks that its reply
  // carries every register. The retry rule and the standard messages are LinkSession::Request's.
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

  // Last hex digit of register 0 of the reply ('0' stopped / '3' ladder may run).
  char LastDigitOfReply() const;

  // The register a WriteForce of this kind writes.
  static uint16_t ForceRegister(int kind);

private:
  // Tests look at the three flags of the wire exchange directly.
  friend struct CommPgProbe;
  using Clock = std::chrono::steady_clock;

  // Sends the transmit buffer and waits for the reply; the three flags hold the outcome, read
  // in this order: awaiting reply (time-out), reply bad, exception reply.
  void Transact();
  LinkResult Outcome() const;
  bool AwaitingReply() const { return awaitingReply_.load(); }
  bool ReplyBad() const { return replyBad_.load(); }
  bool ExceptionReply() const { return exceptionReply_.load(); }

  // What one station still owes: every attempt sent is answered once, in order, however late.
  struct Owed {
    std::string frame;             // the last request sent to it
    int replies = 0;               // attempts sent minus answers heard
    Clock::time_point lastWord{};  // when the last request went to it or its last answer came
  };

  LinkResult Send(std::string frame, int expectedRegisters);
  void ReceiveThread();
  void TakeFrames();
  void OpenReceive(std::string_view request);
  bool WaitReply(Clock::time_point deadline);
  void Heard(std::string_view frame, Clock::time_point now);
  void AwaitOwedReplies();
  Clock::duration LateWindow() const;
  void Purge();
  OpenResult Opened(OpenResult r, int port);

  void WaitForClose();

  std::unique_ptr<SerialLine> line_;
  LineSettings settings_;
  OpenFailure lastOpenFailure_;
  LineFeatures features_;
  std::string device_;
  std::thread receiver_;
  uint8_t station_ = 1;
  std::string transmit_;
  std::function<void(const FrameTrace&)> trace_;
  std::atomic<bool> tracing_{false};  // the receive thread keeps dropped frames only for a trace
  int attempt_ = 1;

  std::atomic<bool> running_{false};
  std::atomic<bool> awaitingReply_{false};
  std::atomic<bool> receiveClosed_{true};
  std::atomic<bool> armed_{false};  // the line feed event is reported only while armed
  std::atomic<bool> replyBad_{false};
  std::atomic<bool> exceptionReply_{false};
  std::atomic<bool> lineGone_{false};  // the last request found the device gone

  // Guarded by mutex_: the bytes the line delivered so far (the driver queue), the request the
  // reply must answer, what each station still owes, and the reply. The receive thread takes
  // bytes from the line only while holding it, so a purge never races with bytes on their way
  // into the queue.
  mutable std::mutex mutex_;
  std::condition_variable replied_;
  std::vector<uint8_t> queue_;
  std::string expected_;  // the request frame being answered
  std::array<Owed, 256> owed_{};  // by station address
  Clock::time_point lastNoise_{};  // a frame that names no station may be anyone's answer
  std::array<char, kReceiveBufferSize> receiveBuffer_{};
  size_t receiveLength_ = 0;
  std::vector<DroppedFrame> dropped_;
};

}  // namespace fv::link
