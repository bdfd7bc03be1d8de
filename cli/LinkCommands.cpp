/*
 * Runs the online fvcli commands scan, read, write, get, set, run, stop, clear, password-set and
 * password-clear over a link session. RunLinkCommand parses the arguments into Options, sets up
 * the line through SetUpLine (unless write uses --on), builds a TerminalLinkUi and hands a Context
 * of session, run state and project to one command function. Each command links its station or
 * stations through the link procedures, does its work and calls Unlink before it returns; CSV rows
 * go to stdout and messages to stderr. An Unanswered thrown by a question ends up at
 * RunLinkCommand, which unlinks and returns exit 1. Write with --on runs WriteBus on one thread
 * per bus, each with its own Context and ui.
 */
#include "cli/LinkCommands.h"

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/Csv.h"
#include "cli/ExitCodes.h"
#include "cli/FrameTraceLine.h"
#include "cli/ProjectCommands.h"
#include "cli/TerminalLinkUi.h"
#include "link/LinkProcedures.h"
#include "link/LinkSupport.h"
#include "link/StationList.h"
#include "link/VersionText.h"
#include "link/RegisterMap.h"
#include "parameters/ParameterEntry.h"
#include "project/ModelCatalogue.h"
#include "project/ParameterTable.h"
#include "project/ProjectFile.h"
#include "project/ProjectReset.h"

