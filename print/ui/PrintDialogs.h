// Dialog 18 "Print Title Set" (the eight title texts) and dialogs 24 / 52 "Print Set and Page
// Preview" (switches and line range of a ladder or a parameter project).
#pragma once

#include <array>
#include <string>

#include "ladder/ui/LoadedDialog.h"
#include "print/PrintSettings.h"

class FilePrintTitleDialog : public ladderui::LoadedDialog {
 public:
  // Edits the titles in place on OK; Cancel leaves them.
  FilePrintTitleDialog(QWidget* parent, std::array<std::string, 8>& titles);
  ~FilePrintTitleDialog();
  // 1 OK, 2 Cancel.
  int Execute();

  // Edit ids in the order of the title fields.
  static constexpr std::array<int, 8> kEditIds{113, 111, 103, 115, 105, 112, 117, 107};

 private:
  std::array<std::string, 8>& titles_;
};

class FilePrintDialog : public ladderui::LoadedDialog {
 public:
  enum Result { ResultOk = 1, ResultCancel = 2, ResultPreview = 110 };

  // lastUsed is LastUsedLine for the current comment-line option (the proposed last line).
  FilePrintDialog(QWidget* parent, bool ladder, const fv::print::PrintOptions& options, int lastUsed);
  ~FilePrintDialog();
  int Execute();

  // The working copy of the switches and the typed range (an empty field reads as 0).
  const fv::print::PrintOptions& Options() const { return working_; }
  int FromLine() const;
  int ToLine() const;

 private:
  bool ladder_;
  fv::print::PrintOptions working_;
};
