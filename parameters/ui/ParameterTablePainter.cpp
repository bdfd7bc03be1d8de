// Parameter table drawing.
#include "parameters/ui/ParameterTablePainter.h"

#include <QPainter>

#include <algorithm>
#include <iterator>

#include "app/platform/Fonts.h"
#include "app/platform/Latin1.h"
#include "app/platform/Texts.h"
#include "parameters/Comparison.h"

namespace {

// Vertical rules of the five columns: each column runs between two neighbouring entries, and the
// last entry (750) is the table's right edge that DrawRules reads through rbegin.
constexpr int kColumnLines[] = {10, 340, 390, 510, 630, 750};
constexpr int kRowHeight = ParameterTablePainter::kRowHeight;
constexpr int kTableTop = ParameterTablePainter::kTableTop;
const QColor kCursorFill(0, 0, 160);

// A fill from (x1,y1) up to, not including, (x2,y2): cells keep their right and bottom edges.
QRect Cell(int x1, int y1, int x2, int y2) { return QRect(x1, y1, x2 - x1, y2 - y1); }

// Column and row rules; the last line tells whether more rows follow below the page.
template <typename Columns>
void DrawRules(QPainter& painter, const Columns& columnLines, int rows, bool moreBelow) {
  // The right edge is read from the last element, so the same helper serves this fixed array and
  // the vector of lines of a comparison layout.
  const int right = *std::rbegin(columnLines);
  painter.setPen(QPen(Qt::black, 1));
  // Verticals run from the header top down to the bottom of the last row: with 10 rows that is 35
  // + 25 * 10 = 285.
  for (int x : columnLines) painter.drawLine(x, 10, x, kTableTop + kRowHeight * rows);
  // Row n's lower rule is at 60 + 25n, which is its top (35 + 25n) plus the row height; the last
  // pass (n = rows - 1) lands on the table bottom.
  for (int n = 0; n < rows; ++n) painter.drawLine(10, 60 + kRowHeight * n, right, 60 + kRowHeight * n);
  // The closing line goes just under the table bottom: white at bottom + 2 when more rows follow,
  // or black (the pen still set above) at bottom + 1, which doubles the last rule. With 10 rows
  // these are 287 and 286.
  if (moreBelow) {
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(10, 37 + kRowHeight * rows, right, 37 + kRowHeight * rows);
  } else {
    painter.drawLine(10, 36 + kRowHeight * rows, right, 36 + kRowHeight * rows);
  }
}

}  // namespace

// Draws the header first, then each page row, then the rules over the fills.
void ParameterTablePainter::Paint(QPainter& painter, ParameterViewRange view) const {
  const int R = view.rows;
  const int N = listed_;
  const QPen thin(Qt::black, 1);
  painter.setPen(thin);

  // Header cells and frame.
  const int headerRight[] = {341, 391, 511, 631, 751};
  int left = 10;
  for (int right : headerRight) {
    // QRect built from two QPoints includes both corners, hence right - 1.
    painter.fillRect(QRect(QPoint(left, 10), QPoint(right - 1, 35)), QColor(192, 192, 192));
    painter.drawRect(QRect(QPoint(left, 10), QPoint(right - 1, 35)));
    left = right;
  }
  painter.drawLine(10, 10, 750, 10);
  painter.drawLine(10, 35, 750, 35);

  const QFont sans = platform::PageFont("MS Sans Serif", "Liberation Sans", 14);
  const QFont mono = platform::PageFont("Courier New", "Liberation Mono", 13);
  painter.setFont(sans);
  const int headerX[] = {16, 347, 396, 516, 636};
  for (int c = 0; c < 5; ++c)
    painter.drawText(QRect(headerX[c], 15, 300, 20), Qt::AlignLeft | Qt::AlignTop,
                     platform::Text(8002 + c));

  // Page row n shows listed row view.top + n; a row at or past N still gets its white fills but no
  // text.
  for (int n = 0; n < R; ++n) {
    const int top = kTableTop + kRowHeight * n;
    const int row = view.top + n;
    // Only the description cell and the setting cell are filled; the middle columns keep the page
    // background.
    painter.fillRect(Cell(10, top, 340, top + 26), Qt::white);
    const bool listed = row < N;
    const auto* v = listed ? &texts_[static_cast<size_t>(row)] : nullptr;
    // The cursor fill is inset 2 pixels inside the setting cell (632..748), so the column and row
    // rules around it stay visible.
    if (n == view.cursor) {
      painter.fillRect(Cell(632, top + 2, 748, top + 24), kCursorFill);
    } else {
      painter.fillRect(Cell(630, top, 750, top + 26), Qt::white);
    }
    if (!v) continue;
    const int textY = top + 5;
    painter.setPen(Qt::black);
    painter.setFont(sans);
    painter.drawText(QRect(13, textY, 326, 18), Qt::AlignLeft | Qt::AlignTop, platform::Latin1(v->Description));
    painter.setFont(mono);
    painter.drawText(QRect(345, textY, 44, 18), Qt::AlignLeft | Qt::AlignTop, platform::Latin1(v->Code));
    painter.drawText(QRect(396, textY, 113, 18), Qt::AlignLeft | Qt::AlignTop, platform::Latin1(v->Range));
    painter.setPen(Qt::red);
    painter.drawText(QRect(516, textY, 113, 18), Qt::AlignLeft | Qt::AlignTop, platform::Latin1(v->Default));
    // The setting is white on the cursor fill and blue elsewhere; the default above is red.
    painter.setPen(n == view.cursor ? Qt::white : Qt::blue);
    painter.drawText(QRect(636, textY, 110, 18), Qt::AlignLeft | Qt::AlignTop, platform::Latin1(v->Setting));
  }

  // More rows follow only while the view can still scroll: with N = 40 and R = 10, top 29 gives 29
  // < 30 (true) and top 30 gives false.
  DrawRules(painter, kColumnLines, R, view.top < N - R && N > R);
}

