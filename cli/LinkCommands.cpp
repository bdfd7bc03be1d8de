#include "cli/LinkCommands.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/ExitCodes.h"
#include "cli/FrameTraceLine.h"
#include "cli/ProjectCommands.h"
#include "cli/TerminalLinkUi.h"
#include "link/LinkProcedures.h"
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

constexpr const char* kLineHelp =
    "\n"
    "PORT is a device path (/dev/ttyUSB0), tcp://host:port, or a port number 1..8 of the port\n"
    "table (FV_PORTS or the serial devices found).\n"
    "Line options: --baud 4800|9600|19200|38400 (default 38400),\n"
    "              --format 8N1|8E1|8O1|8N2|7N1|7E1|7O1|7N2 (default 8N1).\n"
    "Other options: --quiet (no progress on stderr), --yes / --no (answer the questions of the\n"
    "procedure; without either and without a terminal the command stops with exit 1),\n"
    "--password-file FILE (else FV_PASSWORD, else asked hidden on a terminal; a password is\n"
    "never taken from the command line), --trace (every frame on stderr with time, direction,\n"
    "outcome and round-trip time; the password register's value masked).\n"
    "Exit status: 0 success, 1 usage error or unanswered question, 2 a file that is not a\n"
    "project file, 3 a program refused by the double-use rule, 5 the line or a station failed.\n";

const std::map<std::string_view, std::string> kHelp = {
    {"scan", std::string("Usage: fvcli scan PORT [--stations LIST]\n"
                         "\n"
                         "Tests each station of LIST (1,3,5-12 or all; default all) with the loopback\n"
                         "request and prints CSV 'station,version,model,ladder' for every station that\n"
                         "answered (ladder run or stop). Exit 0 when one answered, 5 when none.\n") +
                 kLineHelp},
    {"read", std::string("Usage: fvcli read PORT --station N --parameters|--ladder -o FILE [--50hz]\n"
                         "\n"
                         "Reads the parameters (a .qpr of the drive's model, 60 Hz defaults unless\n"
                         "--50hz) or the ladder program with its function blocks (a .plc) from station\n"
                         "N and saves it as FILE, written beside and renamed.\n") +
                 kLineHelp},
    {"write", std::string("Usage: fvcli write PORT FILE --stations LIST [--stop-on-error]\n"
                          "\n"
                          "Writes a .qpr or .plc to each station of LIST in turn and prints CSV\n"
                          "'station,result,detail', result one of ok, time-out, bad-reply, exception,\n"
                          "model-mismatch, refused (double-used coils), cancelled; detail names the\n"
                          "exception code. A failing station does not stop the others unless\n"
                          "--stop-on-error. Ctrl+C stops between two requests. Exit 0 when every\n"
                          "station is ok, 5 otherwise.\n") +
                  kLineHelp},
    {"get", std::string("Usage: fvcli get PORT --station N CODE...\n"
                        "\n"
                        "Reads parameters (CODE as 3-11) from station N and prints CSV 'code,value', the\n"
                        "value as the parameter page shows it. Exit 5 when a read failed.\n") +
                kLineHelp},
    {"set", std::string("Usage: fvcli set PORT --station N CODE=VALUE...\n"
                        "\n"
                        "Writes parameters (3-11=12.5) to station N, each checked against its range\n"
                        "before anything is sent. 15-06 takes 0, 1110, 1111 or 1112; 0 sends nothing,\n"
                        "the factory resets are asked first (--yes answers). Setting 0-00 to 0 keeps\n"
                        "3-00 as the drive held it. Exit 5 when a write failed.\n") +
                kLineHelp},
    {"run", std::string("Usage: fvcli run PORT --station N\n\nStarts the ladder program of station N.\n") + kLineHelp},
    {"stop", std::string("Usage: fvcli stop PORT --station N\n\nStops the ladder program of station N.\n") + kLineHelp},
    {"clear", std::string("Usage: fvcli clear PORT --station N\n\nClears the ladder program of station N.\n") + kLineHelp},
};

int Usage(std::string_view command, const std::string& message)
{
  std::cerr << "fvcli " << command << ": " << message << "\n'fvcli " << command << " --help' describes it.\n";
  return kExitUsage;
}

struct Options {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;
  std::set<std::string> flags;
};

const std::set<std::string> kValueOptions = {"--baud", "--format", "--stations", "--station", "-o", "--password-file"};
const std::set<std::string> kFlagOptions = {"--quiet", "--yes", "--no", "--parameters", "--ladder", "--50hz",
                                            "--stop-on-error", "--trace"};

