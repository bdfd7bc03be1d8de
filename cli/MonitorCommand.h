// fvcli monitor: the single- and all-station poll of the program's monitors as a CSV log.
#pragma once

namespace fv::cli {

// argv holds the arguments after "monitor". Returns the exit status.
int RunMonitorCommand(int argc, char** argv);
const char* MonitorCommandHelp();

}  // namespace fv::cli
