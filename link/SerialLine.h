// The byte line under CommPg: a POSIX tty, a TCP serial device server or an in-process pair.
#pragma once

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
};

bool IsSupportedBaud(int baud);
// Whether every field holds one of its codes; every line refuses settings that do not.
bool IsValidLineSettings(const LineSettings& settings);

class SerialLine {
public:
  virtual ~SerialLine() = default;
  // Applies baud, data bits, parity and stop bits; false when the line refuses them.
  virtual bool Configure(const LineSettings& settings) = 0;
  // Blocks until bytes can be read or Interrupt is called; false once interrupted. A line that
  // has failed blocks until interrupted.
  virtual bool WaitReadable() = 0;
  // Takes what the line holds now without blocking; 0 when nothing is there.
  virtual size_t ReadAvailable(uint8_t* buffer, size_t capacity) = 0;
  // Writes every byte, giving up when the line takes none for kReplyTimeoutMs; false then.
  virtual bool Write(const uint8_t* data, size_t size) = 0;
  // Discards bytes the operating system holds for reading.
  virtual void Purge() = 0;
  // Wakes a blocked WaitReadable for good; used when the line is being closed.
  virtual void Interrupt() = 0;

  // Blocks until bytes arrive and takes them; 0 after an interrupt.
  size_t Read(uint8_t* buffer, size_t capacity);
};

// Opens a tty device ("/dev/ttyUSB0", a pseudo-terminal) or "tcp://host:port"; null on failure.
std::unique_ptr<SerialLine> OpenSerialLine(const std::string& path);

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
