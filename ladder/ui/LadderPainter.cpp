// Ladder grid, block box, header, strip and cursor drawing.
#include "ladder/ui/LadderPainter.h"

#include <QPainter>

#include <cstdio>
#include <vector>

#include "app/platform/Texts.h"
#include "ladder/BlockSettings.h"
#include "ladder/ui/LoadedDialog.h"
#include "simulator/BlockReadings.h"

using namespace fv;
using namespace ladderui;
using ladderui::Q;

namespace {

// Formats one integer through a printf format into a 32-byte buffer and returns it as Latin-1;
// snprintf truncates longer output. For example, Fixed("%03d", 7) gives "007".
QString Fixed(const char* fmt, int v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, v);
  return QString::fromLatin1(buf);
}

// The page's fixed texts by slot.
enum TextSlot { TxUsed, TxCapacity, TxProgram, TxMonitor, TxSimulator, TxCoilContact, TxSymbol, TxStatusOn, TxTm2, TxCount };
// Load reads one platform text per slot from this table, so the ids must stay in TextSlot order
// and the count must equal TxCount.
constexpr int kTextIds[TxCount] = {1023, 1024, 1026, 1027, 1028, 1029, 1030, 1031, 9001};

// Status strip rows: the heading and its line (0 is the legend); a heading's mark line is the
// next one.
struct StripRow {
  const char* heading;
  int line;
};
// In each heading, a letter followed by ':' selects an element kind, and each character after it
// names an element number; PaintStrip puts a mark under that character on the line after the
// heading's line.
constexpr StripRow kStripRows[] = {{"I:1234567 Q:12", 2}, {"M:123456789ABCDEF", 4}, {"T:12345678", 6},
                                   {"C:1234 G:1234", 8},  {"H:1234", 10},            {"F:12345678", 12}};
// The lines after the element rows: "D:" and its count, "TM2 Status:", the terminals S1..S6 and
// their marks, "AIN   R1 R2" and its marks (the last line, kStripLastLine).
constexpr int kStripEdge = 14, kStripTm2 = 17, kStripTerminals = 18, kStripOutputs = 20;
// Ties the strip layout to kStripLastLine, so the marks line under "AIN   R1 R2" is the strip's
// final line.
static_assert(kStripOutputs + 1 == fv::kStripLastLine);

// Two characters wide, blank for no input.
QString RefText(const BlockInput& r) { return Q(ElementRefText(r.data())).leftJustified(2, QLatin1Char(' ')); }

}  // namespace

LadderPageTexts LadderPageTexts::Load() {
  LadderPageTexts t;
  for (int i = 0; i < TxCount; ++i) t.text[static_cast<size_t>(i)] = platform::Text(kTextIds[i]);
  return t;
}

// Holds references only, so the project, run state, session and simulator must outlive the
// painter; drive may be null, and PaintStrip checks it before reading terminals.
LadderPainter::LadderPainter(const ProjectData& project, const RunState& run, const LadderSession& session,
                             const LadderSimulator& sim, int x, int ascent, const DriveValues* drive)
    : project_(project), run_(run), session_(session), sim_(sim), drive_(drive), x_(x), ascent_(ascent) {}

// y is the top of the text row; adding the ascent turns it into the baseline that drawText
// expects.
void LadderPainter::Text(QPainter& p, int x, int y, const QString& text, const QColor& color) const {
  p.setPen(color);
  p.drawText(QPoint(x, y + ascent_), text);
}

