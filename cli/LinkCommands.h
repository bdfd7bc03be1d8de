// The online commands of fvcli: scan, read, write, run, stop and clear over the link procedures.
#pragma once

#include <string_view>

namespace fv::cli {

// argv holds the arguments after the command name. Returns the exit status.
int RunLinkCommand(std::string_view command, int argc, char** argv);
// The help text of an online command; null for other names.
const char* LinkCommandHelp(std::string_view command);

}  // namespace fv::cli
