// Dialog 21 "Edit Comments": the four texts of one comment line.
#pragma once

#include "ladder/LadderProgram.h"
#include "ladder/ui/LoadedDialog.h"

class CommentDialog : public ladderui::LoadedDialog {
 public:
  CommentDialog(QWidget* parent, fv::LineComment& comment);
  ~CommentDialog();
  int Execute();

 private:
  fv::LineComment& comment_;
};
