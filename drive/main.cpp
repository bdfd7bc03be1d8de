// fvdrive: simulated drive stations on a pseudo-terminal or a TCP port, for use and tests
// without hardware.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "drive/DriveServer.h"
#include "drive/FrameLog.h"
#include "link/LogTime.h"
#include "link/StationList.h"
#include "project/ModelCatalogue.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace fv::drive;

// Printed to standard output for -h or --help and to standard error with exit status 2 when the
// options cannot be parsed or name no station.
const char* kUsage =
    "Usage: fvdrive [OPTIONS]\n"
    "\n"
    "Simulated drive stations on a pseudo-terminal or a loopback TCP port, for use and tests\n"
    "without hardware. Prints the path of the line (or tcp://127.0.0.1:PORT) and serves it until\n"
    "Ctrl+C or a stop signal.\n"
    "\n"
    "Options:\n"
    "  --stations LIST        stations to simulate, e.g. 1-3 or 1,5,7 (default 1)\n"
    "  --model CODE           horsepower code of the stations (default: the first model)\n"
    "  --version N            software version number, 230 shows as 2.30 (default 230)\n"
    "  --password N           drive password, 0 for none (default 0)\n"
    "  --base 50|60           frequency basis of the defaults (default 60)\n"
    "  --station N:MODEL[:VERSION[:PASSWORD]]  one station with its own identity (repeatable)\n"
    "  --link PATH            create a symbolic link PATH to the pseudo-terminal\n"
    "  --tcp PORT             listen on a TCP port (loopback) instead of a pseudo-terminal\n"
    "  --wire-baud BAUD       delay each reply by its line time at this speed (0: at once)\n"
    "  --fault KIND[@STATION][#K[+N]]  no-reply | bad-lrc | lower-case | late[=MS] |\n"
    "                         exception[=REG[:CODE]] (no REG: every request) | hangup |\n"
    "                         block-exception[=CODE] | block-short | block-wrong; #K: from the\n"
    "                         K-th request on the line, +N: for N requests (default: to the\n"
    "                         end); each station takes its requests up one after another, so a\n"
    "                         late answer also delays the station's answers queued behind it;\n"
    "                         hangup: the line goes away as an unplugged adapter does and comes\n"
    "                         back (a new pseudo-terminal behind --link) 300 ms later; block-*:\n"
    "                         reads of 8 or more parameter registers get an exception (0x53),\n"
    "                         one register too few, or the registers one further on\n"
    "  --no-block-reads       refuse reads of 8 or more parameter registers (exception 0x53)\n"
    "  --latency MS           hold each reply MS ms after its last character, as a USB\n"
    "                         adapter's latency timer does (default 0)\n"
    "  --chaos SEED:PERMILLE  faults drawn at random for long runs: each request meets one with\n"
    "                         this chance in a thousand (no reply, bad LRC, late 450-2000 ms, an\n"
    "                         exception, or the station silent for 3-20 s)\n"
    "  --set REG=VALUE[@STATION]  start every station (or one) with this register value\n"
    "                         (repeatable)\n"
    "  --fault-code N@STATION  the drive fault code shown in the status word\n"
    "  --ignore-write REG[-REG]  acknowledge writes to these registers but keep the old values\n"
    "                         (repeatable)\n"
    "  --log FILE             every frame received (rx) and sent (tx), one line each with time\n"
    "                         and station; the password register's value shown as '*'\n"
    "  -h, --help             show this text and exit\n"
    "\n"
    "Exit status: 0 when stopped, 1 when the line or the log cannot be opened, 2 for a usage\n"
    "error.\n";

