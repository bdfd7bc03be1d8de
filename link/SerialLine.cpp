// POSIX tty (termios), TCP socket and in-process implementations of SerialLine.
#include "link/SerialLine.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace fv::link {

bool IsSupportedBaud(int baud) { return baud == 4800 || baud == 9600 || baud == 19200 || baud == 38400; }

bool IsValidLineSettings(const LineSettings& s)
{
  const bool parity = s.parity == Parity::None || s.parity == Parity::Odd || s.parity == Parity::Even;
  return IsSupportedBaud(s.baud) && (s.dataBits == 7 || s.dataBits == 8) && parity &&
         (s.stopBits == kOneStopBit || s.stopBits == kTwoStopBits);
}

bool IsTcpPath(const std::string& path) { return path.rfind("tcp://", 0) == 0; }

size_t SerialLine::Read(uint8_t* buffer, size_t capacity)
{
  while (WaitReadable())
    if (const size_t n = ReadAvailable(buffer, capacity)) return n;
  return 0;
}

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

// Errors after which the device is not coming back on this descriptor.
bool IsGoneError(int error)
{
  return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE || error == ECONNRESET ||
         error == ENOTCONN || error == ESHUTDOWN || error == ETIMEDOUT || error == EHOSTUNREACH;
}

// A file descriptor line; an eventfd wakes the reader at close.
class FdLine : public SerialLine {
public:
  FdLine(int fd, bool isTty) : fd_(fd), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), isTty_(isTty) {}
  ~FdLine() override
  {
    // The adapter's RS-485 setting as it was before us, for the next program.
    if (fd_ >= 0 && rs485Saved_) ioctl(fd_, TIOCSRS485, &rs485Before_);
    // Exclusive use ends with us even when the far end keeps the terminal open.
    if (fd_ >= 0 && isTty_) ioctl(fd_, TIOCNXCL);
    if (fd_ >= 0) close(fd_);
    if (wake_ >= 0) close(wake_);
  }
  bool Valid() const { return fd_ >= 0 && wake_ >= 0; }

  bool Configure(const LineSettings& s) override
  {
    if (!IsValidLineSettings(s)) return false;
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
    if (s.stopBits == kTwoStopBits) t.c_cflag |= CSTOPB;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return tcsetattr(fd_, TCSANOW, &t) == 0;
  }

  bool WaitReadable() override
  {
    for (;;) {
      if (Gone()) return false;
      pollfd p[2] = {{wake_, POLLIN, 0}, {fd_, POLLIN, 0}};
      if (poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (p[0].revents) return false;
      // What came before a hang-up is still read; the read that finds nothing marks the end.
      if (p[1].revents & POLLIN) return true;
      if (p[1].revents & (POLLHUP | POLLERR | POLLNVAL)) MarkGone();
    }
  }

  size_t ReadAvailable(uint8_t* buffer, size_t capacity) override
  {
    for (;;) {
      const ssize_t n = read(fd_, buffer, capacity);
      if (n > 0) return static_cast<size_t>(n);
      if (n < 0 && errno == EINTR) continue;
      // End of stream (a hung-up terminal, a closed connection) or a hard error.
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) MarkGone();
      return 0;
    }
  }

  bool Write(const uint8_t* data, size_t size) override
  {
    // A line that takes nothing for as long as a reply may take is as dead as a silent station.
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
    while (size > 0) {
      if (Gone()) return false;
      const ssize_t n = isTty_ ? write(fd_, data, size) : send(fd_, data, size, MSG_NOSIGNAL);
      if (n > 0) {
        data += n;
        size -= static_cast<size_t>(n);
        deadline = Clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN) {
        if (IsGoneError(errno)) MarkGone();
        return false;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{fd_, POLLOUT, 0};
      if (poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
      if (p.revents & (POLLHUP | POLLERR)) {
        MarkGone();
        return false;
      }
    }
    return true;
  }

  void Purge() override
  {
    if (isTty_) {
      tcflush(fd_, TCIFLUSH);
      return;
    }
    // A socket has no driver queue to flush: what it already holds is read and dropped.
    uint8_t sink[512];
    ssize_t n;
    while ((n = recv(fd_, sink, sizeof sink, MSG_DONTWAIT)) > 0) {
    }
    if (n == 0) MarkGone();
  }

  void Interrupt() override
  {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(wake_, &one, sizeof one);
  }

  FeatureResult RequestLowLatency() override
  {
    if (!isTty_) return {};
    serial_struct ss{};
    if (ioctl(fd_, TIOCGSERIAL, &ss) != 0) return {FeatureResult::Refused, errno};
    if (ss.flags & ASYNC_LOW_LATENCY) return {FeatureResult::Done, 0};
    ss.flags |= ASYNC_LOW_LATENCY;
    if (ioctl(fd_, TIOCSSERIAL, &ss) != 0) return {FeatureResult::Refused, errno};
    return {FeatureResult::Done, 0};
  }

  FeatureResult SetRs485() override
  {
    if (!isTty_) return {};
    serial_rs485 before{};
    if (ioctl(fd_, TIOCGRS485, &before) != 0) return {FeatureResult::Refused, errno};
    serial_rs485 on = before;
    on.flags |= SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    on.flags &= ~static_cast<uint32_t>(SER_RS485_RTS_AFTER_SEND | SER_RS485_RX_DURING_TX);
    if (ioctl(fd_, TIOCSRS485, &on) != 0) return {FeatureResult::Refused, errno};
    // A driver may take the call and still leave the mode off.
    serial_rs485 now{};
    if (ioctl(fd_, TIOCGRS485, &now) == 0 && !(now.flags & SER_RS485_ENABLED)) {
      ioctl(fd_, TIOCSRS485, &before);
      return {FeatureResult::Refused, EINVAL};
    }
    rs485Before_ = before;
    rs485Saved_ = true;
    return {FeatureResult::Done, 0};
  }

private:
  int fd_;
  int wake_;
  bool isTty_;
  bool rs485Saved_ = false;
  serial_rs485 rs485Before_{};
};

// Who owns a device, and whether this user could open it by joining its group.
void DescribePermission(const std::string& path, OpenError& e)
{
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return;
  if (const passwd* owner = getpwuid(st.st_uid)) e.owner = owner->pw_name;
  else e.owner = std::to_string(st.st_uid);
  const group* g = getgrgid(st.st_gid);
  e.group = g ? g->gr_name : std::to_string(st.st_gid);
  e.groupMayOpen = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
  e.processInGroup = getegid() == st.st_gid;
  const int count = getgroups(0, nullptr);
  std::vector<gid_t> mine(static_cast<size_t>(std::max(count, 0)));
  if (count > 0 && getgroups(count, mine.data()) == count)
    for (gid_t id : mine)
      if (id == st.st_gid) e.processInGroup = true;
  if (const passwd* me = getpwuid(geteuid())) {
    e.user = me->pw_name;
    int n = 64;
    std::vector<gid_t> listed(static_cast<size_t>(n));
    if (getgrouplist(me->pw_name, me->pw_gid, listed.data(), &n) < 0) {
      listed.resize(static_cast<size_t>(n));
      getgrouplist(me->pw_name, me->pw_gid, listed.data(), &n);
    }
    for (int i = 0; i < n && i < static_cast<int>(listed.size()); ++i)
      if (listed[static_cast<size_t>(i)] == st.st_gid) e.userInGroup = true;
  }
}

void Fail(OpenError* error, const std::string& path, OpenProblem problem, int code)
{
  if (!error) return;
  *error = OpenError{};
  error->problem = problem;
  error->error = code;
  error->device = path;
  if (problem == OpenProblem::NoPermission) DescribePermission(path, *error);
}

OpenProblem ProblemOf(int code)
{
  switch (code) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ECONNREFUSED:
    case EHOSTUNREACH:
    case ENETUNREACH: return OpenProblem::NoDevice;
    case EACCES:
    case EPERM: return OpenProblem::NoPermission;
    case EBUSY:
    case EWOULDBLOCK: return OpenProblem::Busy;
    case ENOTTY: return OpenProblem::NotSerial;
    default: return OpenProblem::Other;
  }
}

