// Drawing of the parameter table without the widget: the header, the rows of a view range with
// their five column texts, the cursor row and the rules, on any QPainter. The parameter page
// draws through it; the print preview will too.
#pragma once

#include "parameters/Comparison.h"
#include "parameters/ParameterView.h"

class QPainter;

// Rows top .. top + rows - 1 of the listed rows; cursor is the page row of the cursor (-1: none).
struct ParameterViewRange {
  int top = 0;
  int rows = 0;
  int cursor = -1;
};

class ParameterTablePainter {
 public:
  static constexpr int kRowHeight = 25;
  static constexpr int kTableTop = 35;

  ParameterTablePainter(const fv::parameters::ViewTexts& texts, int listedRows) : texts_(texts), listed_(listedRows) {}
  void Paint(QPainter& painter, ParameterViewRange view) const;

 private:
  const fv::parameters::ViewTexts& texts_;
  int listed_;
};

// The comparison page of the project's kind: its columns and headers, red defaults, near-black
// values, no Range column and no cursor cell (view.cursor is ignored). Source columns widen for
// their file names up to `right`, the page's usable right edge.
void PaintComparisonTable(QPainter& painter, const fv::ProjectData& project,
                          const fv::parameters::CompareTexts& texts, ParameterViewRange view, int right);
