// fvdrive's own command line: --help answers on standard output with status 0 (the manual page
// is made from it), anywhere among the options; a wrong option prints the usage on standard
// error with status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct DriveRun {
  int status = -1;
  std::string out;
};

// Runs fvdrive with the arguments (a time limit: a drive that starts serves until stopped);
// standard error is dropped unless asked for in place of standard output.
DriveRun RunDrive(const std::string& args, bool errorsOnly) {
  const std::string redirect = errorsOnly ? " 2>&1 >/dev/null" : " 2>/dev/null";
  const std::string command = "timeout 5 " + std::string(FV_BIN_DIR) + "/fvdrive " + args + redirect;
  DriveRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct UsageCase {
  const char* name;
  const char* args;
  int status;
  bool errorsOnly;  // the usage is expected on standard error
};

class DriveUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(DriveUsage, StatusAndStream) {
  const UsageCase& c = GetParam();
  const DriveRun run = RunDrive(c.args, c.errorsOnly);
  EXPECT_EQ(run.status, c.status) << run.out;
  EXPECT_EQ(run.out.rfind("Usage: fvdrive [OPTIONS]\n", 0), 0u) << run.out;
  if (!c.errorsOnly) {
    EXPECT_NE(run.out.find("  --stations LIST"), std::string::npos);
    EXPECT_NE(run.out.find("Exit status:"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drive, DriveUsage,
    ::testing::Values(UsageCase{"Help", "--help", 0, false}, UsageCase{"ShortHelp", "-h", 0, false},
                      UsageCase{"HelpAfterOptions", "--stations 1-3 --help", 0, false},
                      UsageCase{"UnknownOption", "--no-such-option", 2, true},
                      UsageCase{"UnknownModel", "--model 9999", 2, true}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

}  // namespace
