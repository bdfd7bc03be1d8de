// fvstudio's command line: a file, --help, --version, "--", and the refusals.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace fv::app {
namespace {

// Puts the program name in front as argv[0], so the cases list only the arguments. args outlives
// the call, which keeps args.data() valid.
CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "fvstudio");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, Cases) {
  using A = CommandLine::Action;
  struct Case {
    std::vector<const char*> args;
    A what;
    const char* file;
  };
  // Help or version wins wherever it appears. "--" makes the next word a file even if it looks
  // like an option, and a lone "-" is a file. Unknown options and a second file are errors.
  const Case cases[] = {
      {{}, A::Run, ""},
      {{"/tmp/j\xC3\xBCrgen/Pr\xC3\xBC" "fstand.qpr"}, A::Run, "/tmp/j\xC3\xBCrgen/Pr\xC3\xBC" "fstand.qpr"},
      {{"--help"}, A::Help, ""},
      {{"-h", "x.plc"}, A::Help, ""},
      {{"x.plc", "--version"}, A::Version, ""},
      {{"--", "--help"}, A::Run, "--help"},
      {{"-"}, A::Run, "-"},
      {{"--bogus"}, A::Error, ""},
      {{"-platform", "offscreen"}, A::Error, ""},
      {{"a.plc", "b.qpr"}, A::Error, ""},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.args);
    // Labels failures by the first argument only.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(line.What, c.what);
    if (c.what == A::Run) EXPECT_EQ(line.File, c.file);
    // An error must start from a "fvstudio: " prefix somewhere in the text and must fit on one
    // line.
    if (c.what == A::Error) {
      EXPECT_NE(line.Error.find("fvstudio: "), std::string::npos);
      EXPECT_EQ(line.Error.find('\n'), std::string::npos);
    }
  }
  EXPECT_NE(Parse({"--bogus"}).Error.find("'--bogus'"), std::string::npos);
}

}  // namespace
}  // namespace fv::app
