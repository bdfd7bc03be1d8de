// Parses the string table source that the build embeds into fvcli.
#include "cli/ProgramTexts.h"

extern const char kStringTableSource[];

namespace fv::cli {

const TextTable& ProgramTexts() {
  static const TextTable table = TextTable::Parse(kStringTableSource);
  return table;
}

}  // namespace fv::cli
