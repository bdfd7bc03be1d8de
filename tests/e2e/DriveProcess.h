// Starts fvdrive on a pseudo-terminal for an end-to-end test and stops it afterwards.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fv::e2e {

// Forks `fvdrive` with `--link` set to a fresh path in the temp folder. It waits up to about 2 s
// (100 × 20 ms) for that path to appear as a symlink, and the destructor sends SIGTERM and reaps
// the child. Copying is deleted because two owners would signal and wait on the same pid.
class DriveProcess {
public:
  explicit DriveProcess(std::vector<std::string> args)
  {
    // The test process's pid together with this counter keeps link paths apart across objects in
    // one run and across test processes running at once.
    static int serial = 0;
    link_ = (std::filesystem::temp_directory_path() /
             ("fvdrive-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".pty"))
                .string();
    args.insert(args.begin(), {std::string(FV_BIN_DIR) + "/fvdrive", "--link", link_});
    pid_ = fork();
    if (pid_ == 0) {
      // A test that crashes must not leave the drive holding its output open.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only if `execv` fails; no link ever appears, so `Started()` reports false after
      // the wait.
      _exit(127);
    }
    for (int i = 0; i < 100 && !std::filesystem::is_symlink(link_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ~DriveProcess()
  {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  DriveProcess(const DriveProcess&) = delete;
  DriveProcess& operator=(const DriveProcess&) = delete;

  const std::string& Link() const { return link_; }
  // Only checks that the link exists, not that the drive answers.
  bool Started() const { return std::filesystem::is_symlink(link_); }

private:
  std::string link_;
  pid_t pid_ = -1;
};

}  // namespace fv::e2e