namespace fv::cli {
namespace {

// Appended to the help of every command in kHelp, so each usage text ends with the line options
// and exit codes.
constexpr const char* kLineHelp =
    "\n"
    "PORT is a device path (/dev/ttyUSB0), tcp://host:port, or a port number 1..8 of the port\n"
    "table (FV_PORTS or the serial devices found).\n"
    "Line options: --baud 4800|9600|19200|38400 (default 38400),\n"
    "              --format 8N1|8E1|8O1|8N2|7N1|7E1|7O1|7N2 (default 8N1),\n"
    "              --rs485 (the kernel's RS-485 mode, RTS on send, for adapters that need it to\n"
    "              switch their transmitter; kept with a port number for the next command).\n"
    "Other options: --quiet (no progress on stderr), --yes / --no (answer the questions of the\n"
    "procedure; without either and without a terminal the command stops with exit 1),\n"
    "--password-file FILE (else FV_PASSWORD, else asked hidden on a terminal; a password is\n"
    "never taken from the command line), --trace (every frame on stderr with time, direction,\n"
    "outcome and round-trip time, a frame the line dropped, such as a late answer, as\n"
    "\"dropped\"; the password register's value masked).\n"
    "Station numbers are 1..254; a list naming another is refused (exit 1).\n"
    "Exit status: 0 success, 1 usage error or unanswered question, 2 a file that is not a\n"
    "project file, 5 the line or a station failed.\n";

// Keyed by command name; LinkCommandHelp returns nullptr for a name not listed here.
const std::map<std::string_view, std::string> kHelp = {
    {"scan", std::string("Usage: fvcli scan PORT [--stations LIST]\n"
                         "\n"
                         "Tests each station of LIST (1,3,5-12 or all; default all; separators only,\n"
                         "such as ',', also stand for every address) with the loopback request and prints\n"
                         "CSV 'station,version,model,ladder' for every station that answered (ladder run\n"
                         "or stop), each row as soon as the station has answered. Ctrl+C stops between\n"
                         "two stations; the rows printed stay. Exit 0 when one answered, 5 when none.\n") +
                 kLineHelp},
    {"read", std::string("Usage: fvcli read PORT --station N --parameters|--ladder -o FILE [--50hz]\n"
                         "\n"
                         "Reads the parameters (a .qpr of the drive's model, 60 Hz defaults unless\n"
                         "--50hz) or the ladder program with its function blocks (a .plc) from station\n"
                         "N and saves it as FILE, written beside and renamed.\n") +
                 kLineHelp},
    {"write", std::string("Usage: fvcli write PORT FILE --stations LIST [--verify] [--stop-on-error]\n"
                          "       fvcli write FILE --on PORT:LIST [--on PORT:LIST]... [--verify] [--stop-on-error]\n"
                          "\n"
                          "Writes a .qpr or .plc to each station of LIST in turn and prints CSV\n"
                          "'station,result,detail', result one of ok, time-out, bad-reply, exception,\n"
                          "model-mismatch, verify-mismatch, refused (double-used coils), partial,\n"
                          "not-started; detail names the exception in hex with its text ('exception 54\n"
                          "Data Over Range !'), how much a station took before it failed or was stopped\n"
                          "('19/145 parameters'), or what differs. --verify reads every written value\n"
                          "back and compares it with what was sent (3-11, 5-10 and 5-11 as converted for\n"
                          "the drive's version); a difference is verify-mismatch with the parameters\n"
                          "('3-11 wrote 12.0 read 3.0') or blocks ('lines 1-4', 'T2') that differ. A failing\n"
                          "station does not stop the others unless --stop-on-error (the rest are then\n"
                          "not-started). Ctrl+C stops between two requests: the station under way is\n"
                          "partial with what it took, or not-started when it took nothing; the rest are\n"
                          "not-started.\n"
                          "--on PORT:LIST (repeatable) writes several buses at once, each on its own line\n"
                          "and thread; the list follows the last colon (tcp://host:4001:1-5). Each bus's\n"
                          "table is printed whole after a line '# PORT', in the order of the --on options;\n"
                          "its stderr lines start with 'PORT: '.\n"
                          "Exit 0 when every station is ok, 5 otherwise.\n") +
                  kLineHelp},
    {"get", std::string("Usage: fvcli get PORT --station N CODE...\n"
                        "\n"
                        "Reads parameters (CODE as 3-11) from station N and prints CSV 'code,value', the\n"
                        "value as the parameter page shows it, once every value was read. Exit 5 when a\n"
                        "read failed (nothing is printed then).\n") +
                kLineHelp},
    {"set", std::string("Usage: fvcli set PORT --station N CODE=VALUE...\n"
                        "\n"
                        "Writes parameters (3-11=12.5) to station N in the order given, each checked\n"
                        "against its range before anything is sent. 15-06 takes 0, 1110, 1111 or 1112; 0\n"
                        "sends nothing, the factory resets are asked first (--yes answers). Setting 0-00\n"
                        "to 0 keeps 3-00 as the drive held it. Prints CSV 'code,result,detail' for every\n"
                        "parameter, result one of written, failed (detail: time-out, bad-reply or the\n"
                        "exception in hex with its text), not-sent (after a failure, Ctrl+C, a refused\n"
                        "question, or 15-06=0). Exit 5 when a write failed or was not sent for that.\n") +
                kLineHelp},
    {"run", std::string("Usage: fvcli run PORT --station N\n\nStarts the ladder program of station N.\n") + kLineHelp},
    {"stop", std::string("Usage: fvcli stop PORT --station N\n\nStops the ladder program of station N.\n") + kLineHelp},
    {"clear", std::string("Usage: fvcli clear PORT --station N\n\nClears the ladder program of station N.\n") + kLineHelp},
    {"password-set", std::string("Usage: fvcli password-set PORT --station N\n"
                                 "\n"
                                 "Sets the drive password (1..9999) of station N. A drive without one takes the\n"
                                 "new password; a drive with one asks the old password, the new one and the new\n"
                                 "one again. Passwords are typed hidden on a terminal, or read from\n"
                                 "--password-file FILE (one per line in the order asked: old, new, confirmation;\n"
                                 "the last line answers the rest) or FV_PASSWORD. Exit 5 when the drive was not\n"
                                 "changed.\n") +
                         kLineHelp},
    {"password-clear", std::string("Usage: fvcli password-clear PORT --station N\n"
                                   "\n"
                                   "Clears the drive password of station N after the present one was given\n"
                                   "(hidden on a terminal, --password-file or FV_PASSWORD). A drive without a\n"
                                   "password is left as it is. Exit 5 when the drive was not changed.\n") +
                           kLineHelp},
};

// Prints to std::cerr and returns kExitUsage, so callers can write return Usage(...) in a single
// step.
int Usage(std::string_view command, const std::string& message)
{
  std::cerr << "fvcli " << command << ": " << message << "\n'fvcli " << command << " --help' describes it.\n";
  return kExitUsage;
}

// A repeated value option keeps only its last value, because values is a map assigned in Parse;
// repeated flags collapse in the set. Only --on keeps every occurrence, in order.
struct Options {
  std::vector<std::string> positional;
  std::vector<std::string> on;  // --on PORT:LIST, one per bus
  std::map<std::string, std::string> values;
  std::set<std::string> flags;
};

// Each of these takes the next argument as its value, even when that argument starts with '-'.
const std::set<std::string> kValueOptions = {"--baud", "--format", "--stations", "--station", "-o", "--password-file"};
const std::set<std::string> kFlagOptions = {"--quiet", "--yes", "--no", "--parameters", "--ladder", "--50hz",
                                            "--stop-on-error", "--trace", "--verify", "--rs485"};

// argv holds the arguments after the command name. Processing stops at the first error, which is
// left in error. A single "-" counts as positional, and any other argument starting with '-' must
// be a known option.
bool Parse(int argc, char** argv, Options& o, std::string& error)
{
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    // Refused wherever it appears as its own argument, so a password typed on the command line
    // never reaches a session.
    if (arg == "--password") {
      error = "a password is never taken from the command line; use --password-file or FV_PASSWORD";
      return false;
    }
    if (arg == "--on") {
      if (i + 1 >= argc) {
        error = "--on needs PORT:LIST";
        return false;
      }
      // The value is consumed together with --on, so "--on" as the last argument is an error
      // rather than a positional.
      o.on.push_back(argv[++i]);
    } else if (kValueOptions.count(arg)) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      o.values[arg] = argv[++i];
    } else if (kFlagOptions.count(arg)) {
      o.flags.insert(arg);
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return false;
    } else {
      o.positional.push_back(arg);
    }
  }
  return true;
}

// "8E1" gives 8 data bits, even parity and one stop bit. The length and the first and last
// characters are checked before the parity switch, so "9N1", "8N3" and "8N" all fail.
bool ParseFormat(const std::string& f, link::LineSettings& s)
{
  if (f.size() != 3 || (f[0] != '7' && f[0] != '8') || (f[2] != '1' && f[2] != '2')) return false;
  s.dataBits = f[0] - '0';
  switch (f[1]) {
    case 'N': s.parity = link::Parity::None; break;
    case 'E': s.parity = link::Parity::Even; break;
    case 'O': s.parity = link::Parity::Odd; break;
    default: return false;
  }
  s.stopBits = f[2] == '2' ? link::kTwoStopBits : link::kOneStopBit;
  return true;
}

// Accepts digits only, at most 6 of them, so std::stoi cannot overflow and signs are rejected.
// "007" parses as 7. value is written even when it then falls outside low..high and false is
// returned.
bool ParseNumber(const std::string& text, int low, int high, int& value)
{
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(text);
  return value >= low && value <= high;
}

