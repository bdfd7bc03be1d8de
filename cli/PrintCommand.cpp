/*
 * Loads one project file and writes the pages its Print command would produce as a PDF, with no
 * display. Options are read first. For a ladder file the --from/--to range is completed from the
 * last used line and passed through the dialog's range rules. For a parameter or comparison file
 * the ladder-only options are refused and the project's defaults are applied instead. The page job
 * is built from the project, the options, the range and the program's texts, then written out;
 * without FV_CLI_PDF the command stops with the usage status after that job is built.
 */
#include "cli/PrintCommand.h"

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/ExitCodes.h"
#include "cli/ProgramTexts.h"
#include "cli/ProjectCommands.h"
#include "print/PageLayout.h"
#include "project/ParameterTable.h"
#ifdef FV_CLI_PDF
#include "print/ui/PdfOutput.h"
#endif

namespace fv::cli {

const char* const kPrintHelp =
    "Usage: fvcli print FILE -o OUT.pdf [--title] [--symbols] [--comments] [--blocks]\n"
    "                  [--from N] [--to M]\n"
    "\n"
    "Writes the pages the Print command prints as a PDF file, with no display.\n"
    "  --title     the title block (the file's print titles) on every page\n"
    "  --symbols   symbols under the contacts and coils (ladder)\n"
    "  --comments  comment lines, counted as display lines (ladder)\n"
    "  --blocks    the function-block page after the ladder pages (ladder)\n"
    "  --from N    first display line, 1 when absent (ladder)\n"
    "  --to M      last display line, the last used line when absent (ladder)\n"
    "The range follows the Print dialog: M < N swaps them, a line 0 or past the last used line\n"
    "(line 40 on an empty program) is cut back.\n"
    "A parameter file prints its table, a comparison file its comparison.\n";

namespace {

// Prints the reason and then the whole help text, so a wrong call always shows the accepted forms.
int Usage(const std::string& message) {
  std::cerr << "fvcli: print: " << message << "\n\n" << kPrintHelp;
  return kExitUsage;
}

// At most three digits, as the dialog's edits take.
bool ReadLine(std::string_view text, int& value) {
  // The whole text must be consumed: "12" gives 12, while "12a" and "1000" fail. Range checks are
  // left to DialogRange.
  if (text.empty() || text.size() > 3) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int RunPrintCommand(int argc, char** argv) {
  std::string file, output;
  print::PrintOptions options;
  bool hasFrom = false, hasTo = false;
  int from = 1, to = 0;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Consumes the argument after the option and returns it, or null when the option is last.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      std::cout << kPrintHelp;
      return kExitOk;
    } else if (arg == "-o" || arg == "--output") {
      const char* v = value();
      if (!v) return Usage("-o needs a file name");
      output = v;
    } else if (arg == "--title") {
      options.Title = true;
    } else if (arg == "--symbols") {
      options.Symbol = true;
    } else if (arg == "--comments") {
      options.CommentLines = true;
    } else if (arg == "--blocks") {
      options.FunctionBlocks = true;
    } else if (arg == "--from" || arg == "--to") {
      const char* v = value();
      // --from and --to share this branch; the conditionals pick which line and which "given" flag
      // to set.
      int n = 0;
      if (!v || !ReadLine(v, n)) return Usage(std::string(arg) + " needs a line number of up to 3 digits");
      (arg == "--from" ? from : to) = n;
      (arg == "--from" ? hasFrom : hasTo) = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option " + std::string(arg));
    } else if (file.empty()) {
      file = arg;
    } else {
      return Usage("takes one FILE");
    }
  }
  if (file.empty()) return Usage("no FILE given");
  if (output.empty()) return Usage("no output file given (-o OUT.pdf)");

  LoadedProject loaded;
  // LoadProjectFile has already written its message to stderr, so its status is returned as it is.
  if (int rc = LoadProjectFile(file, loaded, std::cerr); rc != kExitOk) return rc;
  ProjectData& project = *loaded.project;
  const bool ladder = loaded.outcome.Kind == ProjectFileKind::Ladder;
  print::PrintRange range;
  if (ladder) {
    // Selects the ladder pages for MakePrintJob; a non-ladder file clears it below.
    project.LadderPage = true;
    const int last = print::LastUsedLine(project.Ladder, options.CommentLines);
    // Without --to the range ends at the last used line, or at kProgramLines when LastUsedLine
    // reports nothing used.
    if (!hasTo) to = last > 0 ? last : kProgramLines;
    if (!hasFrom) from = 1;
    // DialogRange applies the dialog's rules to the pair: M < N swaps them, and 0 or a line past
    // the last used one is cut back.
    range = print::DialogRange(from, to, last);
  } else {
    if (options.Symbol || options.CommentLines || options.FunctionBlocks || hasFrom || hasTo)
      return Usage("--symbols, --comments, --blocks, --from and --to apply to ladder files only");
    project.LadderPage = false;
    // A comparison file is given the default horsepower code before ApplyDefaults fills the rest.
    if (loaded.outcome.Kind == ProjectFileKind::Comparison) project.HorsepowerCode = kDefaultHorsepowerCode;
    ApplyDefaults(project, true);
  }
  // The texts resolve message ids through ProgramText, so the pages carry the same wording as the
  // program.
  const print::PrintTexts texts([](int id) { return ProgramText(id); });
  const print::PrintJob job = print::MakePrintJob(project, options, range, texts);
  // A range that leaves no printable lines yields zero pages; it is reported as a usage error
  // rather than writing an empty PDF.
  if (job.pages.Pages == 0) {
    std::cerr << "fvcli: print: the range " << range.From << ".." << range.To << " holds no lines to print\n";
    return kExitUsage;
  }
#ifdef FV_CLI_PDF
  const print::PdfOutcome outcome = print::WritePdf(output, job);
  if (!outcome.ok) {
    std::cerr << "fvcli: print: cannot write " << output << ": " << outcome.error << '\n';
    return kExitFile;
  }
  // The page count comes from the written file's outcome, worded "1 page" or "N pages".
  std::cout << output << ": " << outcome.pages << (outcome.pages == 1 ? " page\n" : " pages\n");
  return kExitOk;
#else
  std::cerr << "fvcli: print: this fvcli was built without PDF output\n";
  return kExitUsage;
#endif
}

}  // namespace fv::cli
