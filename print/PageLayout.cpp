// Pages are worked out in the pixels of the chosen constant set (the set's T0, G, H and N are
// pixel values, not units) and stored in units by dividing by S.
#include "print/PageLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ladder/BlockPrintTexts.h"
#include "parameters/Comparison.h"
#include "parameters/ParameterView.h"
#include "project/ParameterTable.h"

namespace fv::print {

namespace {

// dpi, S, font unit, pen unit, margin, title margin, T0 title/plain, G, H, N, C1, C2, symbol drop
constexpr ResolutionSet Printer(int dpi, double s, double fu, double pu, double margin, double t0t,
                                double t0p, double g, double h, double n, double c1, double c2) {
  // The margin argument fills both the margin and the title margin, and the symbol drop comes from
  // h: 2.4 * 132 - 10 = 306.8 for the 1200 dpi set, 2.4 * 40 - 10 = 86 for the 360 dpi set.
  return {dpi, s, fu, pu, margin, margin, t0t, t0p, g, h, n, c1, c2, 2.4 * h - 10};
}

}  // namespace

// The last set (600 dpi) is also the fallback of SelectResolutionSet, which checks only the first
// four directly.
const std::array<ResolutionSet, 5> kPrinterSets = {
    Printer(1200, 10.0, 18.8, 6.66, 2.75, 2400, 600, 480, 132, 4, -4, -4),
    Printer(360, 3.0, 5.64, 2.0, 0.8, 720, 120, 120, 40, 1, 0, 0),
    Printer(180, 1.5, 2.82, 1.0, 0.8, 240, 120, 60, 20, 1, 6, 1),
    Printer(300, 2.5, 4.7, 2.0, 3.0, 480, 120, 120, 33, 1, 0, 0),
    Printer(600, 5.0, 9.4, 3.33, 2.2, 1200, 300, 240, 66, 2, -2, -2),
};

const ResolutionSet& SelectResolutionSet(int dpiX, int dpiY, bool* exact) {
  // The first four sets are tried in order and a match on either axis wins, so 1200 x 600 picks
  // the 1200 set.
  for (std::size_t i = 0; i + 1 < kPrinterSets.size(); ++i) {
    if (dpiX == kPrinterSets[i].dpi || dpiY == kPrinterSets[i].dpi) {
      if (exact) *exact = true;
      return kPrinterSets[i];
    }
  }
  // No match falls back to the 600 set; exact is then true only if 600 was on one axis, so 720 dpi
  // returns this set with exact false. exact may be null.
  if (exact) *exact = dpiX == 600 || dpiY == 600;
  return kPrinterSets.back();
}

LayoutStyle PrinterStyle(const ResolutionSet& set) {
  LayoutStyle s{};
  s.set = set;
  // Title rows are pixel heights above the base line, from the top rule (208) down to the bottom
  // one (52); Frame draws each at base - row.
  s.titleRows = {208, 182, 156, 130, 52};
  s.remarkLabel = 99;
  s.remarkTexts = {124, 98, 72};
  s.remarkRules = {104, 78};
  s.commentStep = 17;
  s.blockPresetHeading = 606;
  s.blockUsedHeading = 810;
  s.blockPreset = 534;
  s.blockRules = {0, 102, 168, 522, 795, 864};
  s.descriptionInModeFont = false;
  s.outline = false;
  return s;
}

LayoutStyle PreviewStyle(bool highResolutionScreen) {
  // The screen keeps the printed proportions of the character rise and the comment nudge (13.2
  // and 0.4 units) at its own scale; its shorter line pitch leaves the symbols 11 pixels below
  // the base line, between the contact and the next line's characters.
  const double lift = highResolutionScreen ? 5 : 0;
  const ResolutionSet screen{0, 0.45, 0.8, 0.4, 16, 16.5, -5 - lift, -85 - lift, 15, 6, 0.18, 0, 0, 11};
  LayoutStyle s = PrinterStyle(screen);
  s.titleRows = {208, 184, 160, 136, 64};
  s.remarkLabel = 106;
  s.remarkTexts = {130, 106, 82};
  s.remarkRules = {112, 88};
  s.commentStep = 15;
  s.blockPresetHeading = 576;
  s.blockUsedHeading = 816;
  s.blockPreset = 480;
  s.blockRules = {0, 102, 168, 468, 807, 864};
  s.descriptionInModeFont = true;
  s.outline = true;
  s.outlineLeft = 120;
  s.outlineTop = 10;
  s.outlineRight = 637;
  // The outline's bottom is only a starting value; GrowOutline lowers it to take in the page's
  // content.
  s.outlineBottom = highResolutionScreen ? 459 : 465;
  return s;
}

PrintTexts::PrintTexts(const std::function<std::string(int)>& lookup) {
  for (int i = 0; i < 54; ++i) print_[static_cast<std::size_t>(i)] = lookup(7001 + i);
  select_ = lookup(5043);
  for (int i = 0; i < 5; ++i) columns_[static_cast<std::size_t>(i)] = lookup(8002 + i);
}

const std::string& PrintTexts::Text(int id) const {
  if (id >= 7001 && id <= 7054) return print_[static_cast<std::size_t>(id - 7001)];
  if (id >= 8002 && id <= 8006) return columns_[static_cast<std::size_t>(id - 8002)];
  if (id == 5043) return select_;
  // Any other id gives none_, so a T() call with an unlisted id returns that member.
  return none_;
}

PrintJob MakePrintJob(const ProjectData& project, const PrintOptions& options, PrintRange range,
                      const PrintTexts& texts) {
  PrintJob job;
  job.project = &project;
  job.options = options;
  job.pages = Paginate(project, options, range);
  job.texts = &texts;
  if (project.LadderPage) {
    job.used = UsedElements(project.Ladder);
    job.through = CommentPassThrough(project.Ladder);
  }
  return job;
}

const char* DocumentName(bool ladder) {
  return ladder ? "ZUTH PLC Ladder Print Lines...." : "ZUTH INV Parameters Print....";
}

std::string PageNumberText(int page, int pages) {
  char text[32];
  // For page 3 of 12 this gives "3/12".
  std::snprintf(text, sizeof text, "%1d/%d", page, pages);
  return text;
}

namespace {

// Each value is a lookup id of PrintTexts, so it must fall in one of the three ranges that
// Text(int) serves.
enum Text : int {
  kTitle = 7001, kCompany = 7002, kProgrammer = 7003, kRemark = 7004, kVersion = 7005, kDate = 7006,
  kPage = 7007, kPageColon = 7008, kFunction = 7009, kLabel = 7010, kMode = 7011, kPreset = 7012,
  kUsed = 7013, kSec = 7025, kMin = 7026, kReset = 7027, kYes = 7028, kNo = 7029, kDirect = 7035,
  kAccDec = 7037, kSetSeg = 7038, kNoMode = 7043, kFwdRev = 7044, kTmCtrl = 7045, kDir = 7046,
  kSelect = 5043,
  kProgram = 7050, kLine = 7051, kFunBlock = 7052, kRe = 7053, kParameterFunction = 7054,
  kDescription = 8002, kCode = 8003, kRange = 8004, kDefault = 8005, kSetting = 8006,
};

constexpr int kPageWidth = 864;  // units, 36 cells
// Cells that get frame verticals: with 24 units a cell these are 0, 48, 672 and 864 units from the
// margin.
constexpr int kFrameCells[4] = {0, 2, 28, 36};

std::string FixedText(const char* buffer, std::size_t size) {
  // Fixed-size buffers need not end in a terminator; strnlen stops at size.
  return std::string(buffer, strnlen(buffer, size));
}

class PageBuilder {
 public:
  PageBuilder(const PrintJob& job, const LayoutStyle& style, int p)
      : job_(job), style_(style), set_(style.set), p_(p) {
    // The set's font and pen sizes are pixels; dividing by S puts the page's fonts and pens in
    // units.
    const double s = set_.S;
    page_.unitPixels = s;
    const double fu = set_.fontUnit / s;
    // GrowOutline indexes this vector by op.font, so its order must follow the FontRole values.
    page_.fonts = {FontDef{"Courier New", "Liberation Mono", fu * 10, 400},
                   FontDef{"Courier New", "Liberation Mono", fu * 12, 700},
                   FontDef{"Courier New", "Liberation Mono", fu * 12, 400},
                   FontDef{"Times New Roman", "Liberation Serif", fu * 12, 400},
                   FontDef{"Times New Roman", "Liberation Serif", fu * 10, 400}};
    // With the preview style, slot 4 takes the font of slot 3.
    if (style.descriptionInModeFont) page_.fonts[4] = page_.fonts[3];
    const double pu = set_.penUnit / s;
    page_.penWidths = {3 * pu, 3 * pu, 2 * pu, 3 * pu, 4 * pu, 5 * pu};
    // t0_ stays in pixels; it is converted wherever it is used.
    t0_ = job.options.Title ? set_.t0Title : set_.t0Plain;
  }

