// fvcli monitor over the monitor procedures of the core: the same start, poll steps and failure
// rows as the program's single- and all-station monitors, each station's values as a CSV row.
#include "cli/MonitorCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/ExitCodes.h"
#include "cli/FrameTraceLine.h"
#include "cli/LinkCommands.h"
#include "cli/TerminalLinkUi.h"
#include "link/LogTime.h"
#include "link/StationList.h"
#include "monitor/Monitor.h"
#include "monitor/MonitorCsv.h"
#include "monitor/ValueTexts.h"
#include "project/ParameterTable.h"
#include "project/SafeFile.h"

namespace fv::cli {
namespace {

// The same header is printed as the first CSV line and quoted in the help text, so both always
// match.
constexpr std::string_view kHeader = monitor::kMonitorCsvHeader;
constexpr int kDefaultIntervalMs = 400;
constexpr int kReadsPerStation = 3;  // refreshes after the values, status and parameter reads

const std::string kHelp = std::string(
    "Usage: fvcli monitor PORT --stations LIST [--interval MS] [--count N] [-o FILE.csv]\n"
    "       fvcli monitor --on PORT:LIST [--on PORT:LIST ...] [--interval MS] [--count N] [-o FILE.csv]\n"
    "\n"
    "Polls the stations of LIST (1,3,5-12 or all) as the program's monitors do: one station with\n"
    "the single-station poll (version, model and run state first), several with the all-station\n"
    "poll after a link test of each (stations that do not answer are left out). Every poll prints\n"
    "one CSV row per station that answered all its reads:\n"
    "  ") + std::string(kHeader) + "\n"
    "time in ISO 8601 (UTC) with milliseconds; run is run or stop, dir fwd or rev; frequencies in\n"
    "Hz with two decimals, volts, amps and torque (%) with one, power in watts with two, the bus\n"
    "voltage whole; fault is the drive's fault text, empty without a fault.\n"
    "--interval MS between the starts of two polls (default 400), --count N polls (default: until\n"
    "Ctrl+C). Ctrl+C ends between two requests; the file is complete. -o FILE is written beside\n"
    "and renamed when the command ends. A station that stops answering is reported on stderr and\n"
    "asked again at the next poll (--no: it leaves the poll). With --on each bus runs on its own\n"
    "line and thread; rows are written as each bus completes a poll, in station order per bus.\n"
    "Exit 0 when at least one station answered, 5 when none did or a line failed.\n";

// One line and its station list as given; the list is only checked once all options are read.
struct Bus {
  std::string port;
  std::string list;
};

struct MonitorOptions {
  std::vector<Bus> buses;
  int intervalMs = kDefaultIntervalMs;
  long count = 0;  // 0: until Ctrl+C
  std::string output;
  // These point at baudText and formatText once the option is seen and stay null otherwise, which
  // SetUpCommandLine reads as "not given"; they point into this same object, so it is passed by
  // reference.
  const std::string* baud = nullptr;
  const std::string* format = nullptr;
  std::string baudText, formatText;
  bool trace = false;
  bool rs485 = false;
  TerminalOptions terminal;
};

int Usage(const std::string& message)
{
  std::cerr << "fvcli monitor: " << message << "\n'fvcli monitor --help' describes it.\n";
  return kExitUsage;
}

// Digits only and at most nine of them, so std::stol cannot overflow and signs, spaces and empty
// text are refused. "0400" with 1..3600000 gives 400.
bool ParseCount(const std::string& text, long low, long high, long& value)
{
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stol(text);
  return value >= low && value <= high;
}

// Options may come in any order; each value option takes the next argument through the value
// lambda. The bare PORT with --stations becomes the first bus, ahead of every --on bus, and every
// list is then checked by CheckStationList.
bool Parse(int argc, char** argv, MonitorOptions& o, std::string& error)
{
  std::vector<std::string> positional;
  std::string stations;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--stations") {
      if (!value(stations)) return false;
    } else if (arg == "--on") {
      if (!value(v)) return false;
      const auto colon = v.rfind(':');
      // tcp://host:port:LIST keeps the port's colon: the list follows the last one.
      if (colon == std::string::npos || colon + 1 >= v.size() || colon == 0) {
        error = "--on takes PORT:LIST, not " + v;
        return false;
      }
      o.buses.push_back({v.substr(0, colon), v.substr(colon + 1)});
    } else if (arg == "--interval") {
      long ms = 0;
      if (!value(v) || !ParseCount(v, 1, 3600000, ms)) {
        error = "--interval takes 1..3600000 ms";
        return false;
      }
      o.intervalMs = static_cast<int>(ms);
    } else if (arg == "--count") {
      if (!value(v) || !ParseCount(v, 1, 100000000, o.count)) {
        error = "--count takes a number of polls from 1";
        return false;
      }
    } else if (arg == "-o") {
      if (!value(o.output)) return false;
    } else if (arg == "--baud") {
      if (!value(o.baudText)) return false;
      o.baud = &o.baudText;
    } else if (arg == "--format") {
      if (!value(o.formatText)) return false;
      o.format = &o.formatText;
    } else if (arg == "--trace") {
      o.trace = true;
    } else if (arg == "--rs485") {
      o.rs485 = true;
    } else if (arg == "--quiet") {
      o.terminal.quiet = true;
    } else if (arg == "--yes") {
      o.terminal.answer = true;
    } else if (arg == "--no") {
      // --yes and --no set the same answer, so the later of the two wins.
      o.terminal.answer = false;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return false;
    } else {
      positional.push_back(arg);
    }
  }
  if (!positional.empty()) {
    if (positional.size() > 1) {
      error = "unexpected " + positional[1];
      return false;
    }
    if (stations.empty()) {
      error = "--stations LIST is needed";
      return false;
    }
    // Inserted at the front so the PORT bus is results[0] and is reported first.
    o.buses.insert(o.buses.begin(), {positional[0], stations});
  } else if (!stations.empty()) {
    error = "PORT is needed";
    return false;
  }
  if (o.buses.empty()) {
    error = "PORT --stations LIST or --on PORT:LIST is needed";
    return false;
  }
  for (const Bus& b : o.buses)
    if (!CheckStationList(b.list, error)) return false;
  return true;
}

