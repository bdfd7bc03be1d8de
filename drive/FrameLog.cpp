#include "drive/FrameLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

#include "link/Frame.h"
#include "link/LogTime.h"
#include "link/PasswordMask.h"

namespace fv::drive {

namespace {

std::string TimeStamp()
{
  return link::LogTimeText(std::chrono::system_clock::now(), link::LogTime::DateTime);
}

}  // namespace

FrameLog::~FrameLog()
{
  if (file_) std::fclose(file_);
}

bool FrameLog::Open(const std::string& path)
{
  if (file_) std::fclose(file_);
  // Appending: whoever empties the log while the drive runs gets the next line at its start.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  file_ = fd < 0 ? nullptr : fdopen(fd, "a");
  if (!file_ && fd >= 0) ::close(fd);
  return file_ != nullptr;
}

std::string FrameLog::Line(const char* direction, const std::string& frame)
{
  std::string shown;
  for (char c : frame) {
    if (c == '\r' || c == '\n') continue;
    // Noise on the line is shown, but never as control characters.
    shown += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  std::string station = "---";
  if (frame.size() >= 3 && frame[0] == ':')
    if (const auto a = link::ParseHex(std::string_view(frame).substr(1, 2))) {
      char number[8];
      std::snprintf(number, sizeof number, "%03d", *a);
      station = number;
    }
  return TimeStamp() + " " + station + " " + direction + " " + shown;
}

void FrameLog::Received(const std::string& frame)
{
  if (file_) Write(Line("rx", link::MaskPassword(frame, frame, true)));
}

void FrameLog::Sent(const std::string& reply, const std::string& request)
{
  if (file_) Write(Line("tx", link::MaskPassword(reply, request, false)));
}

void FrameLog::Write(const std::string& line)
{
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
  // Whoever reads the log while the drive runs sees every frame up to now.
  std::fflush(file_);
}

}  // namespace fv::drive
