// `fvcli compare`: two or three parameter files compared with each other or with a model's
// defaults, on the same core as the program's File > Compare, printed as the CSV of `fvcli show`
// for a comparison file and optionally saved as one.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fv::cli {

inline constexpr const char* kCompareHelp =
    "Usage: fvcli compare A.qpr B.qpr [-o OUT.cmp]\n"
    "       fvcli compare A.qpr [B.qpr [C.qpr]] --default MODEL [--50hz|--60hz] [-o OUT.cmp]\n"
    "\n"
    "Compares parameter files as File > Compare does and prints the rows in which they differ\n"
    "as CSV 'code,description,default,value1,value2,value3' (the shape of 'fvcli show' for a\n"
    "comparison file); a value column is empty when its source is not present.\n"
    "  two files            file with file: rows where A and B differ\n"
    "  --default MODEL      files with default: rows where any file differs from the defaults\n"
    "                       of MODEL, a model code (0205) or name (ZUTHB3200370); '-' in place\n"
    "                       of a file leaves that source out (A - C compares sources 1 and 3)\n"
    "  --50hz, --60hz       basis of the defaults (60 Hz when neither is given)\n"
    "  -o OUT.cmp           also writes the comparison file\n"
    "Files are read with the program's upgrade of older versions and its corrections.\n";

// args: everything after the command name, in order. Returns an exit code of ExitCodes.h.
int RunCompareCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fv::cli
