/*
 * Implements LinkUi with the platform's message, dialog and wait helpers, so link procedures can
 * ask questions and report progress through one interface. A message is a resource text plus added
 * lines: an optional detail, then a station line. When nothing is added, the platform shows the
 * stored text as is. A wait message and a progress dialog persist across calls. WaitBegin/WaitEnd
 * bracket a blocking step, ProgressBegin…ProgressEnd bracket a block. During either, Cancelled
 * pumps events so the window repaints and a Cancel click is seen. StatusChanged forwards to the
 * listener the owner sets.
 */
#include "link/ui/GuiLinkUi.h"

#include "parameters/ui/CompareDialogs.h"

#include <QApplication>
#include <QLabel>

#include <memory>

#include "app/platform/Latin1.h"
#include "app/platform/Messages.h"
#include "app/platform/Texts.h"
#include "app/platform/WaitMessage.h"
#include "link/Frame.h"
#include "link/LinkSupport.h"
#include "link/ui/PasswordDialogs.h"
#include "link/ui/SPEEDDialog.h"

namespace fv::link::ui {
namespace {
constexpr int kSelectStationText = 1046;  // "Select Station"

// The lines a message adds below its own text: its detail, then the station that failed.
QStringList AddedLines(GuiLinkUi& ui, const std::string& detail, int station) {
  QStringList lines;
  if (!detail.empty()) lines << platform::Latin1(detail);
  // Station 0 adds no line.
  if (station != 0) lines << platform::Latin1(StationNameLine(ui, station));
  return lines;
}

// A message dialog of the library with lines added below its text; a null text keeps the
// dialog's own when nothing is added.
QString DialogText(int dialogId, const QStringList& added) {
  if (added.isEmpty()) return {};
  // The dialog is loaded only to read label 101's text and is destroyed on return.
  std::unique_ptr<QWidget> dialog(platform::LoadDialog(dialogId, nullptr));
  auto* label = dialog ? platform::Control<QLabel>(dialog.get(), 101) : nullptr;
  // With no dialog or label the text starts empty, so added {"x"} yields "\nx": each line is
  // preceded by a newline.
  QString text = label ? label->text() : QString();
  for (const QString& line : added) text += QLatin1Char('\n') + line;
  return text;
}
}  // namespace

GuiLinkUi::GuiLinkUi(QWidget* parent) : parent_(parent) {}

GuiLinkUi::~GuiLinkUi() {
  // wait_ is a QPointer, so it reads null if the widget was already deleted elsewhere; only a live
  // one is deleted here.
  if (wait_) delete wait_.data();
}

std::string GuiLinkUi::Text(int id) { return platform::Bytes(platform::Text(id)); }

void GuiLinkUi::Show(const LinkMessage& message) {
  // The beep comes first, so it sounds even for an exception code that then shows nothing.
  if (message.beep) platform::Beep();
  const QStringList added = AddedLines(*this, message.detail, message.station);
  switch (message.kind) {
    case LinkMessage::Kind::Dialog:
      platform::RunMessageDialog(message.id, parent_, DialogText(message.id, added));
      return;
    case LinkMessage::Kind::Exception: {
      // A code without a message shows nothing beyond the beep.
      auto textId = ExceptionStringId(static_cast<uint8_t>(message.id));
      if (!textId) return;
      // With no added lines the platform shows the stored text by id. Otherwise the text is built
      // here, with the lines joined by newlines.
      if (added.isEmpty()) {
        platform::Message(*textId, message.captionId, platform::Icon::Information, platform::Buttons::Ok, parent_);
        return;
      }
      platform::MessageText(platform::Text(*textId) + QLatin1Char('\n') + added.join(QLatin1Char('\n')),
                            message.captionId, platform::Icon::Information, platform::Buttons::Ok, parent_);
      return;
    }
    case LinkMessage::Kind::Text: {
      // Id 0 means no base text, so the message is made of the filled arguments and the added
      // lines only.
      QString text = message.id ? platform::Text(message.id) : QString();
      // The stored-text path is kept only when nothing must be filled in: no added lines, no args
      // and no "%d". Any one of these forces the text to be built.
      const bool plain = message.id && added.isEmpty() && message.args.empty() && !text.contains(QStringLiteral("%d"));
      if (plain) {
        platform::Message(message.id, message.captionId, platform::Icon::Information, platform::Buttons::Ok, parent_);
        return;
      }
      // FillText takes and returns std::string, so the text goes through Bytes and back through
      // Latin1.
      text = platform::Latin1(link::FillText(platform::Bytes(text), message.args, message.number));
      for (const QString& line : added) {
        // No leading newline on an empty text, so an id-0 message starts with its first added
        // line.
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += line;
      }
      platform::MessageText(text, message.captionId, platform::Icon::Information, platform::Buttons::Ok, parent_);
      return;
    }
  }
}

bool GuiLinkUi::AskYesNo(int textId, int captionId) {
  return platform::Message(textId, captionId, platform::Icon::Question, platform::Buttons::YesNo, parent_) ==
         platform::AnswerYes;
}

bool GuiLinkUi::AskContinue(int dialogId, bool beep, int station) {
  if (beep) platform::Beep();
  // The detail is empty here, so only the station line can be added; station 0 keeps the dialog's
  // own text. Only OK counts as yes.
  return platform::RunMessageDialog(dialogId, parent_, DialogText(dialogId, AddedLines(*this, {}, station))) ==
         platform::ButtonOk;
}

// Dialog 62: "Communication Error !!" and the station.
bool GuiLinkUi::AskMonitorContinue(int station) {
  platform::Beep();
  // Dialog 62's text is always built here and always includes the station line.
  const QString text = platform::Text(CommunicationErrorText) + QLatin1Char('\n') +
                       platform::Latin1(StationNameLine(*this, station));
  return platform::RunMessageDialog(62, parent_, text) == platform::ButtonOk;
}

std::optional<int> GuiLinkUi::AskPassword(int dialogId) { return PASSDialog(dialogId, parent_).Run(); }

std::optional<int> GuiLinkUi::AskPasswordChange(const std::function<bool(int)>& oldMatches) {
  return WRITEPASSDialog(oldMatches, parent_).Run();
}

std::optional<int> GuiLinkUi::PickStation(int purposeTextId, int current) {
  // The caption is the select-station text with the purpose text in parentheses.
  const QString caption = QStringLiteral("%1 (%2)").arg(platform::Text(kSelectStationText), platform::Text(purposeTextId));
  CompINVDef picker(current, caption, parent_);
  // Cancel gives nullopt; current is only the initial choice.
  if (!picker.Run()) return std::nullopt;
  return picker.Station();
}

void GuiLinkUi::WaitBegin() {
  // A second WaitBegin keeps the first message, so one WaitEnd removes it.
  if (wait_) return;
  wait_ = platform::ShowWaitMessage(parent_, platform::WaitPaint | platform::WaitBlockInput);
}

void GuiLinkUi::WaitEnd() {
  if (wait_) delete wait_.data();
  wait_ = nullptr;
}

void GuiLinkUi::ProgressBegin(const std::string& text, int count) {
  // The progress dialog is created once and reused by later blocks.
  if (!progress_) progress_ = std::make_unique<SPEEDDialog>(parent_);
  // progressShown_ gates Cancelled and Progress(); ProgressEnd clears it even when there is no
  // dialog.
  progressShown_ = true;
  progress_->Begin(platform::Latin1(text), count);
}

void GuiLinkUi::ProgressText(const std::string& text) {
  if (progress_) progress_->SetText(platform::Latin1(text));
}

void GuiLinkUi::ProgressStep() {
  if (progress_) progress_->Step();
}

void GuiLinkUi::ProgressEnd() {
  progressShown_ = false;
  if (progress_) progress_->End();
}

bool GuiLinkUi::Cancelled() {
  // A long scan behind the wait message must still repaint, or the program looks hung.
  if (wait_) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Without a shown progress dialog nothing can request a stop. With one, user input is processed
  // too, so a Cancel click lands before CancelRequested is read.
  if (!progress_ || !progressShown_) return false;
  QApplication::processEvents();
  return progress_->CancelRequested();
}

void GuiLinkUi::StatusChanged() {
  if (statusListener_) statusListener_();
}

SPEEDDialog* GuiLinkUi::Progress() const { return progressShown_ ? progress_.get() : nullptr; }

// RunLocked calls this before each procedure, so a stop left from an earlier block does not end
// the next one.
void GuiLinkUi::ResetCancel() {
  if (progress_) progress_->ResetCancel();
}

}  // namespace fv::link::ui