// The session on PORT with the line options; false after a message.
bool SetUpLine(std::string_view command, const std::string& port, const Options& o, link::LinkSession& session)
{
  // Anything not given on the command line keeps the default members of LineSettings.
  link::LineSettings s;
  // The baud is parsed up to 999999, and IsSupportedBaud then decides whether the drive line takes
  // it; "38400x" or "-1" fail in ParseNumber.
  if (auto b = o.values.find("--baud"); b != o.values.end())
    if (!ParseNumber(b->second, 0, 999999, s.baud) || !link::IsSupportedBaud(s.baud)) {
      Usage(command, "unsupported baud " + b->second);
      return false;
    }
  if (auto f = o.values.find("--format"); f != o.values.end() && !ParseFormat(f->second, s)) {
    Usage(command, "unknown line format " + f->second);
    return false;
  }
  s.rs485 = o.flags.count("--rs485") > 0;
  int number = 0;
  if (ParseNumber(port, 1, link::kPortCount, number)) {
    session.SetPorts(link::PortTable::Discover());
    const link::PortTable& table = session.Ports();
    // This returns false without Usage's help hint; the caller still ends with exit 1.
    if (table.DevicePath(number).empty()) {
      std::cerr << "fvcli " << command << ": port " << number << " has no device\n";
      return false;
    }
    s.port = number;
    // A port number keeps the choice, as the Link dialog does.
    if (s.rs485) link::RememberRs485(table.Roots(), table.DevicePath(number), true);
    else s.rs485 = table.Rs485(number);
  } else {
    session.SetPorts(link::PortTable::ForPath(port));
    s.port = 1;
  }
  session.settings = s;
  return true;
}

// --no is applied after --yes, so giving both answers no. With neither, answer is left at its
// default.
TerminalOptions TerminalOptionsOf(const Options& o)
{
  TerminalOptions t;
  if (o.flags.count("--yes")) t.answer = true;
  if (o.flags.count("--no")) t.answer = false;
  t.quiet = o.flags.count("--quiet") > 0;
  if (auto p = o.values.find("--password-file"); p != o.values.end()) t.passwordFile = p->second;
  return t;
}

// A single Context is used for the whole command, except with write --on, where each bus gets its
// own so that the threads share no session.
struct Context {
  link::LinkSession session;
  RunState run;
  ProjectData project;
};

int Scan(Context& c, TerminalLinkUi& ui, const Options& o)
{
  const auto entry = o.values.find("--stations");
  // No --stations means every address.
  std::string list = entry == o.values.end() ? std::string("all") : entry->second;
  if (std::string error; !CheckStationList(list, error)) return Usage("scan", error);
  // "all" is parsed from empty text with the all flag set. A list of separators only, such as ",",
  // passes CheckStationList but yields no station, which the next line widens to every address.
  std::vector<int> stations = link::ParseStationList(list == "all" ? std::string() : list, list == "all").stations;
  // Separators only stand for every address, as the Link dialog's entry does.
  if (stations.empty()) stations = link::ParseStationList({}, true).stations;

  link::LinkSession& session = c.session;
  // An open failure shows the comm's last open failure, completed with the result and port, and
  // returns exit 5 before any station is asked.
  if (const link::OpenResult r = session.Open(); r != link::OpenResult::Ok) {
    link::OpenFailure f = session.Comm().LastOpenFailure();
    f.result = r;
    f.port = session.settings.port;
    ui.Show(link::OpenFailureMessage(ui, f));
    return kExitLink;
  }
  for (const link::LinkMessage& m : link::LineNotes(session)) ui.Show(m);
  // Each station that answers the loopback gets its row as soon as its identity is read; a
  // station that answers the loopback but not its identity reads is named on stderr.
  int rows = 0;
  bool gone = false;  // the port went away: nothing after it was asked
  // stations is never empty here, because of the widening above, so front() is valid.
  ui.ProgressBegin(link::StationLine(ui, stations.front()), static_cast<int>(stations.size()));
  for (int st : stations) {
    // Checked before each station, so Ctrl+C stops between two stations and the rows already
    // printed stay.
    if (ui.Cancelled()) break;
    ui.ProgressText(link::StationLine(ui, st));
    ui.ProgressStep();
    session.SetStation(st);
    // The loopback alone gets kLoopbackAttempts tries. A line gone ends the scan, and a time-out
    // means no station at that address, skipped quietly. Any other loopback outcome still goes on
    // to the identity reads.
    const link::LinkResult loop =
        session.Request([](link::CommPg& comm) { return comm.LoopbackTest(); }, link::kLoopbackAttempts);
    if (loop == link::LinkResult::LineGone) {
      session.Report(loop, ui);
      gone = true;
      break;
    }
    if (loop == link::LinkResult::TimeOut) continue;
    link::LinkResult r = session.Request([](link::CommPg& comm) { return comm.ReadRunState(); });
    // A last digit of '0' means the ladder is stopped. This is read even when the request failed,
    // but it is used only when all three reads succeed.
    const bool running = session.LastDigit() != '0';
    int version = 0;
    if (r == link::LinkResult::Ok) {
      r = session.Request([](link::CommPg& comm) { return comm.ReadVersion(); });
      // Value() is taken at once, because the horsepower read below replaces it.
      version = session.Value();
    }
    if (r == link::LinkResult::Ok) r = session.Request([](link::CommPg& comm) { return comm.ReadHorsepowerCode(); });
    // A station that answered the loopback but failed an identity read is reported and skipped;
    // only a line gone ends the loop.
    if (r != link::LinkResult::Ok) {
      session.Report(r, ui);
      if (r != link::LinkResult::LineGone) continue;
      gone = true;
      break;
    }
    // The model column is ModelStatusArgument of the horsepower code without its first character.
    // The flush puts each row out as soon as its station has answered.
    std::cout << st << ',' << link::VersionText(version) << ',' << ModelStatusArgument(session.Value()).substr(1) << ','
              << (running ? "run" : "stop") << '\n'
              << std::flush;
    ++rows;
  }
  ui.ProgressEnd();
  session.Close();
  // A line gone gives exit 5 even when earlier rows were printed.
  if (gone) return kExitLink;
  // With no row and no Ctrl+C, a time-out dialog is shown whose detail summarises every station
  // asked, each with a zero.
  if (rows == 0 && !ui.Cancelled()) {
    link::LinkMessage m = link::LinkMessage::Dialog(link::ui::TimeOutDialog, false);
    m.detail = link::LinkSummary(ui, stations, std::vector<int>(stations.size(), 0));
    ui.Show(m);
  }
  // A scan cancelled before any station answered also ends with exit 5.
  return rows > 0 ? kExitOk : kExitLink;
}

