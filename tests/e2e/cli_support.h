// Runs the built fvcli with arguments and a standard input text, and writes project files with
// the core writer, for the end-to-end tests of the command-line program.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "project/ProjectData.h"
#include "project/ProjectFile.h"
#include "project/ProjectReset.h"

namespace fv::e2e {

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A folder of its own per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("fvcli-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Starts the built fvcli with its standard streams on the given files; the child's pid.
inline pid_t StartCli(const std::vector<std::string>& args, const std::string& in, const std::string& out,
                      const std::string& err) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fdIn = open(in.c_str(), O_RDONLY);
    const int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fdIn, 0);
    dup2(fdOut, 1);
    dup2(fdErr, 2);
    std::vector<std::string> all{std::string(FV_BIN_DIR) + "/fvcli"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

inline CliResult RunCli(const std::vector<std::string>& args, const std::string& input = {}) {
  TempFolder io;
  const std::string in = io.Write("stdin", input), out = io.File("stdout"), err = io.File("stderr");
  const pid_t pid = StartCli(args, in, out, err);
  CliResult r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadAll(out);
  r.err = ReadAll(err);
  return r;
}

// fvcli started in the background, its output in files.
class Background {
 public:
  explicit Background(const std::vector<std::string>& args) : out_(dir_.File("out")), err_(dir_.File("err")) {
    pid_ = StartCli(args, "/dev/null", out_, err_);
  }
  // A test that failed before waiting leaves no command running.
  ~Background() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  void Signal(int sig) { kill(pid_, sig); }
  const std::string& OutPath() const { return out_; }
  CliResult Wait() {
    CliResult r;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(out_);
    r.err = ReadAll(err_);
    return r;
  }

 private:
  TempFolder dir_;
  std::string out_, err_;
  pid_t pid_ = -1;
};

// Waits until `text` shows in the file; false when it never does.
inline bool WaitFor(const std::string& path, const std::string& text) {
  for (int i = 0; i < 3000; ++i) {
    if (ReadAll(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A project as New makes it; the caller sets the kind and the content.
inline std::unique_ptr<ProjectData> NewProject(bool ladder, bool comparison = false) {
  auto p = std::make_unique<ProjectData>();
  p->LadderPage = ladder;
  p->CompareDocument = comparison;
  ReinitialiseDocumentTables(*p);
  return p;
}

inline std::string Save(ProjectData& project, const std::string& path) {
  WriteProject(path, project);
  return path;
}

// The lines of a text, without their line feeds.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace fv::e2e
