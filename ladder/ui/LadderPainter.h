// Drawing of the ladder grid without the widget: the display lines of a view range (line numbers,
// comment lines, contacts, coils, links, the live layer), the block information box and the
// page's header, I/O strip and cursor, on any QPainter. The ladder page draws through it; the print preview and the PDF will too. Element
// texts come from the ladder model's formatter (ContactText, CoilText, ElementRefText).
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <array>

#include "ladder/LadderEditor.h"
#include "project/ProjectData.h"
#include "project/RunState.h"
#include "simulator/LadderSimulator.h"
#include "simulator/LiveState.h"

class QPainter;
class QPen;

namespace ladderui {

inline const QColor kWireBlue(0, 0, 255);
inline const QColor kOlive(135, 135, 0);
inline const QColor kDarkGreen(0, 150, 0);
inline const QColor kMagenta(255, 0, 255);
inline const QColor kSimGreen(0, 250, 0);
inline const QColor kGridGrey(200, 200, 200);
inline const QColor kHighlight(0, 128, 128);

}  // namespace ladderui

// The fixed texts of the page's header, strip and cursor element, loaded once by the page.
struct LadderPageTexts {
  std::array<QString, 9> text;
  static LadderPageTexts Load();
};

// Display lines top .. top + rows - 1 of the program.
struct LadderViewRange {
  int top = 0;
  int rows = 0;
};

class LadderPainter {
 public:
  // x is the grid's left edge (the layout anchor); ascent the font's, texts are placed by their top.
  // drive: what a monitored drive reported (its terminals fill the strip's "TM2 Status" lines).
  LadderPainter(const fv::ProjectData& project, const fv::RunState& run, const fv::LadderSession& session,
                const fv::LadderSimulator& sim, int x, int ascent, const fv::DriveValues* drive = nullptr);

  // Line numbers, comment lines, cells and links of the range, and the live layer while the
  // ladder is simulated or monitored.
  void PaintLines(QPainter& p, LadderViewRange view) const;
  // The block box of a block whose coil lies in the range.
  void PaintBlockBox(QPainter& p, LadderViewRange view, const fv::LadderEditor::InfoBlock& block) const;

  // The page's surroundings: the mode and free capacity above the grid, the I/O strip at the
  // left (used elements, or live states while simulated or monitored), the mark and cursor
  // highlight with the dotted grid, and the element under the cursor with its symbol.
  void PaintHeader(QPainter& p, const LadderPageTexts& texts) const;
  void PaintStrip(QPainter& p, const LadderPageTexts& texts, fv::StripLines lines) const;
  void PaintHighlightAndGrid(QPainter& p, LadderViewRange view, const fv::LadderEditor& editor) const;
  void PaintCursorElement(QPainter& p, const LadderPageTexts& texts, const fv::LadderEditor& editor) const;

  void Text(QPainter& p, int x, int y, const QString& text, const QColor& color) const;
  bool LiveDisplay() const { return (run_.LadderLive && run_.SimulationActive) || run_.MonitorMode; }

 private:
  void PaintProgramLine(QPainter& p, int line, int row, const QPen& wire, bool liveLayer) const;
  int LastLine() const { return project_.Ladder.DisplayLineCount() - 1; }

  const fv::ProjectData& project_;
  const fv::RunState& run_;
  const fv::LadderSession& session_;
  const fv::LadderSimulator& sim_;
  const fv::DriveValues* drive_;
  int x_;
  int ascent_;
};
