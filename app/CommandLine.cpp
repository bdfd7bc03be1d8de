// Command-line options of fvstudio.
#include "app/CommandLine.h"

#include <string_view>

namespace fv::app {

// Reads arguments from argv[1] onward. The first help, version or error returns at once, so later
// arguments are never looked at. For example, "a.plc --help" gives Help with File set.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // After "--", every argument is taken as a file name, including a second "--" and anything
    // starting with '-'.
    if (options && arg == "--") {
      options = false;
      continue;
    }
    if (options && (arg == "--help" || arg == "-h")) {
      line.What = CommandLine::Action::Help;
      return line;
    }
    if (options && arg == "--version") {
      line.What = CommandLine::Action::Version;
      return line;
    }
    // The size check keeps a lone "-" as a file name.
    if (options && arg.size() > 1 && arg[0] == '-') {
      line.What = CommandLine::Action::Error;
      line.Error = "fvstudio: unknown option '" + std::string(arg) + "' (fvstudio --help lists the options)";
      return line;
    }
    // A second file name is an error rather than replacing the first.
    if (!line.File.empty()) {
      line.What = CommandLine::Action::Error;
      line.Error = "fvstudio: one project at a time: '" + line.File + "' and '" + std::string(arg) + "'";
      return line;
    }
    line.File = arg;
  }
  return line;
}

std::string HelpText() {
  return "Usage: fvstudio [FILE]\n"
         "Drive engineering tool: ladder programs, parameters, link, monitor, compare, print.\n"
         "FILE, a ladder (.plc), parameter (.qpr) or comparison (.cmp) project, is opened as\n"
         "File > Open does.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this text and exit\n"
         "      --version  show the version and exit\n"
         "\n"
         "Environment: FV_SKIP_LOGO=1 skips the start-up logo.\n";
}

// The version text ends in a line end, unlike Error.
std::string VersionText() { return std::string("fvstudio ") + kProgramVersion + "\n"; }

}  // namespace fv::app
