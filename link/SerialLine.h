// The byte line under CommPg: a POSIX tty, a TCP serial device server or an in-process pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace fv::link {

enum class Parity : int { None = 0, Odd = 1, Even = 2 };

struct LineSettings {
  int port = 1;         // 1..8
  int baud = 38400;     // 4800, 9600, 19200, 38400
  int dataBits = 8;     // 7 or 8
  Parity parity = Parity::None;
  int stopBits = 0;     // 0 one stop bit, 2 two
};

bool IsSupportedBaud(int baud);

class SerialLine {
public:
  virtual ~SerialLine() = default;
  // Applies baud, data bits, parity and stop bits; false when the line refuses them.
  virtual bool Configure(const LineSettings& settings) = 0;
  // Blocks until bytes arrive or Interrupt is called. Returns the count read, 0 after an
  // interrupt; a line that has failed blocks until interrupted.
  virtual size_t Read(uint8_t* buffer, size_t capacity) = 0;
  virtual bool Write(const uint8_t* data, size_t size) = 0;
  // Discards bytes the operating system holds for reading.
  virtual void Purge() = 0;
  // Wakes a blocked Read for good; used when the line is being closed.
  virtual void Interrupt() = 0;
};

// Opens a tty device ("/dev/ttyUSB0", a pseudo-terminal) or "tcp://host:port"; null on failure.
std::unique_ptr<SerialLine> OpenSerialLine(const std::string& path);

// Two connected in-process ends: what one writes, the other reads.
std::pair<std::unique_ptr<SerialLine>, std::unique_ptr<SerialLine>> MakeLinePair();

// Whether a path names a TCP serial device server.
bool IsTcpPath(const std::string& path);

}  // namespace fv::link