  Page Build() {
    // The outline is pushed first so it is op 0: GrowOutline skips op 0 in its scan and then
    // changes it.
    if (style_.outline) {
      DrawOp r;
      r.kind = DrawOp::Kind::Rect;
      r.x1 = style_.outlineLeft / set_.S;
      r.y1 = style_.outlineTop / set_.S;
      r.x2 = style_.outlineRight / set_.S;
      r.y2 = style_.outlineBottom / set_.S;
      page_.ops.push_back(r);
    }
    const Pagination& pages = job_.pages;
    // A page number outside the pagination yields only the outline (or no ops at all).
    if (p_ < 0 || p_ >= pages.Pages) return std::move(page_);
    Frame();
    // BlockPage is compared with p_ + 1, so it is a 1-based page number.
    if (!pages.Ladder) ParameterPage();
    else if (p_ + 1 == pages.BlockPage) BlockPage();
    else LadderPage();
    if (style_.outline) GrowOutline();
    return std::move(page_);
  }

 private:
  // Units from pixels of the set.
  double U(double px) const { return px / set_.S; }
  // x of cell + offset units, with the 5-pixel nudge.
  double X(double cell, double offset = 0) const {
    // 24 units a cell after the margin plus the offset and 5 pixels in units: margin 2.75, cell 4,
    // S 10 gives 24 * 6.75 + 0.5 = 162.5.
    return 24 * (set_.margin + cell) + offset + 5 / set_.S;
  }
  double TitleX(double offset) const { return 24 * set_.titleMargin + offset + 5 / set_.S; }
  const std::string& T(int id) const { return job_.texts->Text(id); }