std::unique_ptr<SerialLine> OpenTty(const std::string& path, OpenError* error)
{
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Fail(error, path, ProblemOf(errno), errno);
    return nullptr;
  }
  const auto refuse = [&](OpenProblem problem, int code) {
    close(fd);
    Fail(error, path, problem, code);
    return nullptr;
  };
  if (!isatty(fd)) return refuse(OpenProblem::NotSerial, ENOTTY);
  // Not shared: a second program on the same line would steal replies. Programs that take the
  // port with a lock instead of exclusive mode are found by the lock.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return refuse(OpenProblem::Busy, EBUSY);
  if (ioctl(fd, TIOCEXCL) != 0) return refuse(ProblemOf(errno), errno);
  auto line = std::make_unique<FdLine>(fd, true);
  if (!line->Valid()) {
    Fail(error, path, OpenProblem::Other, EMFILE);
    return nullptr;
  }
  return line;
}

std::unique_ptr<SerialLine> OpenTcp(const std::string& path, OpenError* error)
{
  const std::string rest = path.substr(6);
  const size_t colon = rest.rfind(':');
  if (colon == std::string::npos) {
    Fail(error, path, OpenProblem::NoDevice, EINVAL);
    return nullptr;
  }
  std::string host = rest.substr(0, colon);
  const std::string port = rest.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) {
    Fail(error, path, OpenProblem::NoDevice, EHOSTUNREACH);
    return nullptr;
  }
  int fd = -1;
  int lastError = ECONNREFUSED;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      lastError = errno;
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) {
    Fail(error, path, ProblemOf(lastError), lastError);
    return nullptr;
  }
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // Like the tty: reads take what is there, writes give up instead of stalling the window thread.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  auto line = std::make_unique<FdLine>(fd, false);
  if (!line->Valid()) return nullptr;
  return line;
}

