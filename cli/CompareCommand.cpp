// Argument handling and output of `fvcli compare`.
#include "cli/CompareCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>

#include "cli/Csv.h"
#include "cli/ExitCodes.h"
#include "cli/ProgramTexts.h"
#include "parameters/Comparison.h"
#include "parameters/ParameterView.h"
#include "project/ModelCatalogue.h"
#include "project/ProjectFile.h"
#include "project/ProjectReset.h"

namespace fv::cli {

namespace {

// Filled by Parse: files keep their command-line order, a "-" holds a position with no file, and
// model is set only by --default.
struct Options {
  std::vector<std::string> files;
  std::optional<std::string> model;
  bool base50Hz = false;
  bool base60Hz = false;
  std::optional<std::string> output;
};

// Prints the message followed by the compare help to err and returns the usage exit code.
int Usage(const std::string& message, std::ostream& err) {
  err << "fvcli: compare: " << message << "\n\n" << kCompareHelp;
  return kExitUsage;
}

// A model code ("205", "0205") or a model name of the catalogue.
std::optional<int> ParseModel(const std::string& text) {
  // A text that parses whole as a number is taken as a code and accepted only if the catalogue
  // knows it ("0205" gives 205), with no name lookup after it; text with trailing characters such
  // as "205x" falls through to the name search.
  int code = 0;
  const char* end = text.data() + text.size();
  if (auto [p, ec] = std::from_chars(text.data(), end, code); ec == std::errc() && p == end)
    return IsKnownModel(code) ? std::optional<int>(code) : std::nullopt;
  for (const ModelInfo& m : ModelCatalogue()) {
    const std::string name = m.Name;
    // Names match only at equal length and without regard to case.
    if (name.size() == text.size() &&
        std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        }))
      return m.Code;
  }
  return std::nullopt;
}

// Parses the arguments; an empty string on success, else the usage message.
std::string Parse(const std::vector<std::string>& args, Options& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the next argument into the option and advances i past it; an option given last with no
    // value yields an error, and a repeated option keeps its last value.
    auto value = [&](std::optional<std::string>& into) -> std::string {
      if (i + 1 >= args.size()) return a + " needs a value";
      into = args[++i];
      return {};
    };
    if (a == "--default") {
      if (std::string e = value(o.model); !e.empty()) return e;
    } else if (a == "-o" || a == "--output") {
      if (std::string e = value(o.output); !e.empty()) return e;
    } else if (a == "--50hz") {
      o.base50Hz = true;
    } else if (a == "--60hz") {
      o.base60Hz = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option " + a;
    } else {
      o.files.push_back(a);
    }
  }
  if (o.base50Hz && o.base60Hz) return "--50hz and --60hz exclude each other";
  // chosen counts the real files, the positions that are not "-".
  const auto chosen = std::count_if(o.files.begin(), o.files.end(), [](const std::string& f) { return f != "-"; });
  // With --default there must be one to three positions and at least one real file ("-" "b.qpr"
  // passes); without it, exactly two real files.
  if (o.model) {
    if (o.files.empty() || o.files.size() > 3 || chosen == 0) return "--default takes one to three files";
  } else {
    if (o.files.size() != 2 || chosen != 2) return "two files, or --default MODEL with one to three";
  }
  return {};
}

// Replaces each record's description with the program text of its id, cut to kDescriptionLength;
// records with id 0 keep theirs.
void LoadDescriptions(ProjectData& project) {
  for (auto& group : project.ParameterTable)
    for (ParameterRecord& r : group)
      if (r.DescriptionId != 0) AssignText(r.Description, ProgramText(r.DescriptionId), kDescriptionLength);
}

void WriteCsv(const ProjectData& project, std::ostream& out) {
  auto texts = std::make_unique<parameters::CompareTexts>();
  parameters::BuildCompareTexts(project, *texts);
  WriteCsvLine(out, {"code", "description", "default", "value1", "value2", "value3"});
  const int count = parameters::ListedRowCount(project);
  for (int i = 0; i < count; ++i) {
    const parameters::CompareRow& row = (*texts)[static_cast<std::size_t>(i)];
    // A row with a negative Group ends the listing before count is reached.
    if (row.Group < 0) break;
    std::string_view values[3];
    for (int k = 0; k < 3; ++k)
      if (project.CompareSourcePresent[k]) values[k] = row.Values[k];
    WriteCsvLine(out, {row.Code, row.Description, row.Default, values[0], values[1], values[2]});
  }
}

}  // namespace

int RunCompareCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  if (std::string e = Parse(args, o); !e.empty()) return Usage(e, err);

  parameters::ComparisonRequest request;
  request.Kind = o.model ? parameters::kCompareFilesDefault : parameters::kCompareFileFile;
  if (o.model) {
    const std::optional<int> code = ParseModel(*o.model);
    if (!code) return Usage("no model " + *o.model + " in the catalogue", err);
    request.ModelCode = *code;
    // Base50Hz goes into the request only with --default, while the project below takes it in
    // every case.
    request.Base50Hz = o.base50Hz;
  }
  for (std::size_t k = 0; k < o.files.size(); ++k) {
    // A "-" position leaves its name and directory empty, so each real file keeps its index k.
    if (o.files[k] == "-") continue;
    const std::filesystem::path p(o.files[k]);
    request.Names[k] = p.filename().string();
    request.Directories[k] = p.parent_path().string();
  }

  // A project as New makes it, then the comparison as the program builds it.
  auto project = std::make_unique<ProjectData>();
  RunState run;
  project->LadderPage = false;
  project->Base50Hz = o.base50Hz;
  // The tables are reset and reinitialised before the descriptions load, then the comparison fills
  // the project.
  ResetForNew(*project, run);
  ReinitialiseDocumentTables(*project);
  LoadDescriptions(*project);
  std::string failed;
  // failed receives the name of the source that could not be read, and it is printed before the
  // error text.
  if (!parameters::LoadComparison(*project, run, request, &failed)) {
    err << failed << ": " << ProgramText(kTextErrorOpeningFile) << '\n';
    return kExitFile;
  }
  // The CSV goes to out before the optional save, so a failed save returns kExitFile with the CSV
  // already written.
  WriteCsv(*project, out);
  if (o.output) {
    const WriteOutcome w = WriteProject(*o.output, *project);
    if (!w.Ok) {
      err << *o.output << ": " << w.Error << '\n';
      return kExitFile;
    }
  }
  return kExitOk;
}

}  // namespace fv::cli