// Filled by ParseOptions and read once by main to build the server and open the line; stations
// holds the --stations list followed by each --station entry.
struct Options {
  bool help = false;
  std::vector<StationConfig> stations;
  std::string link;
  std::string log;
  int tcpPort = 0;
  int wireBaud = 0;
  int latencyMs = 0;
  std::vector<Fault> faults;
  std::optional<Chaos> chaos;
  // Pairs of station and fault code; a --fault-code without '@' goes to station 1.
  std::vector<std::pair<int, int>> driveFaults;
  struct Preset {
    int reg, value, station;  // station 0: every station
  };
  std::vector<Preset> presets;
  std::vector<std::pair<int, int>> ignored;  // register ranges whose writes are dropped
};

// Base 0 lets strtol read "0x53" as hex and a leading 0 as octal; text that does not start with a
// number reads as 0, so a missing option value becomes 0.
int ToInt(const std::string& s)
{
  return static_cast<int>(std::strtol(s.c_str(), nullptr, 0));
}

// Peels the suffixes off from the right: '#' position, then '@' station, then '=' argument,
// leaving the kind. For "late=900@3#5+2" this gives count 2, from 5, station 3, lateMs 900. Fields
// not named keep the defaults of Fault; an unknown kind returns false, which fails the whole
// command line.
bool ParseFault(std::string text, Fault& f)
{
  if (auto hash = text.find('#'); hash != std::string::npos) {
    std::string position = text.substr(hash + 1);
    text = text.substr(0, hash);
    if (auto plus = position.find('+'); plus != std::string::npos) {
      f.count = ToInt(position.substr(plus + 1));
      position = position.substr(0, plus);
    }
    f.from = ToInt(position);
    // Checked only when a '#' part is given, so the defaults of from and count are not tested
    // here.
    if (f.from < 1 || f.count < 0) return false;
  }
  if (auto at = text.find('@'); at != std::string::npos) {
    f.station = ToInt(text.substr(at + 1));
    text = text.substr(0, at);
  }
  std::string arg;
  if (auto eq = text.find('='); eq != std::string::npos) {
    arg = text.substr(eq + 1);
    text = text.substr(0, eq);
  }
  if (text == "no-reply") f.kind = FaultKind::NoReply;
  else if (text == "bad-lrc") f.kind = FaultKind::BadLrc;
  else if (text == "lower-case") f.kind = FaultKind::LowerCase;
  else if (text == "late") {
    f.kind = FaultKind::Late;
    // Without "=MS" the delay stays at the default of Fault.
    if (!arg.empty()) f.lateMs = ToInt(arg);
  } else if (text == "hangup") {
    f.kind = FaultKind::HangUp;
  } else if (text == "block-exception") {
    f.kind = FaultKind::BlockException;
    f.code = static_cast<uint8_t>(arg.empty() ? 0x53 : ToInt(arg));
  } else if (text == "block-short") {
    f.kind = FaultKind::BlockShort;
  } else if (text == "block-wrong") {
    f.kind = FaultKind::BlockWrong;
  } else if (text == "exception") {
    f.kind = FaultKind::Exception;
    // With no colon, substr(0, npos) is the whole argument, so "exception=100" sets only the
    // register and "exception=100:3" also the code; an empty argument leaves the register at its
    // default.
    const auto colon = arg.find(':');
    if (!arg.empty()) f.reg = ToInt(arg.substr(0, colon));
    if (colon != std::string::npos) f.code = static_cast<uint8_t>(ToInt(arg.substr(colon + 1)));
  } else {
    return false;
  }
  return true;
}

