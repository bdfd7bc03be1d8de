// The file commands of fvcli: loading a project file the way Open does, `info` and `show`.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "project/ProjectData.h"
#include "project/ProjectFile.h"
#include "project/RunState.h"

namespace fv::cli {

struct LoadedProject {
  std::unique_ptr<ProjectData> project = std::make_unique<ProjectData>();
  RunState run;
  ReadOutcome outcome;
};

// Loads the file into a project created as New creates it, with the parameter descriptions of
// the string table and, for a ladder, rebuilt junctions. On failure writes the program's
// message to err and returns kExitFile.
int LoadProjectFile(const std::string& path, LoadedProject& loaded, std::ostream& err);

// `key: value` lines of the kind of the file.
void WriteInfo(const LoadedProject& loaded, std::ostream& out);

// The parameter page of a parameter file, or the value columns of a comparison, as CSV; the
// defaults are applied first on the chosen basis (the file's model, or 1205 for a comparison).
void WriteParameterCsv(LoadedProject& loaded, bool base50Hz, std::ostream& out);
void WriteComparisonCsv(LoadedProject& loaded, bool base50Hz, std::ostream& out);

}  // namespace fv::cli