  void Text(double x, double y, std::string text, FontRole font, Rgb colour = kTextColour) {
    // Empty texts make no op, so blank title fields or missing lookups leave no trace on the page.
    if (text.empty()) return;
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.x1 = x;
    op.y1 = y;
    op.font = font;
    op.colour = colour;
    op.text = std::move(text);
    page_.ops.push_back(std::move(op));
  }
  void Line(double x1, double y1, double x2, double y2, PenRole pen) {
    DrawOp op;
    op.kind = DrawOp::Kind::Line;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.pen = pen;
    page_.ops.push_back(op);
  }
  void Ellipse(double x1, double y1, double x2, double y2, PenRole pen) {
    // An ellipse is stored with the same corner fields as a line; only the kind of the op just
    // pushed changes.
    Line(x1, y1, x2, y2, pen);
    page_.ops.back().kind = DrawOp::Kind::Ellipse;
  }

  // The screen outline is shorter than a block or parameter page at the screen scale: it grows
  // to hold the page rather than letting the table run out of it.
  void GrowOutline() {
    double bottom = 0;
    // Texts are placed by their top, so their bottom is y1 plus the font height; lines use their
    // lower end.
    for (std::size_t i = 1; i < page_.ops.size(); ++i) {
      const DrawOp& op = page_.ops[i];
      const double y = op.kind == DrawOp::Kind::Text
                           ? op.y1 + page_.fonts[static_cast<std::size_t>(op.font)].height
                           : std::max(op.y1, op.y2);
      bottom = std::max(bottom, y);
    }
    // The outline only grows, ending at least 10 pixels below the lowest content: at the screen's
    // S of 0.45 that is about 22.2 units.
    page_.ops[0].y2 = std::max(page_.ops[0].y2, bottom + 10 / set_.S);
  }

