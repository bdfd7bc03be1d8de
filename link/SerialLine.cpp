// POSIX tty (termios), TCP socket and in-process implementations of SerialLine.
#include "link/SerialLine.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace fv::link {

bool IsSupportedBaud(int baud) { return baud == 4800 || baud == 9600 || baud == 19200 || baud == 38400; }

bool IsTcpPath(const std::string& path) { return path.rfind("tcp://", 0) == 0; }

namespace {

speed_t SpeedOf(int baud)
{
  switch (baud) {
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    default: return B38400;
  }
}

// A file descriptor line; an eventfd wakes the reader at close.
class FdLine : public SerialLine {
public:
  FdLine(int fd, bool isTty) : fd_(fd), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), isTty_(isTty) {}
  ~FdLine() override
  {
    // Exclusive use ends with us even when the far end keeps the terminal open.
    if (fd_ >= 0 && isTty_) ioctl(fd_, TIOCNXCL);
    if (fd_ >= 0) close(fd_);
    if (wake_ >= 0) close(wake_);
  }
  bool Valid() const { return fd_ >= 0 && wake_ >= 0; }

  bool Configure(const LineSettings& s) override
  {
    if (!IsSupportedBaud(s.baud) || (s.dataBits != 7 && s.dataBits != 8) || (s.stopBits != 0 && s.stopBits != 2))
      return false;
    if (!isTty_) return true;  // the device server holds the line settings
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return false;
    cfmakeraw(&t);
    cfsetispeed(&t, SpeedOf(s.baud));
    cfsetospeed(&t, SpeedOf(s.baud));
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
    t.c_cflag |= (s.dataBits == 7 ? CS7 : CS8) | CLOCAL | CREAD;
    if (s.parity != Parity::None) {
      t.c_cflag |= PARENB;
      if (s.parity == Parity::Odd) t.c_cflag |= PARODD;
      t.c_iflag |= INPCK;
    }
    if (s.stopBits == 2) t.c_cflag |= CSTOPB;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return tcsetattr(fd_, TCSANOW, &t) == 0;
  }

  size_t Read(uint8_t* buffer, size_t capacity) override
  {
    for (;;) {
      pollfd p[2] = {{wake_, POLLIN, 0}, {failed_ ? -1 : fd_, POLLIN, 0}};
      if (poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return 0;
      }
      if (p[0].revents) return 0;
      if (p[1].revents & POLLIN) {
        const ssize_t n = read(fd_, buffer, capacity);
        if (n > 0) return static_cast<size_t>(n);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      }
      // The far end went away: wait for the close instead of spinning.
      if (p[1].revents & (POLLHUP | POLLERR | POLLNVAL | POLLIN)) failed_ = true;
    }
  }

  bool Write(const uint8_t* data, size_t size) override
  {
    while (size > 0) {
      const ssize_t n = write(fd_, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN) {
          pollfd p{fd_, POLLOUT, 0};
          poll(&p, 1, 100);
          continue;
        }
        return false;
      }
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  void Purge() override
  {
    if (isTty_) tcflush(fd_, TCIFLUSH);
  }

  void Interrupt() override
  {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(wake_, &one, sizeof one);
  }

private:
  int fd_;
  int wake_;
  bool isTty_;
  bool failed_ = false;  // touched by the reading thread only
};

std::unique_ptr<SerialLine> OpenTty(const std::string& path)
{
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Not shared: a second program on the same line would steal replies.
  if (ioctl(fd, TIOCEXCL) != 0 || !isatty(fd)) {
    close(fd);
    return nullptr;
  }
  auto line = std::make_unique<FdLine>(fd, true);
  if (!line->Valid()) return nullptr;
  return line;
}

std::unique_ptr<SerialLine> OpenTcp(const std::string& path)
{
  const std::string rest = path.substr(6);
  const size_t colon = rest.rfind(':');
  if (colon == std::string::npos) return nullptr;
  std::string host = rest.substr(0, colon);
  const std::string port = rest.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return nullptr;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) return nullptr;
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  auto line = std::make_unique<FdLine>(fd, false);
  if (!line->Valid()) return nullptr;
  return line;
}

// Shared state of an in-process pair: one byte queue per direction.
struct PairState {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<uint8_t> queue[2];
  bool interrupted[2] = {false, false};
};

class PairEnd : public SerialLine {
public:
  PairEnd(std::shared_ptr<PairState> s, int side) : s_(std::move(s)), side_(side) {}
  bool Configure(const LineSettings& settings) override
  {
    return IsSupportedBaud(settings.baud);
  }
  size_t Read(uint8_t* buffer, size_t capacity) override
  {
    std::unique_lock lock(s_->mutex);
    auto& q = s_->queue[side_];
    s_->changed.wait(lock, [&] { return !q.empty() || s_->interrupted[side_]; });
    if (s_->interrupted[side_]) return 0;
    size_t n = 0;
    while (n < capacity && !q.empty()) {
      buffer[n++] = q.front();
      q.pop_front();
    }
    return n;
  }
  bool Write(const uint8_t* data, size_t size) override
  {
    {
      std::lock_guard lock(s_->mutex);
      s_->queue[1 - side_].insert(s_->queue[1 - side_].end(), data, data + size);
    }
    s_->changed.notify_all();
    return true;
  }
  void Purge() override
  {
    std::lock_guard lock(s_->mutex);
    s_->queue[side_].clear();
  }
  void Interrupt() override
  {
    {
      std::lock_guard lock(s_->mutex);
      s_->interrupted[side_] = true;
    }
    s_->changed.notify_all();
  }

private:
  std::shared_ptr<PairState> s_;
  int side_;
};

}  // namespace

std::unique_ptr<SerialLine> OpenSerialLine(const std::string& path)
{
  if (path.empty()) return nullptr;
  return IsTcpPath(path) ? OpenTcp(path) : OpenTty(path);
}

std::pair<std::unique_ptr<SerialLine>, std::unique_ptr<SerialLine>> MakeLinePair()
{
  auto state = std::make_shared<PairState>();
  return {std::make_unique<PairEnd>(state, 0), std::make_unique<PairEnd>(state, 1)};
}

}  // namespace fv::link
