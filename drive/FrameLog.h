// fvdrive --log: every frame the simulated line receives and sends, one line each with its time,
// station and direction, so a user or a test sees exactly what went over the wire. The password
// register's value never shows.
#pragma once

#include <cstdio>
#include <string>

namespace fv::drive {

class FrameLog {
public:
  FrameLog() = default;
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  // Starts a new log at `path`; false when it cannot be written.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }

  // "2026-12-15T08:50:01.123 001 rx :01030087000174"
  void Received(const std::string& frame);
  // A reply, masked by the request it answers.
  void Sent(const std::string& reply, const std::string& request);

  // One log line for `frame` at the present time (without the line end).
  static std::string Line(const char* direction, const std::string& frame);

private:
  void Write(const std::string& line);
  std::FILE* file_ = nullptr;
};

}  // namespace fv::drive