  // ---- page frame ----------------------------------------------------------------------
  void Frame() {
    const std::string number = PageNumberText(p_ + 1, job_.pages.Pages);
    // All title rows are measured upward from this line: at 1200 dpi with a title, (2400 + 120) /
    // 10 = 252, so the top rule is at 44 and the bottom at 200.
    const double base = U(t0_ + 120);  // the line T + 120, in units
    if (!job_.options.Title) {
      // Without a title block only the page label and the page number are drawn, 34 units above
      // the line.
      Text(X(0, 725), base - 34, T(kPageColon), FontRole::Text);
      Text(X(0, 805), base - 34, number, FontRole::Text);
      return;
    }
    const auto& rows = style_.titleRows;
    const double left = X(0), right = X(0, kPageWidth);
    for (double row : rows) Line(left, base - row, right, base - row, PenRole::Frame);
    Line(left, base - rows[0], left, base - rows[4], PenRole::Frame);
    Line(right, base - rows[0], right, base - rows[4], PenRole::Frame);
    // These two dividers stop at rows[3]: they separate the right-hand labels of the first three
    // rows only.
    Line(X(0, 576), base - rows[0], X(0, 576), base - rows[3], PenRole::Frame);
    Line(X(0, 704), base - rows[0], X(0, 704), base - rows[3], PenRole::Frame);
    const auto& titles = job_.project->PrintTitles;
    struct Row { int label; double separator; int field; int rightLabel; std::string rightText; };
    // Each of the three upper rows: label id, x of its divider, index of its title field, right
    // label id and right text; the page number fills the third row's right side.
    const Row content[3] = {{kTitle, 108, 0, kVersion, titles[3]},
                            {kCompany, 178, 1, kDate, titles[4]},
                            {kProgrammer, 148, 2, kPage, number}};
    for (int i = 0; i < 3; ++i) {
      const double top = base - rows[static_cast<std::size_t>(i)];
      const double bottom = base - rows[static_cast<std::size_t>(i) + 1];
      const Row& r = content[i];
      Text(TitleX(29), top + 6, T(r.label), FontRole::Text);
      Line(X(0, r.separator), top, X(0, r.separator), bottom, PenRole::Frame);
      Text(TitleX(r.separator + 29), top + 6, titles[static_cast<std::size_t>(r.field)], FontRole::Text);
      Text(TitleX(605), top + 6, T(r.rightLabel), FontRole::Text);
      Text(TitleX(733), top + 6, r.rightText, FontRole::Text);
    }
    Text(TitleX(29), base - style_.remarkLabel, T(kRemark), FontRole::Text);
    Line(X(0, 118), base - rows[3], X(0, 118), base - rows[4], PenRole::Frame);
    // Title fields 5..7 are the three remark lines, placed at the style's remark heights with two
    // rules between them.
    for (int i = 0; i < 3; ++i)
      Text(TitleX(147), base - style_.remarkTexts[static_cast<std::size_t>(i)],
           titles[5 + static_cast<std::size_t>(i)], FontRole::Text);
    for (double rule : style_.remarkRules) Line(X(0, 118), base - rule, right, base - rule, PenRole::Frame);
  }

  // ---- ladder page ----------------------------------------------------------------------
  double LineTop(int n) const { return t0_ + n * set_.G; }                      // pixels
  double Base(int n) const { return U(LineTop(n) + 120 + 24 * set_.S * (n + 1)); }  // units

