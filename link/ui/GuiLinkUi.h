// The program's face of the link procedures: the resource library's dialogs and message boxes,
// all answerable through the platform test hooks.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "link/LinkUi.h"

namespace fv::link::ui {

class SPEEDDialog;

class GuiLinkUi : public LinkUi {
 public:
  explicit GuiLinkUi(QWidget* parent);
  ~GuiLinkUi() override;

  std::string Text(int id) override;
  void Show(const LinkMessage& message) override;
  bool AskYesNo(int textId, int captionId) override;
  bool AskContinue(int dialogId, bool beep, int station = 0) override;
  bool AskMonitorContinue(int station) override;
  std::optional<int> AskPassword(int dialogId) override;
  std::optional<int> AskPasswordChange(const std::function<bool(int old)>& oldMatches) override;
  std::optional<int> PickStation(int purposeTextId, int current) override;
  void WaitBegin() override;
  void WaitEnd() override;
  void ProgressBegin(const std::string& text, int count) override;
  void ProgressText(const std::string& text) override;
  void ProgressStep() override;
  void ProgressEnd() override;
  bool Cancelled() override;
  void StatusChanged() override;

  // Called on StatusChanged: the window refreshes its status bar fields.
  void SetStatusListener(std::function<void()> listener) { statusListener_ = std::move(listener); }
  // The progress dialog while a block runs (tests press its Cancel), nullptr otherwise.
  SPEEDDialog* Progress() const;
  // A new command starts with no stop request pending.
  void ResetCancel();

 private:
  QPointer<QWidget> parent_;
  std::unique_ptr<SPEEDDialog> progress_;
  QPointer<QWidget> wait_;
  bool progressShown_ = false;
  std::function<void()> statusListener_;
};

}  // namespace fv::link::ui
