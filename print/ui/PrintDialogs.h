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

  // The program proposes the range (1 .. LastUsedLine) and renumbers it when "Print Comment
  // Line" changes; null for a parameter project.
  FilePrintDialog(QWidget* parent, const fv::LadderProgram* program, const fv::print::PrintOptions& options);
  ~FilePrintDialog();
  int Execute();

  // The working copy of the switches and the typed range (an empty field reads as 0).
  const fv::print::PrintOptions& Options() const { return working_; }
  int FromLine() const;
  int ToLine() const;

 private:
  // The range edits in the gaps of the label's text "Print From Line =        to", whatever
  // the font: the gap before "to" is widened when the first edit would cover it.
  void PlaceRangeEdits();

  const fv::LadderProgram* program_;
  bool ladder_;
  fv::print::PrintOptions working_;
};