  void LadderPage() {
    const Pagination& pages = job_.pages;
    const LadderProgram& program = job_.project->Ladder;
    const bool comments = job_.options.CommentLines;
    // first is the 1-based display line number printed on the page; display index d is first - 1 +
    // n. last is clipped to pages.To.
    const int first = pages.From + p_ * pages.PerPage;
    const int last = std::min(first + pages.PerPage - 1, pages.To);
    const int k = last - first + 1;
    // 1. comment lines
    if (comments) {
      for (int n = 0; n < k; ++n) {
        const int d = first - 1 + n;
        // Only display lines inside the comment array that are comment lines get texts.
        if (d < 0 || d >= kMaxDisplayLines || !program.IsCommentLine(d)) continue;
        const double b = Base(n);
        const LineComment& c = program.LineComments[static_cast<std::size_t>(d)];
        for (int i = 0; i < kCommentTextsPerLine; ++i)
          Text(X(2, 17), b - U(54 * set_.N) + i * style_.commentStep, FixedText(c.text[i], kCommentTextSize),
               FontRole::Text, kCommentColour);
        for (int link = 0; link < 3; ++link)
          if (job_.through[static_cast<std::size_t>(d)][static_cast<std::size_t>(link)])
            Line(X(9 + 6 * link, -3), b - 24, X(9 + 6 * link, -3), b + 48, PenRole::Glyph3);
      }
    }
    // 2. program lines
    for (int n = 0; n < k; ++n) {
      // A display line with no program line behind it gets a negative result or one out of range
      // and is skipped.
      const int line = ProgramLineOfDisplay(program, comments, first - 1 + n);
      if (line >= 0 && line < kProgramLines) ProgramLine(program.Line(line), Base(n));
    }
    // 3. numbers, rail wires, frame verticals
    for (int n = 0; n < k; ++n) {
      const double b = Base(n);
      char number[8];
      std::snprintf(number, sizeof number, "%03d", first + n);
      Text(X(0, 6), b, number, FontRole::Number);
      const int line = ProgramLineOfDisplay(program, comments, first - 1 + n);
      if (line >= 0 && line < kProgramLines) {
        const uint8_t* c = program.Line(line);
        // Rail stubs: cells 2..4 when the first contact is set, 25..28 when a coil is set.
        if (c[kContactOffsets[0]] != ' ') Line(X(2), b + 12, X(4), b + 12, PenRole::Wire);
        if (c[kCoilKindOffset] != ' ') Line(X(25), b + 12, X(28), b + 12, PenRole::Wire);
      }
      // The top of line n; its frame verticals are 72 units tall, matching the line pitch.
      const double top = U(LineTop(n) + 120 + 24 * set_.S * n);
      for (int cell : kFrameCells) Line(X(cell), top, X(cell), top + 72, PenRole::Frame);
    }
    // 4. symbols
    if (job_.options.Symbol) {
      for (int n = 0; n < k; ++n) {
        const int line = ProgramLineOfDisplay(program, comments, first - 1 + n);
        if (line < 0 || line >= kProgramLines) continue;
        const uint8_t* c = program.Line(line);
        const double top = Base(n) + U(set_.symbolDrop);
        for (int i = 0; i < 3; ++i)
          Symbol(program, c[kContactOffsets[i]], c[kContactOffsets[i] + 1], X(3 + 6 * i), top);
        Symbol(program, c[kCoilKindOffset], c[kCoilNumberOffset], X(22), top);
      }
    }
    // 5. headings and the closing of the frame
    const double tp = t0_ - set_.G / 2 + 12 * set_.N;
    // C1 and C2 are added after the conversion, so they count in units.
    const double headingTop = U(tp + 110 - set_.H) + set_.C1;
    Text(X(0, 3), headingTop, T(kLine), FontRole::Heading);
    Text(X(4, 3), headingTop, T(kProgram), FontRole::Heading);
    const double rule = U(tp + 120) + 9 + set_.C2;
    Line(X(0), rule, X(36), rule, PenRole::Frame);
    for (int cell : kFrameCells) Line(X(cell), rule, X(cell), U(tp + 120) + 45 + set_.C2, PenRole::Frame);
    // tk + 24 * k is the top of the line after the last one, so the stubs reach 12 units either
    // side of it and the closing rule sits just under.
    const double tk = U(t0_ + k * set_.G + 120);
    for (int cell : kFrameCells) Line(X(cell), tk + 24 * k - 12, X(cell), tk + 24 * k + 12, PenRole::Frame);
    Line(X(0), tk + 24 * k + 13, X(36), tk + 24 * k + 13, PenRole::Frame);
  }

  void Symbol(const LadderProgram& program, uint8_t letter, uint8_t number, double x, double top) {
    const auto kind = KindOfLetter(letter);
    // An unknown letter or a kind/number with no symbol slot draws nothing.
    if (!kind) return;
    const int slot = SymbolIndexOf(*kind, NumberOfChar(number));
    if (slot < 0) return;
    Text(x, top, FixedText(program.Symbols.label[slot], kSymbolTextSize), FontRole::Text, kSymbolColour);
  }

  // A wire spans one cell (24 units), starting 3 units left of the cell so that neighbouring wires
  // meet.
  void Wire(int column, double b) { Line(X(column, -3), b + 12, X(column, 21), b + 12, PenRole::Glyph3); }
  // Characters stand set_.H pixels above the base line, converted to units.
  void Char(double x, double b, uint8_t ch) { Text(x, b - U(set_.H), std::string(1, static_cast<char>(ch)), FontRole::Heading); }