int LinkOne(Context& c, TerminalLinkUi& ui, std::string_view command, const Options& o, int& station)
{
  const auto s = o.values.find("--station");
  // Without --station, or with a value outside 1..254, this is a usage error before anything is
  // linked.
  if (s == o.values.end() || !ParseNumber(s->second, 1, 254, station)) return Usage(command, "--station N (1..254) is needed");
  ui.pickedStation = station;
  // Any procedure result other than Done, including a cancel, gives exit 5.
  if (link::LinkStations(c.session, c.run, ui, std::to_string(station), false) != link::ProcedureResult::Done)
    return kExitLink;
  return kExitOk;
}

int Read(Context& c, TerminalLinkUi& ui, const Options& o)
{
  const bool ladder = o.flags.count("--ladder") > 0;
  // Both flags or neither make ladder equal to the --parameters test, so exactly one of the two is
  // required.
  if (ladder == (o.flags.count("--parameters") > 0)) return Usage("read", "one of --parameters and --ladder");
  const auto out = o.values.find("-o");
  if (out == o.values.end()) return Usage("read", "-o FILE is needed");
  int station = 0;
  if (int rc = LinkOne(c, ui, "read", o, station); rc != kExitOk) return rc;
  // The file would name a model the drive never reported.
  if (!IsKnownModel(c.session.driveHorsepower)) {
    link::LinkMessage m = link::LinkMessage::Text(link::ui::UnknownModelText, link::ui::ErrorCaption);
    m.number = c.session.driveHorsepower;
    ui.Show(m.At(station));
    // Unlinked before returning, so the drive is not left linked on this early exit.
    link::Unlink(c.session, c.run);
    return kExitLink;
  }
  // A new project of the drive's model, as the program's Read fills it.
  c.project.LadderPage = ladder;
  c.project.CompareDocument = false;
  ResetForNew(c.project, c.run);
  // The model and base are set after ResetForNew, so the reset cannot undo them, and before
  // ReinitialiseDocumentTables, which then builds the tables with them.
  c.project.HorsepowerCode = c.session.driveHorsepower;
  c.project.Base50Hz = o.flags.count("--50hz") > 0;
  ReinitialiseDocumentTables(c.project);
  c.run.DocumentOpen = true;
  const link::ReadReport report = link::ReadTransfer(c.session, c.project, c.run, ui, {station, ladder});
  // Unlinked whatever the transfer's result. A transfer that did not finish writes no file and
  // gives exit 5.
  link::Unlink(c.session, c.run);
  if (report.result != link::ProcedureResult::Done) return kExitLink;
  // A file that cannot be written gives exit 2, with WriteProject's own error text.
  const WriteOutcome w = WriteProject(out->second, c.project);
  if (!w.Ok) {
    std::cerr << out->second << ": " << w.Error << '\n';
    return kExitFile;
  }
  return kExitOk;
}

// Maps the last message the ui received to a result word of the write table. Callers reset
// lastMessage before each step, so only that step's message counts. No message at all reads as a
// time-out. An exception puts its hex-and-text line in detail; any other unrecognised message
// keeps its text in detail under "time-out".
std::string ResultOf(TerminalLinkUi& ui, std::string& detail)
{
  const std::optional<link::LinkMessage>& m = ui.lastMessage;
  if (!m) return "time-out";
  using K = link::LinkMessage::Kind;
  if (m->kind == K::Exception) {
    detail = TerminalLinkUi::ExceptionLine(static_cast<uint8_t>(m->id));
    return "exception";
  }
  if (m->kind == K::Dialog && m->id == link::ui::CheckSumDialog) return "bad-reply";
  if (m->kind == K::Dialog && m->id == link::ui::TimeOutDialog) return "time-out";
  if (m->kind == K::Text && m->id == link::ui::HorsepowerErrorText) return "model-mismatch";
  // Another refusal (a wrong password, say) keeps its own words so it is not taken for silence.
  detail = ui.MessageText(*m);
  return "time-out";
}

