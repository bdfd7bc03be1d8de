// fvcli: project files as text and ladder programs run headless, over the core library.
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CompareCommand.h"
#include "cli/ExitCodes.h"
#include "cli/LadderListing.h"
#include "cli/LinkCommands.h"
#include "cli/MonitorCommand.h"
#include "cli/PrintCommand.h"
#include "cli/ProgramTexts.h"
#include "cli/ProjectCommands.h"
#include "cli/SimulateScript.h"

namespace fv::cli {
namespace {

// The general help. It is printed on standard output when the first argument is --help or -h, and
// on standard error after the message of every usage error.
constexpr const char* kUsage =
    "Usage: fvcli COMMAND [ARGUMENTS]\n"
    "\n"
    "Project files as text, ladder programs run headless, and drives on a serial line.\n"
    "\n"
    "Commands:\n"
    "  info FILE                             kind, version and model of a project file\n"
    "  show FILE [--50hz]                    a parameter or comparison file as CSV, a ladder\n"
    "                                        file as a line listing\n"
    "  simulate FILE.plc [SCRIPT] [--trace]  run a ladder program in the simulator from a script\n"
    "  compare A.qpr B.qpr [C.qpr] [--default MODEL] [-o OUT.cmp]\n"
    "                                        the rows in which parameter files differ, as CSV\n"
    "  print FILE -o OUT.pdf [OPTIONS]       the printed pages of a project file as PDF\n"
    "\n"
    "Online commands (PORT: device path, tcp://host:port or port number 1..8):\n"
    "  scan PORT [--stations LIST]           the stations that answer, as CSV\n"
    "  read PORT --station N --parameters|--ladder -o FILE\n"
    "                                        a drive's parameters or ladder into a project file\n"
    "  write PORT FILE --stations LIST [--verify]\n"
    "                                        a project file to each station, a CSV report\n"
    "  write FILE --on PORT:LIST...          the same on several buses at once\n"
    "  get PORT --station N CODE...          parameter values of a drive, as CSV\n"
    "  set PORT --station N CODE=VALUE...    range-checked parameter writes to a drive\n"
    "  run|stop|clear PORT --station N       ladder run control\n"
    "  password-set|password-clear PORT --station N\n"
    "                                        the drive password (never on the command line)\n"
    "  monitor PORT --stations LIST [--interval MS] [--count N] [-o FILE.csv]\n"
    "                                        the drives' values polled, one CSV row per station\n"
    "  ports                                 the serial ports found, numbered as the Link dialog\n"
    "                                        numbers them, as CSV\n"
    "\n"
    "'fvcli COMMAND --help' describes a command.\n"
    "\n"
    "Exit status: 0 success, 1 usage error, 2 a file that cannot be opened or is not a project\n"
    "file, 3 a program refused by the double-use rule, 4 a failed expect, 5 the line or a\n"
    "station failed.\n";

// Printed instead of running info when any argument after the command is --help or -h; Split sets
// that flag wherever the word stands, so 'info FILE --help' prints this too.
constexpr const char* kInfoHelp =
    "Usage: fvcli info FILE\n"
    "\n"
    "Prints 'key: value' lines, only those that apply to the kind of the file:\n"
    "  kind            ladder, parameter or comparison\n"
    "  header-version  the header's version digits as d.dd\n"
    "  model           the model code, four digits (ladder, parameter)\n"
    "  model-name      the model's name, or unknown (ladder, parameter)\n"
    "  rows            listed parameter rows (parameter, comparison)\n"
    "  comment-lines   comment lines of the ladder (ladder)\n"
    "  free-space      free element positions of the ladder (ladder)\n"
    "  compare-kind    1, 2 or 3 (comparison)\n"
    "  sources         the three source names, '|' between them (comparison)\n"
    "  upgraded        yes when the row list was converted from 1.00, 1.10 or 1.20\n"
    "                  (parameter, comparison)\n";

// Printed in place of running show on --help or -h anywhere after the command, before any option
// or file is checked.
constexpr const char* kShowHelp =
    "Usage: fvcli show FILE [--50hz]\n"
    "\n"
    "Parameter file: CSV 'code,description,range,default,setting', one row per listed row.\n"
    "Comparison file: CSV 'code,description,default,value1,value2,value3'; a value column is\n"
    "empty when its source is not present.\n"
    "Defaults are those of the file's model (model 1205 for a comparison) on the 60 Hz basis,\n"
    "or on the 50 Hz basis with --50hz.\n"
    "\n"
    "Ladder file: one line per display line, then the function blocks, then the symbols:\n"
    "  001  I1 . t3 . -- . [Q1      contacts and coil; '|' marks a link to the line above\n"
    "  002  # first | second |  |   a comment line with its four texts\n"
    "  T1 mode=1 base1=1 base2=1 preset1=5 preset2=0 reset=..\n"
    "  SYM I1 Start\n";

// Printed in place of running simulate on --help or -h, so the file is not loaded and the script
// is not read.
constexpr const char* kSimulateHelp =
    "Usage: fvcli simulate FILE.plc [SCRIPT] [--trace]\n"
    "\n"
    "Starts the ladder simulator on the program (a program with a double-used T, C, G, H or F\n"
    "coil is refused) and runs the script, or standard input when SCRIPT is absent. One command\n"
    "per line; '#' starts a comment.\n"
    "  set I3 1            an input I1..I7 or a relay M1..MF on (1) or off (0)\n"
    "  value V3 500        a quantity's value; for V3..V5 the unit values follow it\n"
    "  unit V3 volt 200    one unit value of V3..V5 (volt, amp, freq, scale); the quantity and\n"
    "                      the other units follow it\n"
    "  encoder 49          the encoder tool's value\n"
    "  pulse               adds the encoder tool's value to the pending pulses of H1..H4\n"
    "  scan [N]            N scans of 400 ms (default 1)\n"
    "  second [N]          N one-second ticks\n"
    "  minute [N]          N one-minute ticks\n"
    "  print               one state line\n"
    "  print blocks        timer, counter and encoder comparator run-time values\n"
    "  expect Q1 1         compares an element's state (I Q M T C G H F); a mismatch is reported\n"
    "                      on standard error and the exit status becomes 4\n"
    "--trace prints a state line after every scan:\n"
    "  scan=3 I=1000000 Q=10 M=000000000000000 T=00000000 C=0000 G=0000 H=0000 F=00000000 V1=0 REV=0\n";

// Writes "fvcli: " and the message, then the whole usage, to standard error. It returns kExitUsage
// so that a command can write 'return UsageError(...)' in one step, for example "fvcli: info takes
// one FILE".
int UsageError(const std::string& message) {
  std::cerr << "fvcli: " << message << "\n\n" << kUsage;
  return kExitUsage;
}

// The words after the command, sorted by Split. A command that takes option values reads all,
// because a value such as the FILE of '-o FILE' lands in positional, apart from its option.
struct Arguments {
  std::vector<std::string> positional;
  std::vector<std::string> options;
  std::vector<std::string> all;  // in order, for commands with option values
  // Set by --help or -h. Those words go into neither options nor positional, so TakeOptions never
  // reports them as unknown and a positional count never includes them.
  bool help = false;
};

// Reads from argv[first] on, which is 2 in Main, past the program and the command. For 'simulate
// p.plc - --trace' the positional words are p.plc and "-", because a lone '-' is not an option,
// and the only option is --trace.
Arguments Split(int argc, char** argv, int first) {
  Arguments a;
  for (int i = first; i < argc; ++i) {
    const std::string_view arg = argv[i];
    a.all.emplace_back(arg);
    if (arg == "--help" || arg == "-h") a.help = true;
    else if (arg.size() > 1 && arg[0] == '-') a.options.emplace_back(arg);
    else a.positional.emplace_back(arg);
  }
  return a;
}

// Every option must be one the command knows; each flag is set when present.
bool TakeOptions(const Arguments& a, std::initializer_list<std::pair<std::string_view, bool*>> known,
                 std::string& unknown) {
  // Matches whole words only, so a joined form such as --50hz=1 is unknown. The first unknown
  // option stops the check and is handed back through unknown. A flag given twice is simply set
  // twice.
  for (const std::string& option : a.options) {
    bool found = false;
    for (const auto& [name, flag] : known)
      if (option == name) *flag = found = true;
    if (!found) {
      unknown = option;
      return false;
    }
  }
  return true;
}

// info accepts no option, so the empty list makes any option unknown.
int Info(const Arguments& a) {
  std::string unknown;
  if (!TakeOptions(a, {}, unknown)) return UsageError("info: unknown option " + unknown);
  if (a.positional.size() != 1) return UsageError("info takes one FILE");
  LoadedProject loaded;
  // Any code from loading other than kExitOk becomes the exit status unchanged; the loader has
  // already written its message to the error stream it was given.
  if (int rc = LoadProjectFile(a.positional[0], loaded, std::cerr); rc != kExitOk) return rc;
  WriteInfo(loaded, std::cout);
  return kExitOk;
}

// Only the two CSV writers receive --50hz; the ladder listing does not depend on it.
int Show(const Arguments& a) {
  bool base50Hz = false;
  std::string unknown;
  if (!TakeOptions(a, {{"--50hz", &base50Hz}}, unknown)) return UsageError("show: unknown option " + unknown);
  if (a.positional.size() != 1) return UsageError("show takes one FILE");
  LoadedProject loaded;
  if (int rc = LoadProjectFile(a.positional[0], loaded, std::cerr); rc != kExitOk) return rc;
  // The kind decides the output. loaded.project->Ladder is used only for a ladder file.
  switch (loaded.outcome.Kind) {
    case ProjectFileKind::Ladder: WriteLadderListing(loaded.project->Ladder, std::cout); break;
    case ProjectFileKind::Parameter: WriteParameterCsv(loaded, base50Hz, std::cout); break;
    case ProjectFileKind::Comparison: WriteComparisonCsv(loaded, base50Hz, std::cout); break;
  }
  return kExitOk;
}

int Simulate(const Arguments& a) {
  bool trace = false;
  std::string unknown;
  if (!TakeOptions(a, {{"--trace", &trace}}, unknown)) return UsageError("simulate: unknown option " + unknown);
  // Takes one or two positional words: the program and, optionally, the script.
  if (a.positional.empty() || a.positional.size() > 2) return UsageError("simulate takes FILE.plc [SCRIPT]");
  LoadedProject loaded;
  if (int rc = LoadProjectFile(a.positional[0], loaded, std::cerr); rc != kExitOk) return rc;
  // A file that loads but is not a ladder program is a usage error (kExitUsage), not a file error.
  if (loaded.outcome.Kind != ProjectFileKind::Ladder)
    return UsageError("simulate: " + a.positional[0] + " is not a ladder program");
  // With no script, or with "-" as the script, commands come from standard input.
  if (a.positional.size() == 1 || a.positional[1] == "-")
    return RunSimulation(loaded.project->Ladder, std::cin, trace, std::cout, std::cerr);
  // The script is opened in binary mode and read exactly as stored.
  std::ifstream script(a.positional[1], std::ios::binary);
  if (!script) {
    // A script that cannot be opened gives kExitFile, the status also used for a project file that
    // cannot be opened.
    std::cerr << a.positional[1] << ": " << ProgramText(kTextErrorOpeningFile) << '\n';
    return kExitFile;
  }
  return RunSimulation(loaded.project->Ladder, script, trace, std::cout, std::cerr);
}

constexpr const char* kPortsHelp =
    "Usage: fvcli ports\n"
    "\n"
    "Prints the ports 1..8 of the port table as CSV after the header line\n"
    "'port,device,stable-name,maker,product,serial,latency-ms': USB adapters first, by their\n"
    "stable name under /dev/serial/by-id, with maker, product, serial number and latency timer\n"
    "(ms) as the system reports them; then native ports with a UART behind them. A port keeps\n"
    "its number when the adapter is plugged in again, in another socket too (the numbers are\n"
    "kept in ~/.config/fvstudio/ports). When FV_PORTS is set it is the table, and only the\n"
    "device column is filled for its entries that are not serial devices of this machine.\n"
    "A latency timer above 2 ms slows every reply; the udev rule installed with the package\n"
    "sets it to 1 ms when the adapter is plugged in.\n";

// The port table itself, and the exit status, come from ListPorts.
int Ports(const Arguments& a) {
  std::string unknown;
  if (!TakeOptions(a, {}, unknown)) return UsageError("ports: unknown option " + unknown);
  if (!a.positional.empty()) return UsageError("ports takes no arguments");
  return ListPorts(std::cout);
}

// One entry of the table that Main searches by name. run receives the split arguments, and help is
// printed in its place when the help flag is set.
struct Command {
  std::string_view name;
  int (*run)(const Arguments&);
  const char* help;
};

// Only these commands are split by Split. compare's lambda captures nothing, so it converts to the
// function pointer. It hands over all words in order, so that compare parses its own option values
// (--default MODEL, -o OUT.cmp) without TakeOptions.
constexpr Command kCommands[] = {
    {"info", Info, kInfoHelp},
    {"show", Show, kShowHelp},
    {"simulate", Simulate, kSimulateHelp},
    {"compare", [](const Arguments& a) { return RunCompareCommand(a.all, std::cout, std::cerr); }, kCompareHelp},
    {"ports", Ports, kPortsHelp},
};

// The order of dispatch: the general help, print, monitor, the link commands, this table, and
// finally the unknown-command error. print, monitor and the link commands receive the raw argv
// tail after the command, with no Split.
int Main(int argc, char** argv) {
  if (argc < 2) return UsageError("no command given");
  const std::string_view first = argv[1];
  if (first == "--help" || first == "-h") {
    std::cout << kUsage;
    return kExitOk;
  }
  // print receives even --help unchanged and handles it itself.
  if (first == "print") return RunPrintCommand(argc - 2, argv + 2);
  // monitor's help check looks at every word after the command, so a value equal to -h also prints
  // the help.
  if (first == "monitor") {
    for (int i = 2; i < argc; ++i)
      if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
        std::cout << MonitorCommandHelp();
        return kExitOk;
      }
    return RunMonitorCommand(argc - 2, argv + 2);
  }
  // A non-null help text marks the command as a link command; its --help or -h is printed before
  // the line is opened.
  if (const char* help = LinkCommandHelp(first)) {
    for (int i = 2; i < argc; ++i)
      if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
        std::cout << help;
        return kExitOk;
      }
    return RunLinkCommand(first, argc - 2, argv + 2);
  }
  // A name that matches nothing in the table falls through to the unknown-command error.
  for (const Command& c : kCommands) {
    if (first != c.name) continue;
    const Arguments a = Split(argc, argv, 2);
    if (a.help) {
      std::cout << c.help;
      return kExitOk;
    }
    return c.run(a);
  }
  return UsageError("unknown command \"" + std::string(first) + "\"");
}

}  // namespace
}  // namespace fv::cli

// Main's return value is the process's exit status.
int main(int argc, char** argv) { return fv::cli::Main(argc, argv); }
