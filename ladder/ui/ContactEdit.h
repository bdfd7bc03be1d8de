// Dialog 30 "Edit Contact": chooses the element of a contact cell and its sense.
#pragma once

#include "ladder/LadderEditor.h"
#include "ladder/ui/LoadedDialog.h"

class ContactEdit : public ladderui::LoadedDialog {
 public:
  ContactEdit(QWidget* parent, const fv::ContactChoice& start, bool highDpi);
  ~ContactEdit();
  int Execute();  // QDialog::Accepted or Rejected
  const fv::ContactChoice& Result() const { return choice_; }

 private:
  void LayoutTab();
  void OnOk();

  fv::ContactChoice choice_;
};