// Strips spaces only, not tabs, from both ends of the formatted texts.
std::string Trimmed(std::string text)
{
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// "3-11 wrote 5.0 read 12.0; T2; lines 5-8"
std::string DifferenceDetail(const std::vector<link::WriteDifference>& differences)
{
  std::string detail;
  for (const link::WriteDifference& d : differences) {
    if (!detail.empty()) detail += "; ";
    detail += d.name;
    if (d.parameter)
      detail += " wrote " + Trimmed(FormatSettingText(d.code / 100, d.code % 100, d.sent, true)) + " read " +
                Trimmed(FormatSettingText(d.code / 100, d.code % 100, d.read, true));
  }
  return detail;
}

// One CSV row of the write table: station, result word and optional detail.
struct StationReport {
  int station = 0;
  std::string result, detail;
};

// Built once in Write and only read by WriteBus, also from every bus thread at once.
struct WriteJob {
  const ProjectData* project = nullptr;
  bool refused = false;
  bool verify = false;
  bool stopOnError = false;
};

// "19/145 parameters": how much of the transfer a station acknowledged.
std::string Taken(const link::StationWrite& w)
{
  return std::to_string(w.done) + "/" + std::to_string(w.total) + (w.parameters ? " parameters" : " blocks");
}

// ("time-out", "") gives "time-out", and ("a", "b") gives "a; b".
std::string Joined(const std::string& a, const std::string& b) { return a.empty() ? b : b.empty() ? a : a + "; " + b; }

// Writes the project to each station of the bus in turn, each linked and written alone so that
// its own outcome can be reported; `done` hears of each station as it ends.
void WriteBus(Context& c, TerminalLinkUi& ui, const WriteJob& job, const std::vector<int>& stations,
              const std::function<void(const StationReport&)>& done)
{
  // Set after the first failed station when --stop-on-error is given; every later station is then
  // not-started without being linked.
  bool stop = false;
  for (int st : stations) {
    StationReport line{st, {}, {}};
    std::string& result = line.result;
    // A double-use refusal marks every station refused, and none of them is linked.
    if (job.refused) result = "refused";
    else if (stop || ui.Cancelled()) result = "not-started";
    else {
      // Cleared so that ResultOf sees only this station's link messages.
      ui.lastMessage.reset();
      const link::ProcedureResult linked = link::LinkStations(c.session, c.run, ui, std::to_string(st), false);
      if (linked == link::ProcedureResult::Cancelled) result = "not-started";
      else if (linked != link::ProcedureResult::Done) result = ResultOf(ui, line.detail);
      else {
        ui.lastMessage.reset();
        const link::WriteReport w = link::WriteTransfer(c.session, *job.project, c.run, ui, std::to_string(st), false);
        // A report naming no station gives a StationWrite built from st alone, so taken can always
        // be read below.
        const link::StationWrite taken = w.stations.empty() ? link::StationWrite{st} : w.stations.front();
        if (w.result == link::ProcedureResult::Cancelled) {
          // Stopped by Ctrl+C: a station that took part of the project is partial.
          result = taken.done > 0 ? "partial" : "not-started";
          if (taken.done > 0) line.detail = Taken(taken);
        } else if (w.result == link::ProcedureResult::Done && w.written == std::vector<int>{st}) {
          result = "ok";
        } else {
          result = ResultOf(ui, line.detail);
          // A station that failed after taking part gives, for example, "time-out; 19/145
          // parameters written".
          if (taken.done > 0) line.detail = Joined(line.detail, Taken(taken) + " written");
        }
        // Verification runs only after an ok write. A cancel makes the station partial and a
        // failure takes ResultOf's word, both noted as not verified; any difference is
        // verify-mismatch. With no difference the result stays ok.
        if (result == "ok" && job.verify) {
          ui.lastMessage.reset();
          const link::VerifyReport v = link::VerifyWrite(c.session, *job.project, c.run, ui);
          if (v.result == link::ProcedureResult::Cancelled) {
            result = "partial";
            line.detail = Taken(taken) + " written, not verified";
          } else if (v.result != link::ProcedureResult::Done) {
            result = ResultOf(ui, line.detail);
            line.detail = Joined(line.detail, Taken(taken) + " written, not verified");
          } else if (!v.differences.empty()) {
            result = "verify-mismatch";
            line.detail = DifferenceDetail(v.differences);
          }
        }
      }
      // Every station that was tried is unlinked, whatever happened to it; refused and not-started
      // stations were never linked.
      link::Unlink(c.session, c.run);
      if (result != "ok" && job.stopOnError) stop = true;
    }
    // Called for every station in list order, refused and not-started included, so each table has
    // one row per station.
    done(line);
  }
}

std::string ReportLine(const StationReport& r)
{
  // Station and result never hold commas; the detail goes through CsvField because exception texts
  // or details might.
  return std::to_string(r.station) + ',' + r.result + ',' + CsvField(r.detail) + '\n';
}

// A bus of --on PORT:LIST: the list follows the last colon, so tcp://host:port:1-5 works.
struct Bus {
  std::string port;
  std::vector<int> stations;
};

int Write(Context& c, TerminalLinkUi& ui, const Options& o)
{
  const bool multi = !o.on.empty();
  // With --on the only positional is FILE; otherwise PORT and FILE. Either way FILE is the last
  // positional.
  if (o.positional.size() != (multi ? 1u : 2u)) return Usage("write", multi ? "FILE is needed" : "PORT FILE are needed");
  const std::string file = o.positional.back();
  std::vector<Bus> buses;
  if (multi) {
    if (o.values.count("--stations")) return Usage("write", "--stations and --on exclude each other");
    for (const std::string& on : o.on) {
      const auto colon = on.rfind(':');
      if (colon == std::string::npos || colon == 0) return Usage("write", "--on PORT:LIST expected, not " + on);
      const std::string list = on.substr(colon + 1);
      if (std::string error; !CheckStationList(list, error)) return Usage("write", error);
      // Unlike scan, a list of separators only yields no station here and is refused below.
      Bus b{on.substr(0, colon), link::ParseStationList(list, list == "all").stations};
      if (b.stations.empty()) return Usage("write", "no station in " + on);
      buses.push_back(std::move(b));
    }
  } else {
    const auto entry = o.values.find("--stations");
    if (entry == o.values.end()) return Usage("write", "--stations LIST is needed");
    const bool all = entry->second == "all";
    if (std::string error; !CheckStationList(entry->second, error)) return Usage("write", error);
    buses.push_back({o.positional[0], link::ParseStationList(entry->second, all).stations});
    if (buses[0].stations.empty()) return Usage("write", "no station in " + entry->second);
  }
  LoadedProject loaded;
  // LoadProjectFile's exit code is returned unchanged when loading fails.
  if (int rc = LoadProjectFile(file, loaded, std::cerr); rc != kExitOk) return rc;
  if (loaded.outcome.Kind == ProjectFileKind::Comparison) {
    std::cerr << file << ": a comparison file cannot be written to a drive\n";
    return kExitFile;
  }
  WriteJob job;
  job.project = loaded.project.get();
  job.verify = o.flags.count("--verify") > 0;
  job.stopOnError = o.flags.count("--stop-on-error") > 0;
  // The double-use check is made once, before any line is opened. A refusal does not stop the
  // command; every station then reports refused.
  job.refused = !link::CheckDoubleUse(*loaded.project, c.run, ui);

  bool allOk = true;
  if (!multi) {
    // A single bus uses the session and ui of RunLinkCommand, whose line was already set up there,
    // and prints each row as soon as its station ends.
    WriteBus(c, ui, job, buses[0].stations, [&](const StationReport& r) {
      if (r.result != "ok") allOk = false;
      std::cout << ReportLine(r) << std::flush;
    });
    return allOk ? kExitOk : kExitLink;
  }

  // One line and thread per bus; each bus's table is printed whole, in the order of the --on
  // options, as soon as it and the buses before it are done.
  struct Run {
    std::unique_ptr<Context> context = std::make_unique<Context>();
    std::unique_ptr<TerminalLinkUi> ui;
    std::vector<StationReport> lines;
    // Holds an Unanswered thrown on this bus's thread. An exception escaping a std::thread
    // function would call std::terminate, so it is kept here and rethrown after the join.
    std::optional<Unanswered> unanswered;
    bool lineOk = true;
  };
  std::vector<Run> runs(buses.size());
  for (size_t i = 0; i < buses.size(); ++i) {
    Run& r = runs[i];
    // Each bus gets its own ui, with the same answers and options and its port as portName, so its
    // messages name the bus.
    r.ui = std::make_unique<TerminalLinkUi>(TerminalOptionsOf(o));
    r.ui->portName = buses[i].port;
    r.ui->SetBus(buses[i].port);
    // A bus whose line cannot be set up ends the whole command with exit 1 before any thread
    // starts.
    if (!SetUpLine("write", buses[i].port, o, r.context->session)) return kExitUsage;
    if (o.flags.count("--trace"))
      r.context->session.SetTrace(
          [port = buses[i].port](const link::FrameTrace& t) { TerminalLinkUi::Emit(FrameTraceLines(t, port)); });
  }
  std::vector<std::thread> threads;
  for (size_t i = 0; i < buses.size(); ++i)
    threads.emplace_back([&, i] {
      Run& r = runs[i];
      try {
        // Rows are collected, not printed, so the tables of buses running at once do not
        // interleave on stdout.
        WriteBus(*r.context, *r.ui, job, buses[i].stations, [&](const StationReport& line) { r.lines.push_back(line); });
      } catch (const Unanswered& u) {
        r.unanswered = u;
        // The throw skipped WriteBus's own Unlink, so the station under way is unlinked here.
        link::Unlink(r.context->session, r.context->run);
      }
    });
  // Joined in --on order: bus 2's table waits for bus 1 even when bus 2 finished first. A bus
  // whose question went unanswered prints no table.
  for (size_t i = 0; i < buses.size(); ++i) {
    threads[i].join();
    if (runs[i].unanswered) continue;
    std::string table = "# " + buses[i].port + "\n";
    for (const StationReport& line : runs[i].lines) {
      if (line.result != "ok") allOk = false;
      table += ReportLine(line);
    }
    std::cout << table << std::flush;
  }
  // Only after every table is printed is the first Unanswered, in bus order, rethrown, so
  // RunLinkCommand returns exit 1.
  for (const Run& r : runs)
    if (r.unanswered) throw *r.unanswered;
  return allOk ? kExitOk : kExitLink;
}

// "3-11" to 311 when the drive has that parameter.
std::optional<int> ParameterCode(const std::string& text)
{
  const auto dash = text.find('-');
  int group = 0, index = 0;
  // Group and index are each 0..99 and digits only, so "3-011" also gives 311. "311", "3-" and
  // "3-11-2" give nothing.
  if (dash == std::string::npos || !ParseNumber(text.substr(0, dash), 0, 99, group) ||
      !ParseNumber(text.substr(dash + 1), 0, 99, index))
    return std::nullopt;
  const int code = group * 100 + index;
  // A well-formed code is still refused unless it is among the mapped parameter codes.
  for (int mapped : link::MappedParameterCodes())
    if (mapped == code) return code;
  return std::nullopt;
}

int Get(Context& c, TerminalLinkUi& ui, const Options& o)
{
  std::vector<int> codes;
  // positional[0] is PORT. Every code is checked before the station is linked, so a bad one sends
  // nothing.
  for (size_t i = 1; i < o.positional.size(); ++i) {
    const auto code = ParameterCode(o.positional[i]);
    if (!code) return Usage("get", "no parameter " + o.positional[i]);
    codes.push_back(*code);
  }
  if (codes.empty()) return Usage("get", "CODE... is needed");
  int station = 0;
  if (int rc = LinkOne(c, ui, "get", o, station); rc != kExitOk) return rc;
  // Printed only when every value was read: a failed get writes nothing.
  std::string rows;
  int rc = kExitOk;
  for (int code : codes) {
    // Ctrl+C between two reads gives exit 5, and the rows read so far are not printed.
    if (ui.Cancelled()) {
      rc = kExitLink;
      break;
    }
    if (!c.session.RequestOrReport([code](link::CommPg& comm) { return comm.ReadParameter(code); }, ui)) {
      rc = kExitLink;
      break;
    }
    // The register value is read as int32_t and shown through FormatSettingText the way the
    // parameter page shows it.
    const auto value = static_cast<int32_t>(c.session.Value());
    rows += Trimmed(CodeText(code / 100, code % 100)) + ',' +
            Trimmed(FormatSettingText(code / 100, code % 100, value, true)) + '\n';
  }
  // Unlinked before printing, and rows are printed only when every read succeeded.
  link::Unlink(c.session, c.run);
  if (rc == kExitOk) std::cout << rows;
  return rc;
}

int Set(Context& c, TerminalLinkUi& ui, const Options& o)
{
  std::vector<std::pair<int, int32_t>> writes;
  // Every argument is fully checked (form, known code, editable, picture, range) before anything
  // is linked; the first bad one ends with exit 1 and nothing sent.
  for (size_t i = 1; i < o.positional.size(); ++i) {
    const std::string& arg = o.positional[i];
    const auto eq = arg.find('=');
    // With no '=', substr(0, npos) is the whole argument; the next line then refuses it.
    const auto code = ParameterCode(arg.substr(0, eq));
    if (eq == std::string::npos || !code) return Usage("set", "CODE=VALUE expected, not " + arg);
    if (!parameters::IsEditableRow(*code / 100, *code % 100, true)) return Usage("set", arg.substr(0, eq) + " is read only");
    const std::string text = arg.substr(eq + 1);
    // The text must fit the parameter's picture completely; a partial fit, an empty value or one
    // longer than kEntryTextLength is refused.
    if (text.empty() || text.size() > parameters::kEntryTextLength ||
        parameters::FitPicture(parameters::PictureOfCode(*code), text) != parameters::PictureFit::Complete)
      return Usage("set", "not a value of " + arg.substr(0, eq) + ": " + text);
    const int32_t value = parameters::EntryValue(EditKindOfCode(*code), text);
    // The three ui texts become CheckEntry's labels. Its message's line breaks are turned into
    // spaces below so it stays one stderr line.
    const std::string over = ui.Text(5050), codeLabel = ui.Text(5051), rangeLabel = ui.Text(5052);
    if (auto message = parameters::CheckEntry(*code, value, {over, codeLabel, rangeLabel})) {
      std::string line = *message;
      for (char& ch : line)
        if (ch == '\n') ch = ' ';
      std::cerr << "fvcli set: " << line << '\n';
      return kExitUsage;
    }
    writes.emplace_back(*code, value);
  }
  if (writes.empty()) return Usage("set", "CODE=VALUE... is needed");
  // One row per parameter, in the order given: what happened to it.
  auto row = [](int code, const std::string& result, const std::string& detail) {
    std::cout << Trimmed(CodeText(code / 100, code % 100)) << ',' << result << ',' << CsvField(detail) << '\n'
              << std::flush;
  };
  int station = 0;
  if (int rc = LinkOne(c, ui, "set", o, station); rc != kExitOk) {
    // Only a link failure (exit 5) lists every parameter as not-sent; a usage error during linking
    // prints no rows.
    if (rc == kExitLink)
      for (const auto& w : writes) row(w.first, "not-sent", "");
    return rc;
  }
  int rc = kExitOk;
  for (const auto& [code, value] : writes) {
    // After a failed write or Ctrl+C, every remaining parameter is not-sent and the exit is 5.
    if (rc != kExitOk || ui.Cancelled()) {
      rc = kExitLink;
      row(code, "not-sent", "");
      continue;
    }
    if (code == 1506) {
      if (value == 0) {  // asks the drive for nothing
        row(code, "not-sent", "0 asks nothing");
        continue;
      }
      // The value picks the question: 1111 asks question 6022. A declined reset is not-sent and
      // leaves the exit code unchanged.
      if (!ui.AskYesNo(6021 + (value - 1110), 6024)) {
        row(code, "not-sent", "declined");
        continue;
      }
    }
    ui.lastMessage.reset();
    std::optional<uint16_t> upper;
    bool ok = true;
    // Writing 0-00 as 0 first reads 3-00 (code 300) and writes that value back afterwards, so 3-00
    // ends as the drive held it. Any failing step skips the steps after it.
    if (code == 0 && value == 0) {
      ok = c.session.RequestOrReport([](link::CommPg& comm) { return comm.ReadParameter(300); }, ui);
      upper = c.session.Value();
    }
    // The register takes 16 bits; by C++ conversion -1 would go out as 65535.
    const auto v = static_cast<uint16_t>(value);
    if (ok) ok = c.session.RequestOrReport([code, v](link::CommPg& comm) { return comm.WriteParameter(code, v); }, ui);
    if (ok && upper)
      ok = c.session.RequestOrReport([u = *upper](link::CommPg& comm) { return comm.WriteParameter(300, u); }, ui);
    if (ok) {
      row(code, "written", "");
      continue;
    }
    std::string detail;
    const std::string kind = ResultOf(ui, detail);
    // An exception's detail already names it, so it stands alone; other failures read, for
    // example, "time-out; <message text>".
    row(code, "failed", kind == "exception" ? detail : Joined(kind, detail));
    rc = kExitLink;
  }
  link::Unlink(c.session, c.run);
  return rc;
}

// Links the station, runs the procedure named by command and unlinks. Any name other than the
// first four runs LadderClear.
int RunControl(Context& c, TerminalLinkUi& ui, std::string_view command, const Options& o)
{
  int station = 0;
  if (int rc = LinkOne(c, ui, command, o, station); rc != kExitOk) return rc;
  link::ProcedureResult r;
  if (command == "run") r = link::RunLadder(c.session, c.project, c.run, ui);
  else if (command == "stop") r = link::StopLadder(c.session, c.project, c.run, ui);
  else if (command == "password-set") r = link::PasswordSet(c.session, c.run, ui);
  else if (command == "password-clear") r = link::PasswordClear(c.session, c.run, ui);
  else r = link::LadderClear(c.session, c.run, ui);
  link::Unlink(c.session, c.run);
  return r == link::ProcedureResult::Done ? kExitOk : kExitLink;
}

}  // namespace