// The comparison columns of the kind: no Range column, no cursor cell, values not filled.
void PaintComparisonTable(QPainter& painter, const fv::ProjectData& project,
                          const fv::parameters::CompareTexts& texts, ParameterViewRange view, int right) {
  const int R = view.rows;
  // The row count comes from the project's listed rows rather than from the size of texts.
  const int N = fv::parameters::ListedRowCount(project);
  const QFont sans = platform::PageFont("MS Sans Serif", "Liberation Sans", 14);
  const QFont mono = platform::PageFont("Courier New", "Liberation Mono", 13);
  const QFontMetrics headerMetrics(sans);
  // The source columns take the width their file names need, as far as the page reaches.
  const fv::parameters::CompareLayout layout = fv::parameters::LayoutOfComparison(
      project, [&](const std::string& name) { return headerMetrics.horizontalAdvance(platform::Latin1(name)); },
      std::max(750, right));
  const int tableRight = layout.Lines.back();
  const QPen thin(Qt::black, 1);
  painter.setPen(thin);
  // Each header cell is a pair of x positions, drawn the same way as the fixed header (grey fill,
  // inclusive frame).
  for (const auto& [x1, x2] : layout.HeaderCells) {
    painter.fillRect(QRect(QPoint(x1, 10), QPoint(x2 - 1, 35)), QColor(192, 192, 192));
    painter.drawRect(QRect(QPoint(x1, 10), QPoint(x2 - 1, 35)));
  }
  painter.drawLine(10, 10, tableRight, 10);
  painter.drawLine(10, 35, tableRight, 35);

  painter.setFont(sans);
  for (const fv::parameters::CompareHeader& h : layout.Headers) {
    // A nonzero TextId is a platform text; otherwise the header text comes from the project, using
    // this header's data.
    const QString text = h.TextId != 0 ? platform::Text(h.TextId)
                                       : platform::Latin1(fv::parameters::HeaderText(project, h));
    // A name wider than the page lets its column grow keeps its start and its end.
    const bool fits = headerMetrics.horizontalAdvance(text) <= h.Width;
    // A fitting name gets a 300-pixel box like the fixed headers; a longer one is elided in the
    // middle to exactly the column width.
    painter.drawText(QRect(h.X, 15, fits ? 300 : h.Width, 20), Qt::AlignLeft | Qt::AlignTop,
                     fits ? text : headerMetrics.elidedText(text, Qt::ElideMiddle, h.Width));
  }

  const QColor nearBlack(10, 10, 10);
  for (int n = 0; n < R; ++n) {
    const int top = kTableTop + kRowHeight * n;
    const int row = view.top + n;
    painter.fillRect(Cell(10, top, 340, top + 26), Qt::white);
    // Rows past the listed count keep only the white description fill.
    if (row >= N) continue;
    const fv::parameters::CompareRow& v = texts[static_cast<size_t>(row)];
    const int textY = top + 5;
    painter.setPen(Qt::black);
    painter.setFont(sans);
    painter.drawText(QRect(13, textY, 326, 18), Qt::AlignLeft | Qt::AlignTop, platform::Latin1(v.Description));
    painter.setFont(mono);
    painter.drawText(QRect(345, textY, 44, 18), Qt::AlignLeft | Qt::AlignTop, platform::Latin1(v.Code));
    for (const fv::parameters::CompareColumn& c : layout.Columns) {
      // Source 0 is the default column, drawn red from v.Default; source k >= 1 reads Values[k -
      // 1] in near-black.
      painter.setPen(c.Source == 0 ? QColor(Qt::red) : nearBlack);
      const std::string& text = c.Source == 0 ? v.Default : v.Values[static_cast<size_t>(c.Source - 1)];
      painter.drawText(QRect(c.X, textY, 84, 18), Qt::AlignLeft | Qt::AlignTop, platform::Latin1(text));
    }
  }

  DrawRules(painter, layout.Lines, R, view.top < N - R && N > R);
}