// Returns false for any usage error. Help returns true at once, so later options are not parsed.
// The station list and base identity are turned into stations only after the loop, so --model,
// --version, --password and --base apply whatever their place relative to --stations.
bool ParseOptions(int argc, char** argv, Options& o)
{
  std::string list = "1";
  StationConfig base;
  std::vector<StationConfig> explicitStations;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Consumes the next argument; at the end of the command line it yields an empty string, which
    // ToInt reads as 0.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--help" || a == "-h") {
      o.help = true;
      return true;
    }
    if (a == "--stations") list = value();
    else if (a == "--model") base.model = ToInt(value());
    else if (a == "--version") base.version = ToInt(value());
    else if (a == "--password") base.password = ToInt(value());
    else if (a == "--base") base.base50Hz = value() == "50";
    else if (a == "--link") o.link = value();
    else if (a == "--log") o.log = value();
    else if (a == "--tcp") o.tcpPort = ToInt(value());
    else if (a == "--wire-baud") o.wireBaud = ToInt(value());
    else if (a == "--latency") {
      o.latencyMs = ToInt(value());
      // Only 0 to 1000 ms is accepted.
      if (o.latencyMs < 0 || o.latencyMs > 1000) return false;
    } else if (a == "--no-block-reads") {
      // The same fault "--fault block-exception" gives with no argument.
      Fault f;
      f.kind = FaultKind::BlockException;
      f.code = 0x53;
      o.faults.push_back(f);
    }
    else if (a == "--station") {
      std::string s = value();
      StationConfig c;
      int field = 0;
      size_t start = 0;
      // The test is <= so a field after a trailing colon, or an empty string, is still read (as
      // 0). "7:12:231" gives address 7, model 12, version 231 and the default password; fields
      // past the fourth are read but dropped, and an empty entry gives address 0, which the check
      // after the loop rejects.
      while (start <= s.size()) {
        size_t end = s.find(':', start);
        if (end == std::string::npos) end = s.size();
        const int v = ToInt(s.substr(start, end - start));
        if (field == 0) c.address = v;
        else if (field == 1) c.model = v;
        else if (field == 2) c.version = v;
        else if (field == 3) c.password = v;
        ++field;
        start = end + 1;
      }
      explicitStations.push_back(c);
    } else if (a == "--fault") {
      Fault f;
      if (!ParseFault(value(), f)) return false;
      o.faults.push_back(f);
    } else if (a == "--chaos") {
      const std::string s = value();
      const auto colon = s.find(':');
      if (colon == std::string::npos) return false;
      Chaos c;
      c.seed = static_cast<unsigned>(ToInt(s.substr(0, colon)));
      c.perMille = ToInt(s.substr(colon + 1));
      if (c.perMille < 0 || c.perMille > 1000) return false;
      o.chaos = c;
    } else if (a == "--set") {
      const std::string s = value();
      const auto eq = s.find('=');
      if (eq == std::string::npos) return false;
      const int r = ToInt(s.substr(0, eq));
      // The register is checked against the register space; the value is not, and the cast in main
      // keeps its low 16 bits, so -1 presets 65535.
      if (r < 0 || r >= DriveStation::kRegisterSpace) return false;
      // '@' is searched only after '=', so "0x100=5@2" gives register 256, value 5 and station 2,
      // and the value text runs up to the '@'.
      const auto at = s.find('@', eq);
      const int station = at == std::string::npos ? 0 : ToInt(s.substr(at + 1));
      o.presets.push_back({r, ToInt(s.substr(eq + 1, at == std::string::npos ? std::string::npos : at - eq - 1)), station});
    } else if (a == "--ignore-write") {
      const std::string s = value();
      const auto dash = s.find('-');
      // "10-12" gives the range 10 to 12, and "7" the single register 7.
      const int first = ToInt(s.substr(0, dash));
      const int last = dash == std::string::npos ? first : ToInt(s.substr(dash + 1));
      // An empty text is refused here, though ToInt would read it as 0.
      if (s.empty() || first < 0 || last < first || last >= DriveStation::kRegisterSpace) return false;
      o.ignored.emplace_back(first, last);
    } else if (a == "--fault-code") {
      const std::string s = value();
      const auto at = s.find('@');
      o.driveFaults.emplace_back(at == std::string::npos ? 1 : ToInt(s.substr(at + 1)), ToInt(s.substr(0, at)));
    } else {
      return false;
    }
  }
  // Every station of the list shares the base identity; with no --stations the list is "1".
  for (int n : fv::link::ParseStationList(list).stations) {
    StationConfig c = base;
    c.address = n;
    o.stations.push_back(c);
  }
  // A model of 0 is not checked here.
  if (base.model != 0 && !fv::IsKnownModel(base.model)) return false;
  // Entries from --station take the frequency basis of --base and must have an address of 1 to 254
  // and a known model; they are added after the list stations.
  for (StationConfig c : explicitStations) {
    if (c.address < 1 || c.address > 254 || !fv::IsKnownModel(c.model)) return false;
    c.base50Hz = base.base50Hz;
    o.stations.push_back(c);
  }
  return true;
}