std::string Now()
{
  return link::LogTimeText(std::chrono::system_clock::now(), link::LogTime::DateTimeUtc);
}

// Rows go to one stream, a poll's rows of one bus together.
class Output {
public:
  // The header is written once, on construction, before any bus thread starts, so it is always the
  // first line.
  explicit Output(std::ostream& out) : out_(out) { out_ << kHeader << '\n' << std::flush; }
  void Write(const std::vector<std::string>& rows)
  {
    // With several bus threads the lock keeps one bus's rows of a poll together and unmixed with
    // another bus's rows.
    std::lock_guard lock(mutex_);
    for (const auto& r : rows) out_ << r << '\n';
    out_ << std::flush;
  }

private:
  std::ostream& out_;
  std::mutex mutex_;
};

// One bus: its line, the monitor state and its polls. Returns the exit status of the bus.
int RunBus(const Bus& bus, const MonitorOptions& o, TerminalLinkUi& ui, Output& out)
{
  // Each bus owns its session and monitor state; threads share only the options and the output.
  link::LinkSession session;
  if (!SetUpCommandLine("monitor", bus.port, o.baud, o.format, session, o.rs485)) return kExitUsage;
  if (o.trace)
    session.SetTrace([](const link::FrameTrace& t) { std::cerr << FrameTraceLines(t) << std::flush; });
  // "all" is passed to ParseStationList as empty text with the all flag set instead of as a list.
  const bool all = bus.list == "all";
  std::vector<int> stations = link::ParseStationList(all ? std::string() : bus.list, all).stations;
  if (stations.empty()) {
    std::cerr << "fvcli monitor: no station in " << bus.list << '\n';
    return kExitUsage;
  }
  if (session.Open() != link::OpenResult::Ok) {
    std::cerr << "fvcli monitor: cannot open " << bus.port << '\n';
    return kExitLink;
  }
  // The session and run state are marked linked before the start procedures run; the exit status
  // reads run.StationLinked again at the end.
  session.SetLinked(true);
  RunState run;
  run.StationLinked = true;
  LiveState live;
  monitor::MonitorState state;

  std::vector<int> polled;  // stations in the poll, ascending
  // One station takes the single-station start; several take the all-station start, which tests
  // each and marks who answered as Present.
  if (stations.size() == 1) {
    if (!monitor::StartSingleStationMonitor(session, run, state, ui, stations.front())) {
      session.Close();
      return kExitLink;
    }
    polled = stations;
  } else {
    if (!monitor::StartAllStationMonitor(session, run, state, ui, stations)) {
      session.Close();
      return kExitLink;
    }
    for (int st : stations)
      if (state.Present(st)) polled.push_back(st);
    if (polled.empty()) {
      std::cerr << "fvcli monitor: no station of " << bus.list << " answered on " << bus.port << '\n';
      session.Close();
      return kExitLink;
    }
  }

  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  // Polling ends at --count, on Ctrl+C, or when the monitor procedures clear run.MonitorMode.
  for (long n = 0; (o.count == 0 || n < o.count) && !ui.Cancelled() && run.MonitorMode; ++n) {
    std::map<int, int> reads;
    // A new map per poll, so each station's read count starts at zero.
    const monitor::PollHooks hooks{[&reads](int st) { ++reads[st]; }, {}};
    // Taken once before the poll, so every row of one poll carries the same time.
    const std::string time = Now();
    if (state.kind == monitor::MonitorKind::Single) {
      monitor::MonitorTick(session, run, live, state, ui, hooks);
    } else {
      for (int st : polled) {
        if (ui.Cancelled() || !run.MonitorMode) break;
        // Maps station numbers from 1 to pages from 0: the first kStationsPerPage stations are
        // page 0.
        state.page = (st - 1) / monitor::kStationsPerPage;
        monitor::AllStationPollOne(session, run, live, state, ui, st, hooks);
      }
    }
    std::vector<std::string> rows;
    for (int st : polled)
      if (reads[st] == kReadsPerStation) rows.push_back(monitor::MonitorCsvRow(time, st, state.Table(st)));
    out.Write(rows);
    if (state.kind == monitor::MonitorKind::All && std::none_of(polled.begin(), polled.end(), [&](int st) { return state.Present(st); }))
      break;  // every station was dropped (--no)
    // The next start is counted from the previous start, not from now: with 400 ms and a 150 ms
    // poll the wait is 250 ms. Sleeping in 10 ms steps lets Ctrl+C end the wait quickly.
    next += std::chrono::milliseconds(o.intervalMs);
    while (Clock::now() < next && !ui.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // More than one interval behind, the schedule restarts from now instead of running polls back
    // to back. With 400 ms and a 1000 ms poll, now exceeds next + 400, so the next poll starts at
    // once.
    if (Clock::now() > next + std::chrono::milliseconds(o.intervalMs)) next = Clock::now();  // fell behind
  }
  session.Close();
  // Success needs the station to be still linked or a monitor kind to have been set by a start
  // procedure.
  return run.StationLinked || state.kind != monitor::MonitorKind::None ? kExitOk : kExitLink;
}

}  // namespace