const char* LinkCommandHelp(std::string_view command)
{
  const auto h = kHelp.find(command);
  return h == kHelp.end() ? nullptr : h->second.c_str();
}

// Builds an Options from the given values, a null pointer meaning the option is absent, so other
// callers get SetUpLine's parsing and messages.
bool SetUpCommandLine(std::string_view command, const std::string& port, const std::string* baud,
                      const std::string* format, link::LinkSession& session, bool rs485)
{
  Options o;
  if (baud) o.values["--baud"] = *baud;
  if (format) o.values["--format"] = *format;
  if (rs485) o.flags.insert("--rs485");
  return SetUpLine(command, port, o, session);
}

// Prints a header and then one CSV row per table port that has a device. A port without PortInfo
// gets only its number and path, and the latency column is empty when the timer cannot be read.
int ListPorts(std::ostream& out)
{
  // The port numbers are those of the Link dialog; FV_PORTS, when set, is the table.
  const link::PortTable table = link::PortTable::Discover();
  WriteCsvLine(out, {"port", "device", "stable-name", "maker", "product", "serial", "latency-ms"});
  for (int n = 1; n <= link::kPortCount; ++n) {
    const std::string& path = table.DevicePath(n);
    if (path.empty()) continue;
    const link::PortInfo* info = table.Info(n);
    if (!info) {
      WriteCsvLine(out, {std::to_string(n), path, "", "", "", "", ""});
      continue;
    }
    const auto latency = link::ReadLatencyTimer(*info);
    WriteCsvLine(out, {std::to_string(n), info->device, info->stableName, info->maker, info->product, info->serial,
                       latency ? std::to_string(*latency) : std::string()});
  }
  return kExitOk;
}

