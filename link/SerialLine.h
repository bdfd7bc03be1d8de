// The byte line under CommPg: a POSIX tty, a TCP serial device server or an in-process pair.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace fv::link {

// The longest a reply may take, and the longest a write may stall before it counts as a time-out.
inline constexpr int kReplyTimeoutMs = 500;

enum class Parity : int { None = 0, Odd = 1, Even = 2 };

// The stop-bit codes of the line settings: 0 for one stop bit, 2 for two (1 is not a setting).
inline constexpr int kOneStopBit = 0;
inline constexpr int kTwoStopBits = 2;

struct LineSettings {
  int port = 1;         // 1..8
  int baud = 38400;     // 4800, 9600, 19200, 38400
  int dataBits = 8;     // 7 or 8
  Parity parity = Parity::None;
  int stopBits = kOneStopBit;
  // The kernel's RS-485 mode, RTS raised while sending, where the adapter needs it to switch
  // its transmitter; a property of the adapter, so "Default setting" leaves it as it is.
  bool rs485 = false;
};

bool IsSupportedBaud(int baud);
// Whether every field holds one of its codes; every line refuses settings that do not.
bool IsValidLineSettings(const LineSettings& settings);

// Why a device could not be opened: the facts a message needs to say what to do.
enum class OpenProblem {
  None,
  NoDevice,      // nothing there (unplugged, wrong name), or a TCP peer that is not listening
  NoPermission,  // the device's owner, group and mode keep this user out
  Busy,          // another program holds it for itself
  NotSerial,     // the path names something that is not a terminal
  Other,         // any other refusal; `error` says which
};

struct OpenError {
  OpenProblem problem = OpenProblem::None;
  int error = 0;        // errno of the call that failed
  std::string device;   // the path as given
  // NoPermission: who may open it, and where this user stands.
  std::string owner, group, user;
  bool groupMayOpen = false;       // the mode lets the device's group read and write
  bool processInGroup = false;     // this program runs with that group
  bool userInGroup = false;        // the group database lists the user (perhaps since login)
};

// What a driver made of a request for a line feature.
struct FeatureResult {
  enum Outcome { NotApplicable, Done, Refused };
  Outcome outcome = NotApplicable;  // NotApplicable: not a serial device (TCP, in-process)
  int error = 0;                    // Refused: errno of the refusal
};

class SerialLine {
public:
  virtual ~SerialLine() = default;
  // Applies baud, data bits, parity and stop bits; false when the line refuses them.
  virtual bool Configure(const LineSettings& settings) = 0;
  // Blocks until bytes can be read or Interrupt is called; false once interrupted, and false
  // at once when the line is gone.
  virtual bool WaitReadable() = 0;
  // Takes what the line holds now without blocking; 0 when nothing is there.
  virtual size_t ReadAvailable(uint8_t* buffer, size_t capacity) = 0;
  // Writes every byte, giving up when the line takes none for kReplyTimeoutMs; false then.
  virtual bool Write(const uint8_t* data, size_t size) = 0;
  // Discards bytes the operating system holds for reading.
  virtual void Purge() = 0;
  // Wakes a blocked WaitReadable for good; used when the line is being closed.
  virtual void Interrupt() = 0;

  // Asks the driver to pass on what it receives at once (ASYNC_LOW_LATENCY): a USB adapter
  // then holds a reply for 1 ms instead of its latency timer.
  virtual FeatureResult RequestLowLatency() { return {}; }
  // The kernel's RS-485 mode with RTS on send; a refusal leaves the line as it was. Switched
  // back when the line closes.
  virtual FeatureResult SetRs485() { return {}; }

  // The device went away: unplugged, its far end closed, the connection dropped. Reads and
  // writes fail from then on; only a new open brings the line back.
  bool Gone() const { return gone_.load(); }

  // Blocks until bytes arrive and takes them; 0 after an interrupt or once the line is gone.
  size_t Read(uint8_t* buffer, size_t capacity);

protected:
  void MarkGone() { gone_ = true; }

private:
  std::atomic<bool> gone_{false};
};

// Opens a tty device ("/dev/ttyUSB0", a pseudo-terminal) or "tcp://host:port"; null on failure,
// with the reason in `error` when given.
std::unique_ptr<SerialLine> OpenSerialLine(const std::string& path, OpenError* error = nullptr);

// Two connected in-process ends: what one writes, the other reads, each character after its
// line time at the baud either end was configured with (at once until then).
std::pair<std::unique_ptr<SerialLine>, std::unique_ptr<SerialLine>> MakeLinePair();

// Test control of a pair end: while armed, the next read that takes bytes from this end keeps
// them, blocked inside ReadAvailable, until Release (or until the far end writes again, or a
// grace period passes, so that a reader holding a lock cannot stall the line for good).
class HeldReads {
public:
  virtual ~HeldReads() = default;
  virtual void HoldNextRead() = 0;
  // Blocks until a read is holding bytes; returns them.
  virtual std::string WaitUntilHeld() = 0;
  virtual void Release() = 0;
};
// The hold control of an end made by MakeLinePair; null for other lines.
HeldReads* HoldControlOf(SerialLine& line);

// Whether a path names a TCP serial device server.
bool IsTcpPath(const std::string& path);

}  // namespace fv::link