// Shared state of an in-process pair: one byte queue per direction, each byte with the moment
// its last bit has crossed the line.
using PairClock = std::chrono::steady_clock;
struct PairByte {
  uint8_t value;
  PairClock::time_point at;
};
struct PairState {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<PairByte> queue[2];
  bool interrupted[2] = {false, false};
  std::chrono::nanoseconds charTime{0};  // one line for both ends
  // Held reads, per reading side.
  bool holdNext[2] = {false, false};
  bool released[2] = {false, false};
  std::string held[2];
};

// Long enough for any step of a test to reach its next point, short enough to keep tests quick.
constexpr auto kHoldGrace = std::chrono::milliseconds(300);

class PairEnd : public SerialLine, public HeldReads {
public:
  PairEnd(std::shared_ptr<PairState> s, int side) : s_(std::move(s)), side_(side) {}
  bool Configure(const LineSettings& settings) override
  {
    if (!IsValidLineSettings(settings)) return false;
    const int bits = 1 + settings.dataBits + (settings.parity == Parity::None ? 0 : 1) +
                     (settings.stopBits == kTwoStopBits ? 2 : 1);
    std::lock_guard lock(s_->mutex);
    s_->charTime = std::chrono::nanoseconds(1000000000LL * bits / settings.baud);
    return true;
  }
  bool WaitReadable() override
  {
    std::unique_lock lock(s_->mutex);
    auto& q = s_->queue[side_];
    for (;;) {
      if (s_->interrupted[side_]) return false;
      if (!q.empty() && q.front().at <= PairClock::now()) return true;
      if (q.empty())
        s_->changed.wait(lock);
      else
        s_->changed.wait_until(lock, q.front().at);
    }
  }
  size_t ReadAvailable(uint8_t* buffer, size_t capacity) override
  {
    std::unique_lock lock(s_->mutex);
    auto& q = s_->queue[side_];
    const auto now = PairClock::now();
    size_t n = 0;
    while (n < capacity && !q.empty() && q.front().at <= now) {
      buffer[n++] = q.front().value;
      q.pop_front();
    }
    if (n > 0 && s_->holdNext[side_]) {
      // The bytes have left the line but do not reach the caller yet.
      s_->holdNext[side_] = false;
      s_->released[side_] = false;
      s_->held[side_].assign(reinterpret_cast<char*>(buffer), n);
      s_->changed.notify_all();
      s_->changed.wait_for(lock, kHoldGrace, [&] { return s_->released[side_] || s_->interrupted[side_]; });
    }
    return n;
  }
  bool Write(const uint8_t* data, size_t size) override
  {
    {
      std::lock_guard lock(s_->mutex);
      auto& q = s_->queue[1 - side_];
      auto at = std::max(PairClock::now(), q.empty() ? PairClock::time_point{} : q.back().at);
      for (size_t i = 0; i < size; ++i) {
        at += s_->charTime;
        q.push_back({data[i], at});
      }
      s_->released[side_] = true;  // a held read of this end lets go once the next request is out
    }
    s_->changed.notify_all();
    return true;
  }
  void Purge() override
  {
    std::lock_guard lock(s_->mutex);
    auto& q = s_->queue[side_];
    const auto now = PairClock::now();
    while (!q.empty() && q.front().at <= now) q.pop_front();
  }
  void Interrupt() override
  {
    {
      std::lock_guard lock(s_->mutex);
      s_->interrupted[side_] = true;
    }
    s_->changed.notify_all();
  }

  void HoldNextRead() override
  {
    std::lock_guard lock(s_->mutex);
    s_->holdNext[side_] = true;
    s_->held[side_].clear();
  }
  std::string WaitUntilHeld() override
  {
    std::unique_lock lock(s_->mutex);
    s_->changed.wait(lock, [&] { return !s_->held[side_].empty(); });
    return s_->held[side_];
  }
  void Release() override
  {
    {
      std::lock_guard lock(s_->mutex);
      s_->released[side_] = true;
    }
    s_->changed.notify_all();
  }

private:
  std::shared_ptr<PairState> s_;
  int side_;
};

}  // namespace

std::unique_ptr<SerialLine> OpenSerialLine(const std::string& path, OpenError* error)
{
  if (path.empty()) {
    Fail(error, path, OpenProblem::NoDevice, ENOENT);
    return nullptr;
  }
  return IsTcpPath(path) ? OpenTcp(path, error) : OpenTty(path, error);
}

HeldReads* HoldControlOf(SerialLine& line) { return dynamic_cast<PairEnd*>(&line); }

std::pair<std::unique_ptr<SerialLine>, std::unique_ptr<SerialLine>> MakeLinePair()
{
  auto state = std::make_shared<PairState>();
  return {std::make_unique<PairEnd>(state, 0), std::make_unique<PairEnd>(state, 1)};
}

}  // namespace fv::link