const char* LineOptionsHelp() { return kLineHelp; }

bool CheckStationList(const std::string& text, std::string& error)
{
  // Only the exact text "all" means every address; "ALL" or " all" fail the character test below.
  if (text == "all") return true;
  if (text.empty() || text.find_first_not_of("0123456789,-") != std::string::npos) {
    error = "--stations takes station numbers 1..254 with ',' and '-' (or all), not '" + text + "'";
    return false;
  }
  // The Link dialog clamps 300 to 254 and 0 to 1; a script must never reach a drive it did not
  // name.
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find_first_not_of("0123456789", at);
    const std::string number = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    int value = 0;
    if (!number.empty() && !ParseNumber(number, 1, link::kMaxStation, value)) {
      error = "no station " + number + " (stations are 1..254)";
      return false;
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return true;
}

int RunLinkCommand(std::string_view command, int argc, char** argv)
{
  Options o;
  std::string error;
  if (!Parse(argc, argv, o, error)) return Usage(command, error);
  if (o.positional.empty()) return Usage(command, "PORT is needed");
  // Only write, get and set take more than the one positional argument.
  if (command != "write" && command != "get" && command != "set" && o.positional.size() != 1) return Usage(command, "unexpected " + o.positional[1]);
  auto c = std::make_unique<Context>();
  // --on is refused for any other command; with --on, write sets up each bus's line itself.
  if (!o.on.empty() && command != "write") return Usage(command, "--on is for write");
  // With --on every bus sets up its own line.
  if (o.on.empty() && !SetUpLine(command, o.positional[0], o, c->session)) return kExitUsage;
  TerminalLinkUi ui(TerminalOptionsOf(o));
  ui.portName = o.positional[0];
  if (o.flags.count("--trace"))
    c->session.SetTrace([](const link::FrameTrace& t) { std::cerr << FrameTraceLines(t) << std::flush; });
  try {
    if (command == "scan") return Scan(*c, ui, o);
    if (command == "read") return Read(*c, ui, o);
    if (command == "write") return Write(*c, ui, o);
    if (command == "get") return Get(*c, ui, o);
    if (command == "set") return Set(*c, ui, o);
    return RunControl(*c, ui, command, o);
  } catch (const Unanswered& u) {
    std::cerr << "fvcli " << command << ": no answer to \"" << u.question << "\" (no terminal; " << u.hint << ")\n";
    link::Unlink(c->session, c->run);
    return kExitUsage;
  }
}

}  // namespace fv::cli
