// What a link procedure may ask of the user. The program answers with the dialogs of the
// resource library, fvcli with terminal prompts, tests with a scripted double; a procedure never
// knows which face runs it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fv::link {

// Dialogs and strings of the resource library the procedures name.
namespace ui {
inline constexpr int WaitDialog = 4;               // "Please Wait a Moment !"
inline constexpr int TimeOutDialog = 5;            // "TIME-OUT !!"
inline constexpr int CheckSumDialog = 6;           // "Check Sum Error !!"
inline constexpr int NotLinkedDialog = 9;          // "ZUTH Not Link With PC !!"
inline constexpr int PasswordDialog = 20;          // one password
inline constexpr int WritePasswordDialog = 33;     // old and new password
inline constexpr int ContinueTimeOutDialog = 53;   // "TIME-OUT !!" + "Continue to Next Station ?"
inline constexpr int ContinueDialog = 54;          // "Continue to Next Station ?"
inline constexpr int ConfirmPasswordDialog = 63;   // "Please Confirm Password."

inline constexpr int LadderStopText = 1001;
inline constexpr int MessageBoxCaption = 1003;
inline constexpr int ErrorMessageCaption = 1011;
inline constexpr int LadderRunText = 1018;
inline constexpr int StationText = 1047;
inline constexpr int SetPasswordText = 1050;
inline constexpr int ClearPasswordText = 1051;
inline constexpr int OldModuleQuestion = 1052;     // 3-11 over range on an old module, keep it?
inline constexpr int NewModuleNotice = 1053;       // 3-11 over range, sent as 5.0%
inline constexpr int ErrorCaption = 3001;
inline constexpr int PasswordErrorText = 3009;     // "Password Error!!"
inline constexpr int HorsepowerErrorText = 3010;
inline constexpr int CommunicationCaption = 3011;
inline constexpr int PortOpenFailText = 3012;      // "COM%d Port is open fail"
inline constexpr int LinkProtocolFailText = 3016;
inline constexpr int RunText = 3017;
inline constexpr int StopText = 3018;
inline constexpr int CommunicationErrorText = 3021;  // "Communication Error !!"
// The summary of a multi-station Link or Write, one line per outcome with the stations.
inline constexpr int AnsweredLine = 3101;          // "Answered: %s"
inline constexpr int NoAnswerLine = 3102;          // "No answer: %s"
inline constexpr int WrittenLine = 3103;           // "Written: %s"
inline constexpr int SkippedLine = 3104;           // "Skipped: %s"
inline constexpr int FailedLine = 3105;            // "Failed: %s"
inline constexpr int NotWrittenLine = 3106;        // "Not written: %s"
inline constexpr int PartlyWrittenLine = 3109;     // "Partly written: %s"
inline constexpr int WriteStoppedText = 3107;      // "Write stopped."
inline constexpr int UnknownModelText = 3108;      // the drive's horsepower code %d is unknown
// Why a port did not open, what the line did at open, and a port that went away.
inline constexpr int NotInGroupText = 3120;        // device, group, group, user: join and log in again
inline constexpr int LoginAgainText = 3121;        // device, group: added since login
inline constexpr int NoAccessText = 3122;          // device, owner, group: the mode keeps everyone out
inline constexpr int PortBusyText = 3123;          // device: another program holds it
inline constexpr int NoSuchPortText = 3124;        // device: not there
inline constexpr int NotSerialText = 3125;         // device: not a terminal
inline constexpr int PortErrorText = 3126;         // device, the system's reason
inline constexpr int PortGoneText = 3127;          // device: it went away, the link is closed
inline constexpr int LatencyText = 3128;           // device, ms, the udev rule
inline constexpr int Rs485RefusedText = 3129;      // device, the system's reason
inline constexpr int NoDeviceText = 3131;          // "(no device)" behind a port number
inline constexpr int GatewayUnreachableText = 3132;  // address, the system's reason
inline constexpr int DoubleUsedText = 5003;        // "Double Used !!"
}  // namespace ui