const char* MonitorCommandHelp()
{
  // Built on first call; being static, the returned pointer stays valid for the program's life.
  static const std::string help = kHelp + LineOptionsHelp();
  return help.c_str();
}

int RunMonitorCommand(int argc, char** argv)
{
  MonitorOptions o;
  std::string error;
  // Checked before Parse so a password option gets this message instead of "unknown option".
  for (int i = 0; i < argc; ++i)
    if (std::string_view(argv[i]) == "--password" || std::string_view(argv[i]) == "--password-file")
      return Usage("monitor takes no password");
  if (!Parse(argc, argv, o, error)) return Usage(error);

  std::ofstream file;
  std::string partial;
  if (!o.output.empty()) {
    // Rows go to FILE.part first; CommitFile moves them to FILE only at the end.
    partial = o.output + ".part";
    file.open(partial, std::ios::trunc);
    if (!file) {
      std::cerr << "fvcli monitor: cannot write " << o.output << '\n';
      return kExitFile;
    }
  }
  Output out(o.output.empty() ? std::cout : file);
  // One terminal face for all buses: Ctrl+C reaches every bus through it.
  TerminalLinkUi ui(o.terminal);
  std::vector<int> results(o.buses.size(), kExitOk);
  if (o.buses.size() == 1) {
    ui.portName = o.buses.front().port;
    results[0] = RunBus(o.buses.front(), o, ui, out);
  } else {
    // Each bus thread gets its own quiet face; unique_ptr keeps each face at a fixed address while
    // the vector grows.
    std::vector<std::unique_ptr<TerminalLinkUi>> faces;
    std::vector<std::thread> threads;
    for (size_t b = 0; b < o.buses.size(); ++b) {
      TerminalOptions t = o.terminal;
      t.quiet = true;  // one progress bar per line would only fight over stderr
      faces.push_back(std::make_unique<TerminalLinkUi>(t));
      faces.back()->portName = o.buses[b].port;
    }
    for (size_t b = 0; b < o.buses.size(); ++b)
      threads.emplace_back([&, b] { results[b] = RunBus(o.buses[b], o, *faces[b], out); });
    for (auto& t : threads) t.join();
  }
  if (!o.output.empty()) {
    file.close();
    // The stream state after close catches any failed write or close, and is reported as "write
    // failed" without committing.
    const SafeFileOutcome saved = file ? CommitFile(partial, o.output) : SafeFileOutcome{false, "write failed"};
    if (!saved.Ok) {
      std::cerr << "fvcli monitor: cannot write " << o.output << ": " << saved.Error;
      if (std::filesystem::exists(partial)) std::cerr << "; the rows are in " << partial;
      std::cerr << '\n';
      return kExitFile;
    }
  }
  // The first failing status in bus order becomes the exit status; all buses ok gives kExitOk.
  for (int r : results)
    if (r != kExitOk) return r;
  return kExitOk;
}

}  // namespace fv::cli
