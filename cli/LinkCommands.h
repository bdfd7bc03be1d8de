// The online commands of fvcli: scan, read, write, run, stop and clear over the link procedures.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "link/LinkSession.h"

namespace fv::cli {

// argv holds the arguments after the command name. Returns the exit status.
int RunLinkCommand(std::string_view command, int argc, char** argv);
// The help text of an online command; null for other names.
const char* LinkCommandHelp(std::string_view command);
// The session's line for PORT with the --baud and --format values (null when not given) and
// --rs485, as the online commands take them; false after a message on stderr.
bool SetUpCommandLine(std::string_view command, const std::string& port, const std::string* baud,
                      const std::string* format, link::LinkSession& session, bool rs485 = false);
// fvcli ports: the port table as CSV 'port,device,stable-name,maker,product,serial,latency-ms'.
int ListPorts(std::ostream& out);
// The line options' help text shared by the online commands.
const char* LineOptionsHelp();
// A --stations (or --on) list: "all", or numbers 1..254 joined by ',' and '-'; false with the
// reason for anything else.
bool CheckStationList(const std::string& text, std::string& error);

}  // namespace fv::cli
