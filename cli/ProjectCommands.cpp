// Loading, `info` and the CSV listings of parameter and comparison files.
#include "cli/ProjectCommands.h"

#include <cstdio>

#include "cli/Csv.h"
#include "cli/ExitCodes.h"
#include "cli/ProgramTexts.h"
#include "parameters/ParameterView.h"
#include "project/ModelCatalogue.h"
#include "project/ParameterTable.h"
#include "project/ProjectReset.h"

namespace fv::cli {

namespace {

// Only records with a nonzero DescriptionId are overwritten. Each text goes through AssignText
// with kDescriptionLength, and records with id 0 keep the description the reader gave them.
void LoadDescriptions(ProjectData& project) {
  for (auto& group : project.ParameterTable)
    for (ParameterRecord& r : group)
      if (r.DescriptionId != 0) AssignText(r.Description, ProgramText(r.DescriptionId), kDescriptionLength);
}

// A value outside the three listed kinds falls through the switch and gives an empty name.
const char* KindName(ProjectFileKind kind) {
  switch (kind) {
    case ProjectFileKind::Ladder: return "ladder";
    case ProjectFileKind::Parameter: return "parameter";
    case ProjectFileKind::Comparison: return "comparison";
  }
  return "";
}

// Characters 11, 13 and 14 of the header as d.dd.
std::string HeaderVersion(const std::string& header) {
  // A header shorter than kHeaderLength gives an empty version rather than an out-of-range read.
  // Otherwise indices 10, 12 and 13 are joined with a dot after the first, so characters '1', '2',
  // '3' give "1.23".
  if (header.size() < static_cast<std::size_t>(kHeaderLength)) return {};
  return std::string{header[10], '.', header[12], header[13]};
}

// A message of the string table on one line of stderr: its line breaks become spaces.
std::string OneLine(std::string text) {
  // A break never adds a second space, and a break at the very start adds none. So "A\r\nB" and "A
  // \nB" both give "A B".
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// The value is zero-padded to at least four digits, so 5 gives "0005". A wider value such as 12345
// is printed whole, which the 16-character buffer holds.
std::string FourDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", value);
  return text;
}

// The rows a comparison lists: the shown entries of the row list, in list order, up to the row
// count.
template <class Visit>
void ForEachListedRow(const ProjectData& project, Visit visit) {
  // Only visited rows count toward ParameterRowCount, so hidden entries and invalid slots do not
  // use up the limit. Only the first row list is walked.
  int listed = 0;
  for (const ParameterRow& row : project.ParameterRowList[0]) {
    if (listed >= project.ParameterRowCount) break;
    if (!row.Shown || !IsValidSlot(row.Group(), row.Index())) continue;
    visit(row.Group(), row.Index(), project.ParameterTable[row.Group()][row.Index()]);
    ++listed;
  }
}

}  // namespace

// The tables are reset before the read so that nothing from an earlier load stays in the project.
// Both failing statuses print the program's message on one line after the path and return before
// descriptions or junctions are touched.
int LoadProjectFile(const std::string& path, LoadedProject& loaded, std::ostream& err) {
  ProjectData& project = *loaded.project;
  ReinitialiseDocumentTables(project);
  loaded.outcome = ReadProject(path, project, loaded.run);
  switch (loaded.outcome.Status) {
    case ReadStatus::Ok: break;
    case ReadStatus::OpenFailed:
      err << path << ": " << OneLine(ProgramText(kTextErrorOpeningFile)) << '\n';
      return kExitFile;
    case ReadStatus::NotRecognised:
      err << path << ": " << OneLine(ProgramText(kTextNotProjectFile)) << '\n';
      return kExitFile;
  }
  LoadDescriptions(project);
  if (loaded.outcome.Kind == ProjectFileKind::Ladder) project.Ladder.RebuildJunctions();
  return kExitOk;
}

// The keys depend on the kind. A ladder shows model, comment-lines and free-space. A parameter
// file shows model, rows and upgraded. A comparison shows rows, compare-kind, sources and
// upgraded. Every kind starts with kind and header-version.
void WriteInfo(const LoadedProject& loaded, std::ostream& out) {
  const ProjectData& project = *loaded.project;
  const ProjectFileKind kind = loaded.outcome.Kind;
  out << "kind: " << KindName(kind) << '\n';
  out << "header-version: " << HeaderVersion(loaded.outcome.Header) << '\n';
  if (kind != ProjectFileKind::Comparison) {
    // A code that IsKnownModel rejects is still printed as digits, but its name is "unknown"
    // instead of a catalogue lookup.
    const int code = project.HorsepowerCode;
    out << "model: " << FourDigits(code) << '\n';
    out << "model-name: "
        << (IsKnownModel(code) ? ModelCatalogue()[ModelIndexOfCode(code)].Name : "unknown") << '\n';
  }
  if (kind != ProjectFileKind::Ladder) out << "rows: " << project.ParameterRowCount << '\n';
  if (kind == ProjectFileKind::Ladder) {
    out << "comment-lines: " << project.Ladder.CommentLineCount << '\n';
    out << "free-space: " << project.Ladder.FreeSpace() << '\n';
  }
  if (kind == ProjectFileKind::Comparison) {
    out << "compare-kind: " << project.CompareKind << '\n';
    out << "sources: " << project.CompareSourceNames[0] << '|' << project.CompareSourceNames[1] << '|'
        << project.CompareSourceNames[2] << '\n';
  }
  if (kind != ProjectFileKind::Ladder)
    out << "upgraded: " << (loaded.outcome.RowListUpgraded ? "yes" : "no") << '\n';
}

void WriteParameterCsv(LoadedProject& loaded, bool base50Hz, std::ostream& out) {
  ProjectData& project = *loaded.project;
  // The basis is written into the loaded project itself before ApplyDefaults, so the project keeps
  // it and the applied defaults after the call.
  project.Base50Hz = base50Hz;
  ApplyDefaults(project, true);
  // The page's own texts, for a program without a linked station.
  auto texts = std::make_unique<parameters::ViewTexts>();
  parameters::BuildViewTexts(project, false, *texts);
  WriteCsvLine(out, {"code", "description", "range", "default", "setting"});
  // The loop walks ListedRowCount rows of the built view texts, in view order.
  const int count = parameters::ListedRowCount(project);
  for (int i = 0; i < count; ++i) {
    const parameters::ViewRow& row = (*texts)[static_cast<std::size_t>(i)];
    if (row.Code.empty()) continue;  // a row list entry the reader had to drop
    WriteCsvLine(out, {row.Code, row.Description, row.Range, row.Default, row.Setting});
  }
}

void WriteComparisonCsv(LoadedProject& loaded, bool base50Hz, std::ostream& out) {
  ProjectData& project = *loaded.project;
  // The file's own model code is replaced by kDefaultHorsepowerCode, so a comparison's defaults
  // never depend on the model stored in the file.
  project.HorsepowerCode = kDefaultHorsepowerCode;
  project.Base50Hz = base50Hz;
  ApplyDefaults(project, true);
  WriteCsvLine(out, {"code", "description", "default", "value1", "value2", "value3"});
  ForEachListedRow(project, [&](int group, int index, const ParameterRecord& r) {
    const std::int32_t values[3] = {r.Setting, r.SecondValue, r.ThirdValue};
    std::string texts[3];
    // A source that is not present leaves its column as an empty string, so every CSV line still
    // has six fields.
    for (int k = 0; k < 3; ++k)
      if (project.CompareSourcePresent[k]) texts[k] = FormatCompareText(group, index, values[k]);
    WriteCsvLine(out, {r.Code, r.Description, r.DefaultText, texts[0], texts[1], texts[2]});
  });
}

}  // namespace fv::cli