  void ProgramLine(const uint8_t* c, double b) {
    for (int i = 0; i < 3; ++i) {
      const uint8_t kind = c[kContactOffsets[i]];
      const uint8_t number = c[kContactOffsets[i] + 1];
      // Contact i uses cells kc and nc; for i = 0 these are 4 and 5, with wires 6..8 after it and
      // the next contact's lead wire at cell 9 (its kc - 1).
      const int kc = 4 + 6 * i, nc = kc + 1;
      // '-' is a plain wire through the contact's three cells instead of a contact.
      if (kind == '-') {
        Wire(kc - 1, b);
        Wire(kc, b);
        Wire(nc, b);
      } else if (kind != ' ') {
        const double x = X(kc);
        Line(x - 27, b + 12, x + 16, b + 12, PenRole::Glyph3);
        Line(x + 32, b + 12, x + 48, b + 12, PenRole::Glyph3);
        Line(x + 16, b, x + 16, b + 24, PenRole::Glyph5);
        Line(x + 32, b, x + 32, b + 24, PenRole::Glyph5);
        // The diagonal between the two bars is drawn only for inverted letters.
        if (IsInvertedLetter(kind)) Line(x + 32, b + 8, x + 16, b + 16, PenRole::Glyph3);
        Char(x + 5, b, kind);
        // A number of '-' leaves the contact without its number character.
        if (number != '-') Char(X(nc, -1), b, number);
      }
      // The wires on to the next contact also follow a '-' wire, as long as the number byte is not
      // blank.
      if (kind != ' ' && number != ' ')
        for (int w = 0; w < 3; ++w) Wire(nc + 1 + w, b);
      const double lx = X(9 + 6 * i, -3);
      switch (c[kLinkOffsets[i]]) {
        // Through spans from the line top (b - 24) to the next line's top (b + 48); the halves
        // split at the wire height b + 12.
        case junction::Through: Line(lx, b - 24, lx, b + 48, PenRole::Glyph3); break;
        case junction::LowerHalf: Line(lx, b + 12, lx, b + 48, PenRole::Glyph3); break;
        case junction::UpperHalf: Line(lx, b - 24, lx, b + 12, PenRole::Glyph3); break;
        default: break;
      }
    }
    // Without a coil the line ends at its links.
    if (c[kCoilKindOffset] == ' ') return;
    Wire(22, b);
    const double x = X(23);
    Line(x - 51, b + 12, x + 12, b + 12, PenRole::Glyph3);
    Line(x + 36, b + 12, x + 48, b + 12, PenRole::Glyph3);
    Ellipse(x + 12, b, x + 36, b + 24, PenRole::Glyph5);
    Char(x + 5, b, c[kCoilKindOffset]);
    Char(X(24, -7), b, c[kCoilNumberOffset]);
    const double m = X(22);
    // The output-type mark is drawn in cell 22, in front of the coil.
    switch (OutputTypeOfByte(c[kCoilTypeOffset])) {
      case OutputType::Normal:
        Line(m - 3, b + 12, m + 12, b + 12, PenRole::Glyph3);
        Line(m + 12, b + 2, m + 22, b + 2, PenRole::Glyph4);
        Line(m + 12, b + 2, m + 12, b + 22, PenRole::Glyph4);
        Line(m + 12, b + 22, m + 22, b + 22, PenRole::Glyph4);
        break;
      case OutputType::Set:
        Line(m + 6, b + 5, m + 12, b + 2, PenRole::Glyph4);
        Line(m + 12, b + 2, m + 18, b + 5, PenRole::Glyph4);
        break;
      case OutputType::Reset:
        Line(m + 6, b + 17, m + 12, b + 20, PenRole::Glyph4);
        Line(m + 12, b + 20, m + 18, b + 17, PenRole::Glyph4);
        break;
      case OutputType::Pulse: Char(m + 5, b, 'P'); break;
      case OutputType::None: break;
    }
  }

  // ---- function-block page -------------------------------------------------------------
  double RowTop(double u, double r) const { return u + 24 * r - 24; }

