// Exit status of fvcli, one value per kind of outcome.
#pragma once

namespace fv::cli {

enum ExitCode : int {
  kExitOk = 0,
  kExitUsage = 1,      // bad command line or script line
  kExitFile = 2,       // a file that cannot be opened or is not a project file
  kExitDoubleUse = 3,  // program refused by the double-use rule
  kExitExpect = 4,     // at least one failed expect
  kExitLink = 5,       // the line could not be opened, or a station failed or did not answer
};

}  // namespace fv::cli
