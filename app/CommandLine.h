// The program's command line: `fvstudio [FILE]`, --help and --version. Read before any window
// or display is needed.
#pragma once

#include <string>

namespace fv::app {

inline constexpr const char* kProgramVersion = "1.9.080605";

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action What = Action::Run;
  std::string File;   // the project to open (file-system bytes); empty for none
  std::string Error;  // one line for stderr, without its line end
};

// Options end at "--"; "-" alone is a file name.
CommandLine ParseCommandLine(int argc, const char* const* argv);

std::string HelpText();
std::string VersionText();

}  // namespace fv::app
