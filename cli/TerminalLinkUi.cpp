/*
 * Implements the link interface for a terminal, writing all of its output to stderr under one
 * shared mutex, so buses running at the same time never interleave partial lines. Questions take
 * the --yes/--no answer first and otherwise need a terminal on stdin; with neither, they throw
 * Unanswered. Passwords come from the password file, then FV_PASSWORD, then a prompt that does not
 * echo. The constructor installs a SIGINT handler that sets a flag, which Cancelled reports, and
 * the destructor restores the default handler. Progress is a bar redrawn in place when stderr is
 * an unshared terminal, and otherwise one line at the start and one at the end.
 */
#include "cli/TerminalLinkUi.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>

#include "cli/ProgramTexts.h"
#include "link/Frame.h"
#include "link/LinkSupport.h"

namespace fv::cli {
namespace {

// Set only by the SIGINT handler and read by Cancelled; the constructor clears it for each new
// face.
std::atomic<bool> gInterrupted{false};
// Every bus writes its lines to stderr whole.
std::mutex gErrMutex;

// Only stores to the atomic flag, and does no output or locking.
void OnInterrupt(int) { gInterrupted = true; }

// Dialog texts the string table does not hold.
std::string DialogText(int id)
{
  // Known dialog ids get fixed texts; any other id is shown as "dialog N".
  switch (id) {
    case link::ui::WaitDialog: return "Please Wait a Moment !";
    case link::ui::TimeOutDialog: return "TIME-OUT !!";
    case link::ui::CheckSumDialog: return "Check Sum Error !!";
    case link::ui::NotLinkedDialog: return "ZUTH Not Link With PC !!";
    case link::ui::ContinueTimeOutDialog: return "TIME-OUT !! Continue to Next Station ?";
    case link::ui::ContinueDialog: return "Continue to Next Station ?";
    case 1: return "Build-in PLC Ladder is Disabled !!";
    case link::LinkUi::kMonitorErrorDialog: return "Communication Error!!";
    case 55: return "Write Parameter Successfully !!";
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
  // Whether each stream is a terminal is checked once here; SetBus can later turn the stderr flag
  // off.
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

std::string TerminalLinkUi::ExceptionLine(uint8_t code)
{
  char hex[4];
  // Two upper-case hex digits, so code 0x54 gives "54". The text follows after a space only when
  // ExceptionText has one.
  std::snprintf(hex, sizeof hex, "%02X", code);
  const std::string_view text = link::ExceptionText(code);
  return "exception " + std::string(hex) + (text.empty() ? "" : " " + std::string(text));
}

std::string TerminalLinkUi::MessageText(const link::LinkMessage& m)
{
  std::string line;
  switch (m.kind) {
    case link::LinkMessage::Kind::Dialog:
      // The monitor shows exceptions as dialogs 57..61.
      if (const auto code = link::ExceptionCodeOfDialog(m.id)) line = ExceptionLine(*code);
      else line = DialogText(m.id);
      break;
    case link::LinkMessage::Kind::Text: {
      line = m.id == 0 ? std::string() : Text(m.id);
      line = link::FillText(line, m.args, m.number);
      // The port number means nothing to a command line that named a path.
      // The reason, when there is one, names the path itself.
      if (m.id == link::ui::PortOpenFailText && !portName.empty())
        line = m.detail.empty() ? "cannot open " + portName : std::string();
      break;
    }
    case link::LinkMessage::Kind::Exception: line = ExceptionLine(static_cast<uint8_t>(m.id)); break;
  }
  // Line breaks inside the text become spaces so that the message stays on one stderr line.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  if (!m.detail.empty()) {
    // Lines of a detail read as one: "Answered: 1-3; No answer: 4".
    std::string detail;
    for (char c : m.detail) {
      if (c == '\r') continue;
      if (c == '\n') detail += "; ";
      else detail += c;
    }
    line += line.empty() ? detail : " " + detail;
  }
  return line;
}

std::string TerminalLinkUi::MessageLine(const link::LinkMessage& m)
{
  std::string line = MessageText(m);
  // Station 0 means no station, so no station name is added.
  if (m.station != 0) line += " " + link::StationNameLine(*this, m.station);
  return line;
}

void TerminalLinkUi::Error(const std::string& line) { Emit("fvcli: " + prefix_ + line + "\n"); }

void TerminalLinkUi::Emit(const std::string& text)
{
  // Emit, the yes/no prompt and the password prompt all lock this mutex, so no other bus can write
  // between parts of a line.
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
  // While a bar is being drawn on a terminal, a newline first moves off the bar line so that the
  // message does not overwrite it.
  Emit(std::string(progressOpen_ && stderrTerminal_ ? "\n" : "") + "fvcli: " + prefix_ + MessageLine(message) + "\n");
}

bool TerminalLinkUi::AskYesNo(int textId, int)
{
  std::string question = Text(textId);
  for (char& c : question)
    if (c == '\n' || c == '\r') c = ' ';
  // --yes or --no answers before any terminal check. Without them, a stdin that is not a terminal
  // or that reaches end of input throws Unanswered. A reply is yes only when it starts with 'y' or
  // 'Y'.
  if (options_.answer) return *options_.answer;
  if (!stdinTerminal_) throw Unanswered{question};
  // The lock is held through the prompt and the reply, so another bus's line cannot break into the
  // question.
  std::lock_guard lock(gErrMutex);
  std::cerr << prefix_ << question << " [y/n] " << std::flush;
  std::string reply;
  if (!std::getline(std::cin, reply)) throw Unanswered{question};
  return !reply.empty() && (reply[0] == 'y' || reply[0] == 'Y');
}

// A failing station never stops the others unless the command asked for that: the answer is
// decided by the command, not by a prompt.
bool TerminalLinkUi::AskContinue(int, bool, int) { return !options_.answer || *options_.answer; }

// A monitor keeps polling a station that stopped answering (Continue) unless told --no.
bool TerminalLinkUi::AskMonitorContinue(int station)
{
  // The failing station is recorded as the last message before the error is printed, so a
  // per-station report can name it.
  lastMessage = link::LinkMessage::Dialog(link::LinkUi::kMonitorErrorDialog).At(station);
  Error(Text(link::ui::CommunicationErrorText) + ' ' + link::StationNameLine(*this, station));
  return !options_.answer || *options_.answer;
}

std::optional<int> TerminalLinkUi::ReadPassword(const char* prompt)
{
  // The password itself is never shown: a refusal names only where it came from.
  if (!options_.passwordFile.empty()) {
    // One password per line in the order asked; the last line answers any further question.
    std::ifstream in(options_.passwordFile);
    if (!in) {
      Error("cannot read the password file " + options_.passwordFile + ": " + std::strerror(errno));
      return std::nullopt;
    }
    std::string text, line;
    int lineNumber = 0;
    // On call k, counting from 0, up to k+1 lines are read, and the last line read is used. When
    // the file runs out earlier, its last line is reused. An empty file leaves lineNumber 0 and
    // reports ": empty".
    for (int i = 0; i <= passwordsRead_ && std::getline(in, line); ++i) {
      text = line;
      lineNumber = i + 1;
    }
    ++passwordsRead_;
    const std::optional<int> password = ParsePassword(text);
    if (!password)
      Error(options_.passwordFile + (lineNumber ? ": line " + std::to_string(lineNumber) : std::string(": empty")) +
            " is not a password (1..9999)");
    return password;
  }
  // The environment variable is used only when no password file was given, and it answers every
  // question with the same value.
  if (const char* env = std::getenv("FV_PASSWORD")) {
    const std::optional<int> password = ParsePassword(env);
    if (!password) Error("FV_PASSWORD is not a password (1..9999)");
    return password;
  }
  if (!stdinTerminal_) throw Unanswered{"Password", "use --password-file or FV_PASSWORD"};
  std::optional<int> password;
  {
    std::lock_guard lock(gErrMutex);
    std::cerr << prefix_ << prompt << std::flush;
    termios old {};
    tcgetattr(STDIN_FILENO, &old);
    termios hidden = old;
    // Echo is switched off only for this one line and restored right after. The newline that
    // follows stands in for the Enter that was not echoed.
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    std::string text;
    std::getline(std::cin, text);
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::cerr << '\n';
    password = ParsePassword(text);
  }
  if (!password) Error("not a password (1..9999)");
  return password;
}

std::optional<int> TerminalLinkUi::AskPassword(int) { return ReadPassword("Password: "); }

std::optional<int> TerminalLinkUi::AskPasswordChange(const std::function<bool(int)>& oldMatches)
{
  const std::optional<int> old = ReadPassword("Old password: ");
  if (!old) return std::nullopt;
  // A wrong old password shows the program's error at the picked station and ends without asking
  // for a new one.
  if (!oldMatches(*old)) {
    // The program's dialog says so and stays; here the command ends with it.
    Show(link::LinkMessage::Text(link::ui::PasswordErrorText, link::ui::ErrorMessageCaption).At(pickedStation));
    return std::nullopt;
  }
  return ReadPassword("New password: ");
}

std::optional<int> TerminalLinkUi::PickStation(int, int) { return pickedStation; }

void TerminalLinkUi::ProgressBegin(const std::string& text, int count)
{
  progressText_ = text;
  progressCount_ = count;
  progressSteps_ = 0;
  progressOpen_ = true;
  // The progress state is recorded even when quiet, so ProgressEnd and Show still know that
  // progress is open.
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
    // On a terminal, the bar line is only ended. Otherwise one summary line is written, such as
    // "PORT: Writing (3/5)".
    if (stderrTerminal_) Emit("\n");
    else Emit(prefix_ + progressText_ + " (" + std::to_string(progressSteps_) + "/" + std::to_string(progressCount_) + ")\n");
  }
  progressOpen_ = false;
}

void TerminalLinkUi::DrawBar()
{
  constexpr int width = 30;
  // A count of 0 draws an empty bar instead of dividing by zero. For example, 5 steps of 10 fill
  // 15 of 30 cells.
  const int filled = progressCount_ > 0 ? progressSteps_ * width / progressCount_ : 0;
  // The carriage return redraws over the same line, and the ANSI erase-to-end-of-line sequence
  // clears what was left of a longer previous text.
  Emit("\r[" + std::string(filled, '#') + std::string(width - filled, ' ') + "] " + progressText_ + "\x1b[K");
}

bool TerminalLinkUi::Cancelled() { return gInterrupted.load(); }

}  // namespace fv::cli