// Draws nothing unless the block's line is in view; r is the row within the view, and T = 35 +
// 60*r is that row's top, the same row geometry PaintLines uses.
void LadderPainter::PaintBlockBox(QPainter& p, LadderViewRange view, const fv::LadderEditor::InfoBlock& block) const {
  if (block.line < view.top || block.line >= view.top + view.rows) return;
  const int line = block.line;
  const ElementKind kind = block.kind;
  const int number = block.number;
  const FunctionBlockEntry& e = (*project_.Ladder.TableOf(kind))[number];
  const int X0 = x_;
  const int r = line - view.top;
  const int T = 35 + 60 * r;
  const TimerSettings timer = DecodeTimer(e);
  const bool twoSections = kind == ElementKind::T && timer.mode == 7;
  int B = T;
  // A one-section box on the last visible row moves up one row so it stays on the page. For
  // example, with rows=5 and r=4, T=275 and B=215, so the box ends at 317, which is within the
  // grid's bottom of 335.
  if (!twoSections && r == view.rows - 1) B = T - 60;
  // A two-section box on any of the last three rows lands at the same place: T + 60*(rows-r)
  // equals 35 + 60*rows, so B = 35 + 60*rows - 223. For rows=5 that gives B=112 and a bottom edge
  // at 316.
  if (twoSections && r >= view.rows - 3) B = T + 60 * (view.rows - r) - 223;

  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(X0 + 476, B, 120, twoSections ? 204 : 102);
  // A short connector runs from the grid's right edge to the box, at the middle height of the
  // block's line.
  p.drawLine(X0 + 467, T + 30, X0 + 476, T + 30);
  if (twoSections) {
    p.setPen(QPen(kGridGrey, 1, Qt::DotLine));
    p.drawLine(X0 + 476, B + 102, X0 + 596, B + 102);
  }
  const QString name = QString("%1%2").arg(QChar(InfoOf(kind).upper)).arg(QChar(CharOfNumber(number)));
  const auto& simTimer = sim_.timers[static_cast<size_t>(number)];

  // Four rows of a label and a value; a labelled row has a pin on the symbol's left edge, and a
  // kind with modes shows its mode in the first row.
  struct Rows {
    std::array<QString, 4> labels;
    std::array<QString, 4> values;
    std::array<bool, 4> live{};  // drawn in magenta
  };
  // Draws one symbol: a bracketed body between x+504 and x+568, an output pin at S+60, an input
  // pin at S+26+17*i for each labelled row, the name on the right, and each label and value at
  // S+17*(i+1).
  auto section = [&](int S, const Rows& rows) {
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(X0 + 504, S + 26, X0 + 504, S + 77);
    p.drawLine(X0 + 568, S + 26, X0 + 568, S + 77);
    p.drawLine(X0 + 504, S + 26, X0 + 508, S + 26);
    p.drawLine(X0 + 504, S + 77, X0 + 508, S + 77);
    p.drawLine(X0 + 564, S + 26, X0 + 568, S + 26);
    p.drawLine(X0 + 564, S + 77, X0 + 568, S + 77);
    p.drawLine(X0 + 568, S + 60, X0 + 572, S + 60);
    for (int i = 0; i < 4; ++i)
      if (!rows.labels[static_cast<size_t>(i)].isNull()) p.drawLine(X0 + 500, S + 26 + 17 * i, X0 + 504, S + 26 + 17 * i);
    Text(p, X0 + 572, S + 51, name, Qt::black);
    for (int i = 0; i < 4; ++i) {
      const int y = S + 17 * (i + 1);
      Text(p, X0 + 484, y, rows.labels[static_cast<size_t>(i)], Qt::black);
      Text(p, X0 + 512, y, rows.values[static_cast<size_t>(i)], rows.live[static_cast<size_t>(i)] ? kMagenta : Qt::black);
    }
  };
  Rows rows;
  const int mode = BlockMode(kind, e);
  // For kinds with a mode, row 0 shows the mode number, and the value in row 1 is drawn as live.
  if (mode > 0) {
    rows.values[0] = Fixed("%d     ", mode);
    rows.live[1] = true;  // the current value under the mode
  }
  // Base 1 values get one trailing space and other bases get two, which keeps the value columns
  // aligned.
  auto timerValue = [](int v, int base) {
    return Q(FormatTimerValue(v, base)) + (base == 1 ? QStringLiteral(" ") : QStringLiteral("  "));
  };
  // What each kind shows in the rows: its own values, formats and live readings.
  switch (kind) {
    case ElementKind::T: {
      // The copy is made before the timer-specific rows are filled, so the second section inherits
      // the mode row and live flags but none of the first section's labels.
      Rows second = rows;
      rows.labels[1] = Fixed(" %d", timer.base[0]);
      rows.values[1] = timerValue(simTimer.elapsed1, timer.base[0]);
      rows.values[2] = timerValue(timer.preset[0], timer.base[0]);
      if (TimerSettings::HasReset(timer.mode)) rows.labels[3] = RefText(timer.reset);
      section(B, rows);
      if (twoSections) {
        second.labels[1] = Fixed(" %d", timer.base[1]);
        second.values[1] = timerValue(simTimer.elapsed2, timer.base[1]);
        second.values[2] = timerValue(timer.preset[1], timer.base[1]);
        section(B + 102, second);
      }
      // Timers return here because their sections are already drawn; every other handled kind
      // falls through to the single section call at the end.
      return;
    }
    case ElementKind::C: {
      const CounterSettings s = DecodeCounter(e);
      // Counters have pins only on rows 1 and 3, for the direction input and the reset input.
      rows.labels = {QString(), RefText(s.direction), QString(), RefText(s.reset)};
      rows.values[1] = Fixed("%04d  ", sim_.counters[static_cast<size_t>(number)].count);
      rows.values[2] = Fixed("%04d  ", s.preset);
      break;
    }
    case ElementKind::F: {
      const ControlSettings s = DecodeControl(e);
      const AnalogFormat freq = AnalogFormatOf(3, 2);
      // Source 0 shows " n", source 1 shows "V3", and any other source shows "V5".
      auto source = [](int src) { return src == 0 ? QStringLiteral(" n") : src == 1 ? QStringLiteral("V3") : QStringLiteral("V5"); };
      auto frequency = [&](int src, int value) {
        return Q(FormatAnalog(ControlFrequency(sim_.quantities, src, value, run_.MonitorMode), freq));
      };
      rows.labels = {RefText(s.forwardReverse), RefText(s.terminal), source(s.setSource), source(s.segmentSource)};
      rows.values = {Q(FormatFixed(s.acceleration, 4, 1)), Q(FormatFixed(s.deceleration, 4, 1)),
                     frequency(s.setSource, s.setFrequency), frequency(s.segmentSource, s.segmentFrequency)};
      // Only frequencies taken from a source other than 0 are drawn as live readings.
      rows.live = {false, false, s.setSource != 0, s.segmentSource != 0};
      break;
    }
    case ElementKind::G: {
      const AnalogSettings s = DecodeAnalog(e);
      const AnalogFormat f = AnalogFormatOf(s.quantity, s.unit);
      const int current = QuantityReading(sim_.quantities, s.quantity, static_cast<AnalogUnit>(s.unit), run_.MonitorMode);
      rows.labels[1] = Fixed("V%d", s.quantity);
      rows.values[1] = Q(FormatAnalog(current, f));
      // Mode 1 hides the upper limit and mode 2 hides the lower limit; any other mode shows both.
      if (s.mode != 1) rows.values[2] = Q(FormatAnalog(s.upper, f));
      if (s.mode != 2) rows.values[3] = Q(FormatAnalog(s.lower, f));
      break;
    }
    case ElementKind::H: {
      const EncoderSettings s = DecodeEncoder(e);
      rows.labels = {QString(), RefText(s.direction), QString(), RefText(s.reset)};
      rows.values[1] = Fixed("%05d ", sim_.encoders[static_cast<size_t>(number)].currentValue);
      rows.values[2] = Fixed("%05d ", s.a2);
      rows.values[3] = Fixed("%05d ", s.c);
      break;
    }
    // Other kinds keep the frame and connector already drawn above, with no symbol inside.
    default: return;
  }
  section(B, rows);
}