  void BlockPage() {
    // Row 1 sits on u; RowTop moves 24 units a row, so row r is at u + 24 * (r - 1).
    const double u = U(t0_ + 120);
    Text(X(0, 6), RowTop(u, 1), T(kFunction), FontRole::Text);
    Text(X(4, 12), RowTop(u, 1), T(kLabel), FontRole::Text);
    Text(X(13, -12), RowTop(u, 1), T(kMode), FontRole::Text);
    Text(X(0, style_.blockPresetHeading), RowTop(u, 1), T(kPreset), FontRole::Text);
    Text(X(0, style_.blockUsedHeading), RowTop(u, 1), T(kUsed), FontRole::Text);
    Line(X(0), u + 18, X(0, kPageWidth), u + 18, PenRole::Frame);
    // The column rules have a fixed length, whatever number of rows follows.
    for (double rule : style_.blockRules) Line(X(0, rule), u - 3, X(0, rule), u + 1035, PenRole::Frame);

    BlockPrintWords w;
    w.sec = T(kSec); w.min = T(kMin); w.reset = T(kReset); w.direct = T(kDirect); w.select = T(kSelect);
    w.accDec = T(kAccDec); w.setSeg = T(kSetSeg); w.fwdRev = T(kFwdRev); w.tmCtrl = T(kTmCtrl);
    w.dir = T(kDir); w.re = T(kRe);

    const LadderProgram& program = job_.project->Ladder;
    // r is a fractional row counter: each preset text line advances it by 0.9 and each kind ends
    // with a rule and 0.5 more, so two entries of one text each put their rows at 2 and 2.9, the
    // rule at u + 24 * 3.8 - 18, and the next kind starts at 4.3.
    double r = 2;
    for (const FunctionBlockKindInfo& s : kFunctionBlockKinds) {
      const FunctionBlockTable& table = program.*(s.table);
      const int index = BlockKindIndex(s.kind);
      for (int n = 1; n <= s.entries; ++n) {
        const double top = RowTop(u, r);
        if (n == 1) Text(X(0, 6), top, T(s.texts.printName), FontRole::Text);
        char label[16];
        // The entry number is printed in hex, so entry 10 ends in "A".
        std::snprintf(label, sizeof label, "%c%1X", InfoOf(s.kind).upper, n);
        Text(X(5, 3), top, label, FontRole::Text);
        const int mode = StoredBlockMode(s.kind, table[n]);
        // Mode m in 1..modes uses text id printMode + m - 1 (mode 1 is printMode itself); any
        // other stored mode prints the no-mode text.
        Text(X(7, 6), top, mode >= 1 && mode <= s.modes ? T(s.texts.printMode + mode - 1) : T(kNoMode),
             FontRole::Mode);
        const bool used = job_.used[static_cast<std::size_t>(index)][static_cast<std::size_t>(n)];
        Text(X(34), top, used ? T(kYes) : T(kNo), FontRole::Text);
        const std::vector<std::string> presets = BlockPresetPrintTexts(s.kind, table[n], w);
        for (const std::string& text : presets) {
          Text(X(0, style_.blockPreset), RowTop(u, r), text, FontRole::Text);
          r += 0.9;
        }
      }
      Line(X(0), u + 24 * r - 18, X(36), u + 24 * r - 18, PenRole::Thin);
      r += 0.5;
    }
    const double tpp = t0_ - set_.G / 2 + 42 * set_.N;
    Text(X(0, 3), U(tpp + 110 - set_.H) + set_.C1 - 6, T(kFunBlock), FontRole::Heading);
  }

  // ---- parameter page ------------------------------------------------------------------
  struct Column { double rule; std::string heading; };
  using RowTexts = std::vector<std::string>;

  void ParameterPage() {
    const ProjectData& project = *job_.project;
    std::vector<Column> columns;
    columns.push_back({0, T(kDescription)});
    columns.push_back({345, T(kCode)});
    auto name = [&](int k, std::size_t cut) {
      return CapText(project.CompareSourceNames[static_cast<std::size_t>(k)], cut);
    };
    // kind 0 is the plain parameter table; kinds 1..3 take the comparison columns, and every other
    // value also gets the plain columns.
    const int kind = project.CompareDocument ? project.CompareKind : 0;
    switch (kind) {
      // Kinds 1 and 2 cut source names to 21 characters; kind 3 fits three sources and cuts them
      // to 10.
      case 1: columns.push_back({406, T(kDefault)}); columns.push_back({635, name(0, 21)}); break;
      case 2: columns.push_back({406, name(0, 21)}); columns.push_back({635, name(1, 21)}); break;
      case 3:
        columns.push_back({406, T(kDefault)});
        columns.push_back({504, name(0, 10)});
        columns.push_back({624, name(1, 10)});
        columns.push_back({744, name(2, 10)});
        break;
      default:
        columns.push_back({406, T(kRange)});
        columns.push_back({576, T(kDefault)});
        columns.push_back({720, T(kSetting)});
    }
    const std::vector<RowTexts> rows = ParameterRows(kind);

    const double u = U(t0_ + 120);
    Text(X(0, 3), u - 34, T(kParameterFunction), FontRole::Heading);
    RowTexts headings;
    for (const Column& c : columns) headings.push_back(c.heading);
    // The header row is row 1 and takes the frame pen under it.
    TableRow(columns, headings, u, 1, true, false);
    // Page p lists rows p * PerPage onward, at most PerPage of them: with 20 per page, page index
    // 1 shows rows 20..39.
    const int first = p_ * job_.pages.PerPage;
    const int last = std::min(first + job_.pages.PerPage, static_cast<int>(rows.size()));
    // Body rows start at 2.3 and step 1.55 rows apart, so they are taller than the block page's
    // rows.
    double r = 2.3;
    for (int i = first; i < last; ++i, r += 1.55)
      TableRow(columns, rows[static_cast<std::size_t>(i)], u, r, i + 1 == last, true);
  }

