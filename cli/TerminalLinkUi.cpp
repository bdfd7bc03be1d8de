#include "cli/TerminalLinkUi.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>

#include "cli/ProgramTexts.h"

namespace fv::cli {
namespace {

std::atomic<bool> gInterrupted{false};
// Every bus writes its lines to stderr whole.
std::mutex gErrMutex;

void OnInterrupt(int) { gInterrupted = true; }

// Dialog texts the string table does not hold.
std::string DialogText(int id)
{
  switch (id) {
    case link::ui::WaitDialog: return "Please Wait a Moment !";
    case link::ui::TimeOutDialog: return "TIME-OUT !!";
    case link::ui::CheckSumDialog: return "Check Sum Error !!";
    case link::ui::NotLinkedDialog: return "ZUTH Not Link With PC !!";
    case link::ui::ContinueTimeOutDialog: return "TIME-OUT !! Continue to Next Station ?";
    case link::ui::ContinueDialog: return "Continue to Next Station ?";
    default: return "dialog " + std::to_string(id);
  }
}

std::optional<int> ParsePassword(std::string text)
{
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  if (text.empty() || text.size() > 4) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > 9999) return std::nullopt;
  return v;
}

}  // namespace

TerminalLinkUi::TerminalLinkUi(TerminalOptions options) : options_(std::move(options))
{
  stderrTerminal_ = isatty(STDERR_FILENO) != 0;
  stdinTerminal_ = isatty(STDIN_FILENO) != 0;
  gInterrupted = false;
  struct sigaction sa {};
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
}

TerminalLinkUi::~TerminalLinkUi() { signal(SIGINT, SIG_DFL); }

std::string TerminalLinkUi::Text(int id) { return ProgramText(id); }

std::string TerminalLinkUi::MessageLine(const link::LinkMessage& m)
{
  std::string line;
  switch (m.kind) {
    case link::LinkMessage::Kind::Dialog: line = DialogText(m.id); break;
    case link::LinkMessage::Kind::Text: {
      line = m.id == 0 ? std::string() : Text(m.id);
      if (const auto p = line.find("%d"); p != std::string::npos) line.replace(p, 2, std::to_string(m.number));
      // The port number means nothing to a command line that named a path.
      if (m.id == link::ui::PortOpenFailText && !portName.empty()) line = "cannot open " + portName;
      break;
    }
    case link::LinkMessage::Kind::Exception: line = "exception " + std::to_string(m.id); break;
  }
  if (!m.detail.empty()) {
    std::string detail = m.detail;
    for (char& c : detail)
      if (c == '\n' || c == '\r') c = ' ';
    line += line.empty() ? detail : " " + detail;
  }
  return line;
}

void TerminalLinkUi::Emit(const std::string& text)
{
  std::lock_guard lock(gErrMutex);
  std::cerr << text << std::flush;
}

void TerminalLinkUi::SetBus(const std::string& name)
{
  prefix_ = name + ": ";
  // Several buses share stderr: whole lines only, no bar redrawn in place.
  stderrTerminal_ = false;
}

void TerminalLinkUi::Show(const link::LinkMessage& message)
{
  lastMessage = message;
  Emit(std::string(progressOpen_ && stderrTerminal_ ? "\n" : "") + "fvcli: " + prefix_ + MessageLine(message) + "\n");
}

bool TerminalLinkUi::AskYesNo(int textId, int)
{
  std::string question = Text(textId);
  for (char& c : question)
    if (c == '\n' || c == '\r') c = ' ';
  if (options_.answer) return *options_.answer;
  if (!stdinTerminal_) throw Unanswered{question};
  std::lock_guard lock(gErrMutex);
  std::cerr << prefix_ << question << " [y/n] " << std::flush;
  std::string reply;
  if (!std::getline(std::cin, reply)) throw Unanswered{question};
  return !reply.empty() && (reply[0] == 'y' || reply[0] == 'Y');
}

// A failing station never stops the others unless the command asked for that: the answer is
// decided by the command, not by a prompt.
bool TerminalLinkUi::AskContinue(int, bool) { return !options_.answer || *options_.answer; }

// A monitor keeps polling a station that stopped answering (Continue) unless told --no.
bool TerminalLinkUi::AskMonitorContinue(int station)
{
  char number[8];
  std::snprintf(number, sizeof number, "%03d", station);
  lastMessage = link::LinkMessage::Dialog(link::LinkUi::kMonitorErrorDialog);
  Emit("fvcli: " + prefix_ + Text(3021) + ' ' + Text(link::ui::StationText) + ": " + number + "\n");
  return !options_.answer || *options_.answer;
}

std::optional<int> TerminalLinkUi::ReadPassword(const char* prompt)
{
  if (!options_.passwordFile.empty()) {
    // One password per line in the order asked; the last line answers any further question.
    std::ifstream in(options_.passwordFile);
    std::string text, line;
    for (int i = 0; i <= passwordsRead_ && std::getline(in, line); ++i) text = line;
    ++passwordsRead_;
    return ParsePassword(text);
  }
  if (const char* env = std::getenv("FV_PASSWORD")) return ParsePassword(env);
  if (!stdinTerminal_) throw Unanswered{"Password", "use --password-file or FV_PASSWORD"};
  std::lock_guard lock(gErrMutex);
  std::cerr << prefix_ << prompt << std::flush;
  termios old {};
  tcgetattr(STDIN_FILENO, &old);
  termios hidden = old;
  hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
  std::string text;
  std::getline(std::cin, text);
  tcsetattr(STDIN_FILENO, TCSANOW, &old);
  std::cerr << '\n';
  return ParsePassword(text);
}

std::optional<int> TerminalLinkUi::AskPassword(int) { return ReadPassword("Password: "); }

std::optional<int> TerminalLinkUi::AskPasswordChange(const std::function<bool(int)>& oldMatches)
{
  const std::optional<int> old = ReadPassword("Old password: ");
  if (!old || !oldMatches(*old)) return std::nullopt;
  return ReadPassword("New password: ");
}

std::optional<int> TerminalLinkUi::PickStation(int, int) { return pickedStation; }

void TerminalLinkUi::ProgressBegin(const std::string& text, int count)
{
  progressText_ = text;
  progressCount_ = count;
  progressSteps_ = 0;
  progressOpen_ = true;
  if (options_.quiet) return;
  if (stderrTerminal_) DrawBar();
  else Emit(prefix_ + text + "\n");
}

void TerminalLinkUi::ProgressText(const std::string& text)
{
  progressText_ = text;
  if (options_.quiet) return;
  if (stderrTerminal_) DrawBar();
}

void TerminalLinkUi::ProgressStep()
{
  ++progressSteps_;
  if (!options_.quiet && stderrTerminal_) DrawBar();
}

void TerminalLinkUi::ProgressEnd()
{
  if (!options_.quiet && progressOpen_) {
    if (stderrTerminal_) Emit("\n");
    else Emit(prefix_ + progressText_ + " (" + std::to_string(progressSteps_) + "/" + std::to_string(progressCount_) + ")\n");
  }
  progressOpen_ = false;
}

void TerminalLinkUi::DrawBar()
{
  constexpr int width = 30;
  const int filled = progressCount_ > 0 ? progressSteps_ * width / progressCount_ : 0;
  Emit("\r[" + std::string(filled, '#') + std::string(width - filled, ' ') + "] " + progressText_ + "\x1b[K");
}

bool TerminalLinkUi::Cancelled() { return gInterrupted.load(); }

}  // namespace fv::cli