// Walks the visible rows and stops after LastLine. Comment lines show their text and any
// pass-through links. Program lines are drawn once with the plain wire pen, then drawn again as a
// live layer while LiveDisplay holds.
void LadderPainter::PaintLines(QPainter& p, LadderViewRange view) const {
  const int X0 = x_;
  const auto pass = PassThroughFlags(project_.Ladder);
  const bool simPen = run_.SimulationActive;
  const bool monitorPen = run_.MonitorMode && run_.LadderLive;
  const QPen wire(kWireBlue, 1);
  // Link wires are green while simulating, magenta while monitoring a live ladder, and the plain
  // wire colour otherwise.
  const QPen linkPen = simPen ? QPen(kSimGreen, 2) : monitorPen ? QPen(kMagenta, 2) : wire;
  for (int row = 0; row < view.rows; ++row) {
    const int line = view.top + row;
    if (line > LastLine()) break;
    const int T = 35 + 60 * row;
    Text(p, X0 + 4, T + 20, Fixed("%03d", line + 1), Qt::black);
    if (project_.Ladder.IsCommentLine(line)) {
      const LineComment& c = project_.Ladder.LineComments[static_cast<size_t>(line)];
      for (int i = 0; i < kCommentTextsPerLine; ++i) Text(p, X0 + 45, T - 4 + 16 * i, QString::fromLatin1(c.text[i]), kOlive);
      p.setPen(linkPen);
      for (int k = 0; k < 3; ++k)
        if (pass[static_cast<size_t>(line)][static_cast<size_t>(k)]) p.drawLine(X0 + 130 + 120 * k, T, X0 + 130 + 120 * k, T + 60);
      continue;
    }
    PaintProgramLine(p, line, row, wire, false);
    if (LiveDisplay()) PaintProgramLine(p, line, row, wire, true);
  }
}

