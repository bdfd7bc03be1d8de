// Dialogs 34 "Find Dialog" and 35 "Replace Dialog", modeless: they keep the search texts and
// ask the document window for each step.
#pragma once

#include <functional>

#include "ladder/LadderEditor.h"
#include "ladder/ui/LoadedDialog.h"

class LadderFindDialog : public ladderui::LoadedDialog {
 public:
  // next: runs one find step (the document's NotifyFindNext); closed: the dialog went away.
  LadderFindDialog(QWidget* parent, fv::LadderSession& session, std::function<void()> next,
                   std::function<void()> closed);
  ~LadderFindDialog();
  fv::SearchKind Kind() const { return kind_; }
  bool Up() const { return up_; }
  void Close();

 private:
  fv::LadderSession& session_;
  fv::SearchKind kind_ = fv::SearchKind::Element;
  bool up_ = false;
  std::function<void()> closed_;
};

class LadderReplaceDialog : public ladderui::LoadedDialog {
 public:
  LadderReplaceDialog(QWidget* parent, fv::LadderSession& session, std::function<void()> next,
                      std::function<void()> closed);
  ~LadderReplaceDialog();
  fv::ReplaceDirection Direction() const { return direction_; }
  bool ChangeAll() const { return changeAll_; }
  void Close();

 private:
  bool CheckEntries();

  fv::LadderSession& session_;
  fv::ReplaceDirection direction_ = fv::ReplaceDirection::Down;
  bool changeAll_ = false;
  std::function<void()> closed_;
};
