// `fvcli print`: the printed pages of a project file as PDF, through the same page description
// and renderer as the program's Print command.
#pragma once

namespace fv::cli {

extern const char* const kPrintHelp;

// args are the words after "print".
int RunPrintCommand(int argc, char** argv);

}  // namespace fv::cli