// Contacts sit in columns 0, 2 and 4, and the coil sits in column 6, with J = X0 + 40 + 60*col.
// Every column except 0 starts its wire at J-30, which is the link x (130, 250, 370) of the link
// to its left.
void LadderPainter::PaintProgramLine(QPainter& p, int line, int row, const QPen& wire, bool liveLayer) const {
  const int X0 = x_;
  const int T = 35 + 60 * row;
  const int m = T + 30;
  const int L = project_.Ladder.ProgramIndexOf(line);
  const uint8_t* c = project_.Ladder.Line(L);
  const int symbolMode = session_.SymbolDisplayMode;
  const QPen onPen = run_.SimulationActive ? QPen(kSimGreen, 2) : QPen(kMagenta, 2);
  const QPen erase(Qt::white, 2);
  // Returns a null string when the letter names no kind or no symbol index exists; otherwise it
  // returns the label cut to 8 characters.
  auto symbolOf = [&](uint8_t letter, uint8_t numberChar) {
    const auto k = KindOfLetter(letter);
    const int idx = k ? SymbolIndexOf(*k, NumberOfChar(numberChar)) : -1;
    return idx < 0 ? QString() : QString::fromLatin1(project_.Ladder.Symbols.label[idx]).left(8);
  };
  for (int col = 0; col < 7; col += 2) {
    const int J = X0 + 40 + 60 * col;
    const int left = col == 0 ? J : J - 30;
    const uint8_t* cell = c + CellOffsetOfColumn(col);
    if (col == 6) {
      // A coil cell whose second byte is blank holds no coil.
      if (cell[1] == ' ') continue;
      if (liveLayer) {
        // The live layer redraws the coil only when it is on, using the on pen over the base
        // drawing.
        if (!sim_.ContactOn(project_.Ladder, L, 6, run_.LadderLive)) continue;
        p.setPen(onPen);
      } else {
        p.setPen(wire);
      }
      p.setBrush(Qt::NoBrush);
      p.drawLine(J - 30, m, J + 21, m);
      p.drawEllipse(QRect(J + 21, T + 18, 24, 24));
      p.drawLine(J + 45, m, J + 65, m);
      // The output-type marks and texts are drawn only in the base layer.
      if (liveLayer) continue;
      switch (OutputTypeOfByte(cell[0])) {
        case OutputType::Pulse: Text(p, J + 30, T + 22, QStringLiteral("P"), Qt::black); break;
        case OutputType::Set:
          p.setPen(wire);
          p.drawLine(J + 33, T + 25, J + 30, T + 28);
          p.drawLine(J + 33, T + 25, J + 36, T + 28);
          break;
        case OutputType::Reset:
          p.setPen(wire);
          p.drawLine(J + 33, T + 35, J + 30, T + 32);
          p.drawLine(J + 33, T + 35, J + 36, T + 32);
          break;
        default: break;
      }
      // Symbol display mode 2 hides the element text, mode 1 hides the symbol label, and mode 0
      // shows both.
      if (symbolMode != 2) Text(p, J + 23, T + 1, Q(CoilText(cell)), Qt::black);
      if (symbolMode != 1) Text(p, J + 1, T + 43, symbolOf(cell[1], cell[2]), Qt::black);
      continue;
    }
    if (cell[0] == ' ') continue;
    if (liveLayer) {
      const bool on = sim_.ContactOn(project_.Ladder, L, col, run_.LadderLive);
      // Plain wire cells that are off keep their base drawing. An off contact is first wiped with
      // a white pen wider than the 1-pixel wire, then redrawn below with the wire pen.
      if (cell[0] == '-' && !on) continue;
      if (!on) {  // a failing contact goes back to the normal pen
        p.setPen(erase);
        p.drawLine(left, m, J + 25, m);
        p.drawLine(J + 35, m, J + 90, m);
        p.drawLine(J + 25, m - 15, J + 25, m + 15);
        p.drawLine(J + 35, m - 15, J + 35, m + 15);
      }
      p.setPen(on ? onPen : wire);
    } else {
      p.setPen(wire);
    }
    if (cell[0] == '-') {
      p.drawLine(left, m, J + 90, m);
      continue;
    }
    p.drawLine(left, m, J + 25, m);
    p.drawLine(J + 25, m - 15, J + 25, m + 15);
    p.drawLine(J + 35, m - 15, J + 35, m + 15);
    p.drawLine(J + 35, m, J + 90, m);
    // Inverted contacts get a diagonal stroke across the two bars.
    if (IsInvertedLetter(cell[0])) p.drawLine(J + 35, m - 15, J + 25, m + 15);
    if (liveLayer) continue;
    // Edge contacts 'D' and 'd' show only the first character of their text and no symbol label.
    const bool edge = cell[0] == 'D' || cell[0] == 'd';
    if (symbolMode != 2)
      Text(p, J + 23, T + 1, edge ? Q(ContactText(cell)).left(1) + QLatin1Char(' ') : Q(ContactText(cell)), Qt::black);
    if (symbolMode != 1 && !edge) Text(p, J + 1, T + 43, symbolOf(cell[0], cell[1]), Qt::black);
  }
  // Vertical wires of the link cells.
  const bool simPen = run_.SimulationActive;
  const bool monitorPen = run_.MonitorMode && run_.LadderLive;
  // Vertical link wires are drawn only in the base layer, coloured the same way as in PaintLines.
  if (liveLayer) return;
  p.setPen(simPen ? QPen(kSimGreen, 2) : monitorPen ? QPen(kMagenta, 2) : wire);
  for (int k = 0; k < 3; ++k) {
    const int x = X0 + 130 + 120 * k;
    // Each of the three link bytes selects a full-height wire, a lower half from mid-row down, an
    // upper half down to mid-row, or nothing.
    switch (c[kLinkOffsets[k]]) {
      case junction::Through: p.drawLine(x, T, x, T + 60); break;
      case junction::LowerHalf: p.drawLine(x, m, x, T + 60); break;
      case junction::UpperHalf: p.drawLine(x, T, x, m); break;
      default: break;
    }
  }
}