// Returns the master descriptor, or -1, and sets path to the name of the far side. slave may stay
// -1 if that side cannot be opened; the master is returned all the same.
int OpenPseudoTerminal(std::string& path, int& slave)
{
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  path = ptsname(master);
  // Holding the far side open keeps the master readable while clients come and go.
  slave = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Raw mode keeps the line discipline on the held side from echoing or translating the CR LF of
  // the frames.
  termios t{};
  if (slave >= 0 && tcgetattr(slave, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
  }
  return master;
}

// Returns -1 when binding or listening fails; a backlog of 1 fits the one client served at a time.
int ListenTcp(int port)
{
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  // Lets the port be bound again at once after a restart while old connections linger.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // a test peer, not a service for the network
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 1) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Loops over partial writes and retries after EINTR; any other error or a zero-length write drops
// the rest of the text, and the caller is not told.
void WriteAll(int fd, const std::string& s)
{
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

// Parses the options, builds the stations, opens the line, then polls until a stop signal. Exits
// with 0 when stopped, 1 when the log, line or link cannot be set up, and 2 for a usage error.
int main(int argc, char** argv)
{
  Options o;
  const bool parsed = ParseOptions(argc, argv, o);
  // Tested before parsed, as ParseOptions returns true for help.
  if (o.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!parsed || o.stations.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  FrameLog log;
  if (!o.log.empty() && !log.Open(o.log)) {
    std::fprintf(stderr, "fvdrive: cannot write the log %s\n", o.log.c_str());
    return 1;
  }
  DriveServer server;
  for (const auto& c : o.stations) {
    server.AddStation(c);
    // Presets are applied in command-line order, so a later --set of the same register wins;
    // station 0 in a preset means every station.
    for (const auto& p : o.presets)
      if (p.station == 0 || p.station == c.address)
        server.Find(c.address)->Preset(static_cast<uint16_t>(p.reg), static_cast<uint16_t>(p.value));
  }
  for (const auto& f : o.faults) server.AddFault(f);
  for (auto [first, last] : o.ignored) server.IgnoreWrites(first, last);
  for (auto [station, code] : o.driveFaults)
    if (DriveStation* s = server.Find(station)) s->InjectFault(static_cast<uint8_t>(code));
  server.SetWireBaud(o.wireBaud);
  if (o.chaos) server.SetChaos(*o.chaos);
  server.SetLatency(o.latencyMs);
  // Replies are timed to the character; the default 50 us timer slack would blur that.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

  // The signals are blocked before signalfd is made, so they wait to be read through the
  // descriptor that poll watches instead of ending the process; SIGHUP is included so a closed
  // terminal stops the loop in an orderly way.
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGINT);
  sigaddset(&mask, SIGTERM);
  sigaddset(&mask, SIGHUP);
  sigprocmask(SIG_BLOCK, &mask, nullptr);
  const int signals = signalfd(-1, &mask, SFD_CLOEXEC);

  int listener = -1;
  int line = -1;
  int slave = -1;
  std::string path;
  // In TCP mode line stays -1 until a client connects, and path is only a text to print and link
  // to.
  if (o.tcpPort > 0) {
    listener = ListenTcp(o.tcpPort);
    if (listener < 0) {
      std::fprintf(stderr, "fvdrive: cannot listen on port %d\n", o.tcpPort);
      return 1;
    }
    path = "tcp://127.0.0.1:" + std::to_string(o.tcpPort);
  } else {
    line = OpenPseudoTerminal(path, slave);
    if (line < 0) {
      std::perror("fvdrive: pseudo-terminal");
      return 1;
    }
  }
  namespace fs = std::filesystem;
  if (!o.link.empty()) {
    std::error_code ec;
    // Replace only an old link of ours, never a real file.
    if (fs::is_symlink(fs::symlink_status(o.link, ec))) fs::remove(o.link, ec);
    fs::create_symlink(path, o.link, ec);
    if (ec) {
      std::fprintf(stderr, "fvdrive: cannot create link %s: %s\n", o.link.c_str(), ec.message().c_str());
      return 1;
    }
  }
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);

  // A hang-up closes the pseudo-terminal; the adapter "comes back" as a new one behind the
  // same link, as a re-plugged adapter comes back under its stable name.
  bool replugDue = false;
  Clock::time_point replugAt{};
  // Makes the link under the ".new" name and renames it over the old one, so the link name is
  // replaced in one step and is never missing while clients reopen it.
  auto relink = [&]() -> bool {
    if (o.link.empty()) return true;
    std::error_code ec;
    const std::string fresh = o.link + ".new";
    fs::remove(fresh, ec);
    fs::create_symlink(path, fresh, ec);
    if (!ec) fs::rename(fresh, o.link, ec);
    return !ec;
  };

  std::string pending;
  auto last = Clock::now();
  // Answers waiting for their time, in the order they go out. A station takes its requests up
  // one after another, as a drive with a receive queue does: a request that comes while it is
  // still working on an earlier one is taken up when that one has been answered.
  struct Outgoing {
    Clock::time_point due;
    std::string reply, request;
  };
  // Kept sorted by due time; busyUntil holds, for each station, when its last queued answer goes
  // out.
  std::vector<Outgoing> outgoing;
  std::map<int, Clock::time_point> busyUntil;
  // Since outgoing is sorted, the answers due by now form its front part; the scan stops at the
  // first one still in the future.
  auto sendDue = [&] {
    const auto now = Clock::now();
    size_t sent = 0;
    for (; sent < outgoing.size() && outgoing[sent].due <= now; ++sent) {
      if (line >= 0) WriteAll(line, outgoing[sent].reply);
      log.Sent(outgoing[sent].reply, outgoing[sent].request);
    }
    outgoing.erase(outgoing.begin(), outgoing.begin() + static_cast<long>(sent));
  };
  for (;;) {
    // The 50 ms cap lets the stations advance at least that often; with answers queued, the wait
    // shortens to the first one's due time, floored so poll never wakes after it and clamped at 0
    // once that time has passed.
    int timeout = 50;
    if (!outgoing.empty()) {
      const auto left = std::chrono::floor<std::chrono::milliseconds>(outgoing.front().due - Clock::now()).count();
      timeout = static_cast<int>(std::clamp<int64_t>(left, 0, 50));
    }
    // With both line and listener at -1 (between a hang-up and the new pseudo-terminal), the
    // negative descriptor is ignored by poll, so only a signal or the timeout ends the wait.
    pollfd p[2] = {{signals, POLLIN, 0}, {line >= 0 ? line : listener, POLLIN, 0}};
    const int ready = poll(p, 2, timeout);
    const auto now = Clock::now();
    // Whole milliseconds only; last moves by exactly that much, so the fraction carries over: 73.6
    // ms since last gives Advance(73) and keeps 0.6 ms for the next round.
    const int elapsed = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
    if (elapsed > 0) {
      server.Advance(elapsed);
      last += std::chrono::milliseconds(elapsed);
    }
    // Answers are timed to the character: the last part of the wait is a sleep, not a poll.
    if (ready == 0 && !outgoing.empty() && outgoing.front().due - now < std::chrono::milliseconds(2))
      std::this_thread::sleep_until(outgoing.front().due);
    sendDue();
    // 300 ms after a hang-up a new pseudo-terminal replaces the old one behind the link and its
    // path is printed again; if that fails the loop ends as it does on a stop signal.
    if (replugDue && Clock::now() >= replugAt) {
      replugDue = false;
      line = OpenPseudoTerminal(path, slave);
      if (line < 0 || !relink()) {
        std::perror("fvdrive: pseudo-terminal");
        break;
      }
      std::printf("%s\n", path.c_str());
      std::fflush(stdout);
    }
    // A timeout or a failed poll has nothing to read.
    if (ready <= 0) continue;
    if (p[0].revents) break;
    if (line < 0 && listener < 0) continue;
    // In TCP mode with no client, readiness of the listener means a connection waits; if accept
    // fails, line stays -1 and the next round tries again.
    if (line < 0) {
      line = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      pending.clear();
      continue;
    }
    if (!(p[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buf[512];
    const ssize_t n = read(line, buf, sizeof buf);
    // On TCP, end of input means the client left: its queued answers and the stations' busy times
    // are dropped. On the pseudo-terminal the line is kept, and the short sleep stops a repeated
    // hang-up report from spinning the loop.
    if (n <= 0) {
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (listener >= 0) {  // the TCP client left; wait for the next
        close(line);
        line = -1;
        outgoing.clear();
        busyUntil.clear();
        continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // Taken once for the whole read, so every frame in this block counts as arrived together.
    const auto arrived = Clock::now();
    pending.append(buf, static_cast<size_t>(n));
    size_t lf;
    // A frame ends at LF; an unfinished one stays in pending for the next read.
    while ((lf = pending.find('\n')) != std::string::npos) {
      std::string frame = pending.substr(0, lf + 1);
      pending.erase(0, lf + 1);
      // Noise before the colon is not part of the frame.
      if (auto colon = frame.rfind(':'); colon != std::string::npos) frame.erase(0, colon);
      log.Received(frame);
      Answer a = server.Handle(frame);
      // The faults drawn at random, for the long runs that hold the results against them.
      if (!a.chaos.empty())
        std::fprintf(stderr, "%s %03d %s\n",
                     fv::link::LogTimeText(std::chrono::system_clock::now(), fv::link::LogTime::DateTime).c_str(),
                     a.station, a.chaos.c_str());
      // Closes both sides and drops all queued work; on a pseudo-terminal the new one is due in
      // 300 ms, while in TCP mode the listener waits for the next client. The break leaves the
      // frame loop, whose pending text is already cleared.
      if (a.hangUp) {
        close(line);
        line = -1;
        if (slave >= 0) close(slave);
        slave = -1;
        pending.clear();
        outgoing.clear();
        busyUntil.clear();
        if (listener < 0) {
          replugDue = true;
          replugAt = Clock::now() + std::chrono::milliseconds(300);
        }
        break;
      }
      if (a.reply.empty()) continue;
      Clock::time_point& busy = busyUntil[a.station];
      // A station answers no earlier than its previous answer: requests at 0 ms and 10 ms that
      // each take 30 ms go out at 30 ms and 60 ms, not at 40 ms.
      busy = std::max(arrived, busy) + a.delay;
      Outgoing o{busy, std::move(a.reply), frame};
      // upper_bound puts an answer after those with the same due time, keeping them in arrival
      // order and the list sorted for sendDue.
      outgoing.insert(std::upper_bound(outgoing.begin(), outgoing.end(), o,
                                       [](const Outgoing& x, const Outgoing& y) { return x.due < y.due; }),
                      std::move(o));
    }
    // Sends answers with no delay at once instead of after the next poll.
    sendDue();
    // Input that runs past 4096 bytes without an LF is dropped.
    if (pending.size() > 4096) pending.clear();
  }
  // The link is removed on stop, so it does not point to a pseudo-terminal that is gone.
  if (!o.link.empty()) {
    std::error_code ec;
    fs::remove(o.link, ec);
  }
  if (slave >= 0) close(slave);
  if (line >= 0) close(line);
  if (listener >= 0) close(listener);
  return 0;
}
