// The terminal face of the link procedures: messages and progress on stderr, questions and
// passwords on a terminal or from options, Ctrl+C as the progress window's Cancel.
#pragma once

#include <optional>
#include <string>

#include "link/LinkUi.h"

namespace fv::cli {

// Thrown when a question has no answer: no terminal and neither --yes nor --no.
struct Unanswered {
  std::string question;
  std::string hint = "use --yes or --no";
};

struct TerminalOptions {
  std::optional<bool> answer;        // --yes / --no
  bool quiet = false;                // no progress
  std::string passwordFile;          // --password-file: one password per line, in the order asked
};

class TerminalLinkUi : public link::LinkUi {
public:
  explicit TerminalLinkUi(TerminalOptions options);
  ~TerminalLinkUi() override;

  std::string Text(int id) override;
  void Show(const link::LinkMessage& message) override;
  bool AskYesNo(int textId, int captionId) override;
  bool AskContinue(int dialogId, bool beep, int station = 0) override;
  bool AskMonitorContinue(int station) override;
  std::optional<int> AskPassword(int dialogId) override;
  std::optional<int> AskPasswordChange(const std::function<bool(int old)>& oldMatches) override;
  std::optional<int> PickStation(int purposeTextId, int current) override;
  void WaitBegin() override {}
  void WaitEnd() override {}
  void ProgressBegin(const std::string& text, int count) override;
  void ProgressText(const std::string& text) override;
  void ProgressStep() override;
  void ProgressEnd() override;
  bool Cancelled() override;

  // Writes `text` to stderr in one piece, never interleaved with another bus's line.
  static void Emit(const std::string& text);
  // Names the bus of this face: its stderr lines start with the name, progress as plain lines.
  void SetBus(const std::string& name);

  // The text of a message as one line, its station last ("Station: 007").
  std::string MessageLine(const link::LinkMessage& message);
  // What a message says without its station: "exception 54 Data Over Range !" for an exception
  // (the code in hex, as the drives' documentation writes it), "TIME-OUT !!" for dialog 5.
  std::string MessageText(const link::LinkMessage& message);
  // "exception 54 Data Over Range !"; a code without a text is only its number.
  static std::string ExceptionLine(uint8_t code);
  // Prints a line on stderr as the command's own ("fvcli: ...").
  void Error(const std::string& line);
  // The last message shown, for the per-station report of write.
  std::optional<link::LinkMessage> lastMessage;
  int pickedStation = 1;  // what PickStation answers: the command's --station
  std::string portName;  // the PORT argument, named when the line cannot be opened

private:
  std::optional<int> ReadPassword(const char* prompt);
  void DrawBar();

  TerminalOptions options_;
  bool stderrTerminal_ = false;
  bool stdinTerminal_ = false;
  std::string progressText_;
  int progressCount_ = 0;
  int progressSteps_ = 0;
  bool progressOpen_ = false;
  int passwordsRead_ = 0;
  std::string prefix_;  // "PORT: " when several buses share stderr  // lines of the password file taken so far
};

}  // namespace fv::cli