// Monitor mode takes precedence over simulation in the mode text, and the capacity line appears
// only when ShowCapacity is set.
void LadderPainter::PaintHeader(QPainter& p, const LadderPageTexts& texts) const {
  const QString mode = run_.MonitorMode ? texts.text[TxMonitor] : run_.SimulationActive ? texts.text[TxSimulator] : texts.text[TxProgram];
  Text(p, run_.ScreenWidth - 190, 1, mode, Qt::black);
  if (run_.ShowCapacity) {
    Text(p, x_ + 100, 1, texts.text[TxCapacity], kDarkGreen);
    Text(p, x_ + 180, 1, QString::number(project_.Ladder.FreeSpace()), kWireBlue);
  }
}

// While the ladder is live or monitored, marks show elements that are on in the simulator;
// otherwise they show elements used at least once in the program.
void LadderPainter::PaintStrip(QPainter& p, const LadderPageTexts& texts, fv::StripLines lines) const {
  const bool live = run_.LadderLive || run_.MonitorMode;
  const QColor legendColor = live ? kMagenta : kWireBlue;
  Text(p, 4, lines.Y(0), live ? texts.text[TxStatusOn] : texts.text[TxUsed], legendColor);
  const ElementUsage usage = project_.Ladder.UsageCounts();
  auto on = [&](ElementKind k, int n) { return live ? sim_.ElementOn(k, n) : usage.Of(k, n) >= 1; };
  for (const auto& row : kStripRows) {
    const QString heading = QString::fromLatin1(row.heading);
    QString marks(heading.size(), QChar(' '));
    std::optional<ElementKind> kind;
    // Tracing "I:1234567 Q:12": 'I' selects kind I, digits 1 to 7 mark I1 to I7 in their own
    // columns, then 'Q' switches the kind to Q. Characters whose number is below 1 never get a
    // mark.
    for (int i = 0; i < heading.size(); ++i) {
      const char ch = heading[i].toLatin1();
      if (i + 1 < heading.size() && heading[i + 1] == ':') {
        kind = KindOfLetter(static_cast<uint8_t>(ch));
        continue;
      }
      const int n = NumberOfChar(static_cast<uint8_t>(ch));
      if (kind && n >= 1 && on(*kind, n)) marks[i] = '*';
    }
    Text(p, 4, lines.Y(row.line), heading, Qt::black);
    Text(p, 4, lines.Y(row.line + 1), marks, legendColor);
  }
  // The count of edge contacts appears only when the strip is not live.
  if (!live) {
    Text(p, 4, lines.Y(kStripEdge), QStringLiteral("D:"), Qt::black);
    Text(p, 4, lines.Y(kStripEdge + 1), Fixed("%d  ", usage.edgeContacts), legendColor);
  }
  Text(p, 4, lines.Y(kStripTm2), texts.text[TxTm2], Qt::black);
  Text(p, 4, lines.Y(kStripTerminals), QStringLiteral("S1 S2 S3 S4 S5 S6"), Qt::black);
  // S1..S6, AIN, R1, R2: the drive's own terminals while monitored, else I1..I7, Q1, Q2.
  auto terminal = [&](int t) {
    // Terminal indexes 0 to 5 are S1 to S6, 6 is AIN, and 7 and 8 are R1 and R2. Without a
    // monitored drive, index t below 7 reads I(t+1), so AIN reads I7, and R1 and R2 read Q1 and
    // Q2.
    if (run_.MonitorMode && drive_) return TerminalBitOn(drive_->terminals, t);
    return t < 7 ? on(ElementKind::I, t + 1) : on(ElementKind::Q, t - 6);
  };
  QString terminals;
  // Each mark takes three characters, placing its '*' under the 'S' of each "S1 " in the terminal
  // row.
  for (int t = 0; t < 6; ++t) terminals += terminal(t) ? QStringLiteral("*  ") : QStringLiteral("   ");
  Text(p, 4, lines.Y(kStripTerminals + 1), terminals, legendColor);
  Text(p, 4, lines.Y(kStripOutputs), QStringLiteral("AIN   R1 R2"), Qt::black);
  // The six-character AIN field matches "AIN   ", so the R1 and R2 marks fall under their labels.
  const QString outputs = QString(terminal(6) ? "*     " : "      ") + (terminal(7) ? "*  " : "   ") +
                          (terminal(8) ? "*  " : "   ");
  Text(p, 4, lines.Y(kStripOutputs + 1), outputs, legendColor);
}