// One modal message. Dialog: a message dialog of the library by id. Text: string `id` in a box
// captioned with string `captionId`, with `number` put in for a "%d" (the port of 3012).
// Exception: `id` is the exception code of the reply (a code without a message shows its code).
// A Text's "%s" take `args` in order (FillText). `detail` goes on the lines after the text. "Thread is open fail" has no string id: it comes as
// a Text with id 0 and the text in `detail`. A failure at one station names it: `station` is
// shown after the text as "Station: 007" (0: the message is about no one station).
struct LinkMessage {
  enum class Kind { Dialog, Text, Exception };
  Kind kind = Kind::Dialog;
  int id = 0;
  int captionId = 0;
  bool beep = true;  // the warning beep before the message
  int number = 0;
  std::string detail;
  int station = 0;
  std::vector<std::string> args;

  static LinkMessage Dialog(int id, bool beep = true) { return {Kind::Dialog, id, 0, beep, 0, {}, 0, {}}; }
  static LinkMessage Text(int id, int captionId, bool beep = true) { return {Kind::Text, id, captionId, beep, 0, {}, 0, {}}; }
  static LinkMessage Exception(uint8_t code) { return {Kind::Exception, code, ui::ErrorCaption, true, 0, {}, 0, {}}; }
  LinkMessage& At(int st)
  {
    station = st;
    return *this;
  }
};

// A text of the string table with its blanks filled: each "%s" by the next of `args`, "%d"
// by `number` (the port of 3012).
std::string FillText(std::string text, const std::vector<std::string>& args, int number = 0);

class LinkUi {
public:
  static constexpr int kMonitorErrorDialog = 11;  // "Communication Error!!", Continue / Abort

  virtual ~LinkUi() = default;

  // The text of string `id` of the resource library (progress lines are formatted from these).
  virtual std::string Text(int id) = 0;

  virtual void Show(const LinkMessage& message) = 0;
  // Message box with Yes and No; true for Yes.
  virtual bool AskYesNo(int textId, int captionId) = 0;
  // Dialog 53 or 54 (or the monitor's 11), after the warning beep when `beep`, naming the
  // station that failed (0: none); true for "&Continue", false for "&Abort".
  virtual bool AskContinue(int dialogId, bool beep, int station = 0) = 0;
  // The monitor's communication error for one station (dialog 62: "Communication Error !!" and
  // "Station: 007"), after the warning beep; true for "&Continue", false for "&Abort". A face
  // that does not override it asks with dialog 11, which reads the same without the station.
  virtual bool AskMonitorContinue(int station) { return AskContinue(kMonitorErrorDialog, true, station); }
  // Dialog 20 or 63: a number 1..9999 typed hidden (the dialog does not accept 0); nullopt on
  // Cancel.
  virtual std::optional<int> AskPassword(int dialogId) = 0;
  // Dialog 33: the old password, checked by `oldMatches` (the dialog shows "Password Error!!" and
  // stays on a mismatch), then the new one; nullopt on Cancel. The drive's password stays in the
  // procedure: the face only learns whether what the user typed matches.
  virtual std::optional<int> AskPasswordChange(const std::function<bool(int old)>& oldMatches) = 0;
  // Station picker (dialog 50) captioned "Select Station (<purpose>)"; nullopt on Cancel.
  virtual std::optional<int> PickStation(int purposeTextId, int current) = 0;

  // The wait message (dialog 4) around a link attempt.
  virtual void WaitBegin() = 0;
  virtual void WaitEnd() = 0;
  // The progress dialog: one block at a time, text line and a bar of `count` steps.
  virtual void ProgressBegin(const std::string& text, int count) = 0;
  virtual void ProgressText(const std::string& text) = 0;
  virtual void ProgressStep() = 0;
  virtual void ProgressEnd() = 0;
  // Asked between two requests of a long run: true once the user asked to stop.
  virtual bool Cancelled() = 0;

  // The session's shown state changed (current station, version, horsepower code, linked,
  // ladder state): the program refreshes its status bar fields.
  virtual void StatusChanged() {}
};

}  // namespace fv::link