  void TableRow(const std::vector<Column>& columns, const RowTexts& texts, double u, double r,
                bool lastRow, bool body) {
    const double top = RowTop(u, r);
    // A row's lower rule is 0.9 row below its text, less 17 units; the header and the page's last
    // row get the frame pen, other rows the thin one.
    const double under = u + 24 * (r + 0.9) - 17;
    Line(X(0), under, X(0, kPageWidth), under, lastRow || !body ? PenRole::Frame : PenRole::Thin);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const double x = X(0, columns[c].rule);
      // The first column's rule and the right edge take the frame pen, the inner rules the thin
      // one.
      Line(x, top - 18, x, under, c == 0 ? PenRole::Frame : PenRole::Thin);
      const FontRole font = body && c == 0 ? FontRole::Description : FontRole::Text;
      // A row with fewer texts than columns leaves the rest blank, so an empty row draws only its
      // rules.
      if (c < texts.size()) Text(x + 6, top, texts[c], font);
    }
    Line(X(0, kPageWidth), top - 18, X(0, kPageWidth), under, PenRole::Frame);
  }

  std::vector<RowTexts> ParameterRows(int kind) const {
    const ProjectData& project = *job_.project;
    std::vector<RowTexts> rows;
    if (kind == 0) {
      auto view = std::make_unique<parameters::ViewTexts>();
      // The listed rows come first in the view texts, so the first ListedRowCount entries are the
      // page's rows.
      parameters::BuildViewTexts(project, false, *view);
      const int count = parameters::ListedRowCount(project);
      for (int i = 0; i < count; ++i) {
        const parameters::ViewRow& v = (*view)[static_cast<std::size_t>(i)];
        rows.push_back({v.Description, v.Code, v.Range, v.Default, v.Setting});
      }
      return rows;
    }
    // The rows the page lists: the comparison texts, one per marked entry of the row list.
    auto listed = std::make_unique<parameters::CompareTexts>();
    parameters::BuildCompareTexts(project, *listed);
    const int count = parameters::ListedRowCount(project);
    for (int i = 0; i < count; ++i) {
      const parameters::CompareRow& row = (*listed)[static_cast<std::size_t>(i)];
      // A row with a negative Group becomes an empty row: rules only, no texts.
      if (row.Group < 0) {
        rows.emplace_back();
        continue;
      }
      // A source that is not present prints as an empty cell.
      auto value = [&](int k) {
        return project.CompareSourcePresent[static_cast<std::size_t>(k)] ? row.Values[static_cast<std::size_t>(k)]
                                                                          : std::string();
      };
      RowTexts t{row.Description, row.Code};
      // Kind 2 has no default column; kinds 1 and 3 print the default and then one or three
      // sources.
      if (kind == 2) {
        t.push_back(value(0));
        t.push_back(value(1));
      } else {
        t.push_back(row.Default);
        for (int k = 0; k < (kind == 3 ? 3 : 1); ++k) t.push_back(value(k));
      }
      rows.push_back(std::move(t));
    }
    return rows;
  }

  const PrintJob& job_;
  const LayoutStyle& style_;
  const ResolutionSet& set_;
  int p_;
  double t0_ = 0;
  Page page_;
};

}  // namespace

Page BuildPage(const PrintJob& job, const LayoutStyle& style, int p) {
  // Each page gets a fresh builder that keeps references to job and style, so both must stay alive
  // for the whole call.
  return PageBuilder(job, style, p).Build();
}

}  // namespace fv::print