bool Parse(int argc, char** argv, Options& o, std::string& error)
{
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--password") {
      error = "a password is never taken from the command line; use --password-file or FV_PASSWORD";
      return false;
    }
    if (kValueOptions.count(arg)) {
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

bool ParseNumber(const std::string& text, int low, int high, int& value)
{
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(text);
  return value >= low && value <= high;
}

// The session on PORT with the line options; false after a message.
bool SetUpLine(std::string_view command, const std::string& port, const Options& o, link::LinkSession& session)
{
  link::LineSettings s;
  if (auto b = o.values.find("--baud"); b != o.values.end())
    if (!ParseNumber(b->second, 0, 999999, s.baud) || !link::IsSupportedBaud(s.baud)) {
      Usage(command, "unsupported baud " + b->second);
      return false;
    }
  if (auto f = o.values.find("--format"); f != o.values.end() && !ParseFormat(f->second, s)) {
    Usage(command, "unknown line format " + f->second);
    return false;
  }
  int number = 0;
  if (ParseNumber(port, 1, link::kPortCount, number)) {
    session.SetPorts(link::PortTable::Discover());
    if (session.Ports().DevicePath(number).empty()) {
      std::cerr << "fvcli " << command << ": port " << number << " has no device\n";
      return false;
    }
    s.port = number;
  } else {
    session.SetPorts(link::PortTable({port}));
    s.port = 1;
  }
  session.settings = s;
  return true;
}

TerminalOptions TerminalOptionsOf(const Options& o)
{
  TerminalOptions t;
  if (o.flags.count("--yes")) t.answer = true;
  if (o.flags.count("--no")) t.answer = false;
  t.quiet = o.flags.count("--quiet") > 0;
  if (auto p = o.values.find("--password-file"); p != o.values.end()) t.passwordFile = p->second;
  return t;
}

struct Context {
  link::LinkSession session;
  RunState run;
  ProjectData project;
};

int Scan(Context& c, TerminalLinkUi& ui, const Options& o)
{
  const auto entry = o.values.find("--stations");
  const bool all = entry == o.values.end() || entry->second == "all";
  const std::string list = all ? std::string() : entry->second;
  if (link::LinkStations(c.session, c.run, ui, list, all) == link::ProcedureResult::Failed &&
      !c.session.IsOpen() && c.session.stations.empty())
    return kExitLink;
  std::vector<int> answered;
  if (c.session.stations.size() == 1 && c.session.Linked()) answered = c.session.stations;
  else
    for (int st : c.session.stations)
      if (st != 0) answered.push_back(st);
  link::Unlink(c.session, c.run);
  for (int st : answered) {
    if (ui.Cancelled()) break;
    if (link::LinkStations(c.session, c.run, ui, std::to_string(st), false) == link::ProcedureResult::Done)
      std::cout << st << ',' << link::VersionText(c.session.driveVersion) << ','
                << ModelStatusArgument(c.session.driveHorsepower).substr(1) << ','
                << (c.run.LadderRunning ? "run" : "stop") << '\n';
    link::Unlink(c.session, c.run);
  }
  return answered.empty() ? kExitLink : kExitOk;
}

int LinkOne(Context& c, TerminalLinkUi& ui, std::string_view command, const Options& o, int& station)
{
  const auto s = o.values.find("--station");
  if (s == o.values.end() || !ParseNumber(s->second, 1, 254, station)) return Usage(command, "--station N (1..254) is needed");
  ui.pickedStation = station;
  if (link::LinkStations(c.session, c.run, ui, std::to_string(station), false) != link::ProcedureResult::Done)
    return kExitLink;
  return kExitOk;
}

int Read(Context& c, TerminalLinkUi& ui, const Options& o)
{
  const bool ladder = o.flags.count("--ladder") > 0;
  if (ladder == (o.flags.count("--parameters") > 0)) return Usage("read", "one of --parameters and --ladder");
  const auto out = o.values.find("-o");
  if (out == o.values.end()) return Usage("read", "-o FILE is needed");
  int station = 0;
  if (int rc = LinkOne(c, ui, "read", o, station); rc != kExitOk) return rc;
  // A new project of the drive's model, as the program's Read fills it.
  c.project.LadderPage = ladder;
  c.project.CompareDocument = false;
  ResetForNew(c.project, c.run);
  c.project.HorsepowerCode = c.session.driveHorsepower;
  c.project.Base50Hz = o.flags.count("--50hz") > 0;
  ReinitialiseDocumentTables(c.project);
  c.run.DocumentOpen = true;
  const link::ReadReport report = link::ReadTransfer(c.session, c.project, c.run, ui, {station, ladder});
  link::Unlink(c.session, c.run);
  if (report.result != link::ProcedureResult::Done) return kExitLink;
  const WriteOutcome w = WriteProject(out->second, c.project);
  if (!w.Ok) {
    std::cerr << out->second << ": " << w.Error << '\n';
    return kExitFile;
  }
  return kExitOk;
}

std::string ResultOf(const std::optional<link::LinkMessage>& m, std::string& detail)
{
  if (!m) return "time-out";
  using K = link::LinkMessage::Kind;
  if (m->kind == K::Exception) {
    detail = "exception code " + std::to_string(m->id);
    return "exception";
  }
  if (m->kind == K::Dialog && m->id == link::ui::CheckSumDialog) return "bad-reply";
  if (m->kind == K::Dialog && m->id == link::ui::TimeOutDialog) return "time-out";
  if (m->kind == K::Text && m->id == link::ui::HorsepowerErrorText) return "model-mismatch";
  return "time-out";
}

int Write(Context& c, TerminalLinkUi& ui, const Options& o)
{
  if (o.positional.size() != 2) return Usage("write", "PORT FILE are needed");
  const auto entry = o.values.find("--stations");
  if (entry == o.values.end()) return Usage("write", "--stations LIST is needed");
  LoadedProject loaded;
  if (int rc = LoadProjectFile(o.positional[1], loaded, std::cerr); rc != kExitOk) return rc;
  if (loaded.outcome.Kind == ProjectFileKind::Comparison) {
    std::cerr << o.positional[1] << ": a comparison file cannot be written to a drive\n";
    return kExitFile;
  }
  const bool all = entry->second == "all";
  const std::vector<int> stations = link::ParseStationList(entry->second, all).stations;
  if (stations.empty()) return Usage("write", "no station in " + entry->second);
  const bool stopOnError = o.flags.count("--stop-on-error") > 0;
  const bool refused = !link::CheckDoubleUse(*loaded.project, c.run, ui);

  // Each station is linked and written alone, so that its own outcome can be reported.
  bool allOk = true, stop = false;
  for (int st : stations) {
    std::string result, detail;
    if (refused) result = "refused";
    else if (stop || ui.Cancelled()) result = "cancelled";
    else {
      ui.lastMessage.reset();
      const link::ProcedureResult linked = link::LinkStations(c.session, c.run, ui, std::to_string(st), false);
      if (linked == link::ProcedureResult::Cancelled) result = "cancelled";
      else if (linked != link::ProcedureResult::Done) result = ResultOf(ui.lastMessage, detail);
      else {
        ui.lastMessage.reset();
        const link::WriteReport w = link::WriteTransfer(c.session, *loaded.project, c.run, ui, std::to_string(st), false);
        if (w.result == link::ProcedureResult::Cancelled) result = "cancelled";
        else if (w.result == link::ProcedureResult::Done && w.written == std::vector<int>{st}) result = "ok";
        else result = ResultOf(ui.lastMessage, detail);
      }
      link::Unlink(c.session, c.run);
      if (result != "ok" && stopOnError) stop = true;
    }
    if (result != "ok") allOk = false;
    std::cout << st << ',' << result << ',' << detail << '\n' << std::flush;
  }
  return allOk ? kExitOk : kExitLink;
}

// "3-11" to 311 when the drive has that parameter.
std::optional<int> ParameterCode(const std::string& text)
{
  const auto dash = text.find('-');
  int group = 0, index = 0;
  if (dash == std::string::npos || !ParseNumber(text.substr(0, dash), 0, 99, group) ||
      !ParseNumber(text.substr(dash + 1), 0, 99, index))
    return std::nullopt;
  const int code = group * 100 + index;
  for (int mapped : link::MappedParameterCodes())
    if (mapped == code) return code;
  return std::nullopt;
}

std::string Trimmed(std::string text)
{
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

int Get(Context& c, TerminalLinkUi& ui, const Options& o)
{
  std::vector<int> codes;
  for (size_t i = 1; i < o.positional.size(); ++i) {
    const auto code = ParameterCode(o.positional[i]);
    if (!code) return Usage("get", "no parameter " + o.positional[i]);
    codes.push_back(*code);
  }
  if (codes.empty()) return Usage("get", "CODE... is needed");
  int station = 0;
  if (int rc = LinkOne(c, ui, "get", o, station); rc != kExitOk) return rc;
  int rc = kExitOk;
  for (int code : codes) {
    if (ui.Cancelled()) {
      rc = kExitLink;
      break;
    }
    if (!c.session.RequestOrReport([code](link::CommPg& comm) { return comm.ReadParameter(code); }, ui)) {
      rc = kExitLink;
      break;
    }
    const auto value = static_cast<int32_t>(c.session.Value());
    std::cout << Trimmed(CodeText(code / 100, code % 100)) << ','
              << Trimmed(FormatSettingText(code / 100, code % 100, value, true)) << '\n';
  }
  link::Unlink(c.session, c.run);
  return rc;
}

int Set(Context& c, TerminalLinkUi& ui, const Options& o)
{
  std::vector<std::pair<int, int32_t>> writes;
  for (size_t i = 1; i < o.positional.size(); ++i) {
    const std::string& arg = o.positional[i];
    const auto eq = arg.find('=');
    const auto code = ParameterCode(arg.substr(0, eq));
    if (eq == std::string::npos || !code) return Usage("set", "CODE=VALUE expected, not " + arg);
    if (!parameters::IsEditableRow(*code / 100, *code % 100, true)) return Usage("set", arg.substr(0, eq) + " is read only");
    const std::string text = arg.substr(eq + 1);
    if (text.empty() || text.size() > parameters::kEntryTextLength ||
        parameters::FitPicture(parameters::PictureOfCode(*code), text) != parameters::PictureFit::Complete)
      return Usage("set", "not a value of " + arg.substr(0, eq) + ": " + text);
    const int32_t value = parameters::EntryValue(EditKindOfCode(*code), text);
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
  int station = 0;
  if (int rc = LinkOne(c, ui, "set", o, station); rc != kExitOk) return rc;
  int rc = kExitOk;
  for (const auto& [code, value] : writes) {
    if (ui.Cancelled()) {
      rc = kExitLink;
      break;
    }
    if (code == 1506) {
      if (value == 0) continue;  // asks the drive for nothing
      if (!ui.AskYesNo(6021 + (value - 1110), 6024)) continue;
    }
    std::optional<uint16_t> upper;
    if (code == 0 && value == 0) {
      if (!c.session.RequestOrReport([](link::CommPg& comm) { return comm.ReadParameter(300); }, ui)) {
        rc = kExitLink;
        break;
      }
      upper = c.session.Value();
    }
    const auto v = static_cast<uint16_t>(value);
    bool ok = c.session.RequestOrReport([code, v](link::CommPg& comm) { return comm.WriteParameter(code, v); }, ui);
    if (ok && upper)
      ok = c.session.RequestOrReport([u = *upper](link::CommPg& comm) { return comm.WriteParameter(300, u); }, ui);
    if (!ok) {
      rc = kExitLink;
      break;
    }
  }
  link::Unlink(c.session, c.run);
  return rc;
}

int RunControl(Context& c, TerminalLinkUi& ui, std::string_view command, const Options& o)
{
  int station = 0;
  if (int rc = LinkOne(c, ui, command, o, station); rc != kExitOk) return rc;
  link::ProcedureResult r;
  if (command == "run") r = link::RunLadder(c.session, c.project, c.run, ui);
  else if (command == "stop") r = link::StopLadder(c.session, c.project, c.run, ui);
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

bool SetUpCommandLine(std::string_view command, const std::string& port, const std::string* baud,
                      const std::string* format, link::LinkSession& session)
{
  Options o;
  if (baud) o.values["--baud"] = *baud;
  if (format) o.values["--format"] = *format;
  return SetUpLine(command, port, o, session);
}

const char* LineOptionsHelp() { return kLineHelp; }

int RunLinkCommand(std::string_view command, int argc, char** argv)
{
  Options o;
  std::string error;
  if (!Parse(argc, argv, o, error)) return Usage(command, error);
  if (o.positional.empty()) return Usage(command, "PORT is needed");
  if (command != "write" && command != "get" && command != "set" && o.positional.size() != 1) return Usage(command, "unexpected " + o.positional[1]);
  auto c = std::make_unique<Context>();
  if (!SetUpLine(command, o.positional[0], o, c->session)) return kExitUsage;
  TerminalLinkUi ui(TerminalOptionsOf(o));
  ui.portName = o.positional[0];
  if (o.flags.count("--trace"))
    c->session.Comm().SetTrace([](const link::FrameTrace& t) { std::cerr << FrameTraceLines(t) << std::flush; });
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