// Fills are drawn with multiply composition before the grid lines. MarkStart and MarkEnd are
// 1-based line numbers, and a MarkStart of 0 means no mark; otherwise the cursor cell is tinted on
// the row equal to CursorRow.
void LadderPainter::PaintHighlightAndGrid(QPainter& p, LadderViewRange view, const fv::LadderEditor& editor) const {
  const int X0 = x_;
  const int rows = view.rows;
  p.setCompositionMode(QPainter::CompositionMode_Multiply);
  for (int row = 0; row < rows; ++row) {
    const int line1 = view.top + row + 1;
    const QRect rowRect(X0 + 40, 35 + 60 * row, 420, 60);
    if (editor.MarkStart && line1 >= editor.MarkStart && line1 <= editor.MarkEnd)
      p.fillRect(rowRect, kHighlight);
    else if (row == editor.CursorRow)
      p.fillRect(QRect(X0 + 40 + 60 * editor.CursorColumn, 35 + 60 * row, 60, 60), kHighlight);
  }
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setPen(QPen(kGridGrey, 1, Qt::DotLine));
  const int bottom = 35 + 60 * rows;
  for (int x = X0 + 100; x <= X0 + 400; x += 60) p.drawLine(x, 35, x, bottom + 60);
  for (int row = 1; row < rows; ++row) p.drawLine(X0 + 40, 35 + 60 * row, X0 + 465, 35 + 60 * row);
  // If more lines follow the last visible row, the bottom gets a dotted line; otherwise a thick
  // black end-of-program rule is drawn with a white line just above it.
  if (view.top + rows - 1 < LastLine()) {
    p.drawLine(X0 + 40, bottom, X0 + 465, bottom);
  } else {
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(X0 + 40, bottom - 2, X0 + 465, bottom - 2);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(X0 + 40, bottom, X0 + 465, bottom);
  }
}

// The cursor cell's text is shown, and when it has exactly two characters, a letter and a number,
// that element's symbol label is looked up and padded to 23 characters.
void LadderPainter::PaintCursorElement(QPainter& p, const LadderPageTexts& texts, const fv::LadderEditor& editor) const {
  Text(p, 10, 1, texts.text[TxCoilContact], kDarkGreen);
  Text(p, 10, 16, texts.text[TxSymbol], kDarkGreen);
  const std::string text = editor.CellText(editor.CursorLine(), editor.CursorColumn);
  Text(p, 125, 1, Q(text), kWireBlue);
  QString symbol;
  if (text.size() == 2) {
    const auto k = KindOfLetter(static_cast<uint8_t>(text[0]));
    const int idx = k ? SymbolIndexOf(*k, NumberOfChar(static_cast<uint8_t>(text[1]))) : -1;
    if (idx >= 0) symbol = QString::fromLatin1(project_.Ladder.Symbols.label[idx]);
  }
  Text(p, 97, 16, symbol.leftJustified(23, QChar(' ')), kWireBlue);
}
