// A printed page as a list of drawing operations in layout units (1/120 inch on paper), built
// from the project for page p. The constants of the five printer resolutions and of the screen
// preview are data; there is one layout routine for all of them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "print/PrintSettings.h"

namespace fv::print {

enum class FontRole : uint8_t { Text, Heading, Number, Mode, Description };
inline constexpr int kFontRoleCount = 5;
// Frame, wire and thin pens; the cell glyphs' 3-, 4- and 5-pen-unit pens.
enum class PenRole : uint8_t { Frame, Wire, Thin, Glyph3, Glyph4, Glyph5 };
inline constexpr int kPenRoleCount = 6;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kTextColour{0, 0, 0};
inline constexpr Rgb kCommentColour{135, 135, 0};
inline constexpr Rgb kSymbolColour{0, 0, 230};

// Constants of one output resolution. S and the pixel constants are in that device's pixels.
struct ResolutionSet {
  int dpi;            // 0 for the screen
  double S;           // pixels per layout unit
  double fontUnit;    // pixels
  double penUnit;     // pixels
  double margin;      // cells, for lines and cells
  double titleMargin; // cells, for the title block texts
  double t0Title, t0Plain;  // first top T0 with / without the title block
  double G;           // gap added per display line
  double H;           // rise of the cell characters
  double N;           // comment nudge
  double C1, C2;      // heading and frame corrections (units)
  double symbolDrop;  // top of a symbol below the base line
};

// The printer sets in the order they are tested, then the default (600 dpi) last.
extern const std::array<ResolutionSet, 5> kPrinterSets;
// The set a device of this resolution prints with: 1200, 360, 180, 300 tested in that order on
// either axis, anything else takes 600. `exact` tells whether one of the five matched.
const ResolutionSet& SelectResolutionSet(int dpiX, int dpiY, bool* exact = nullptr);

struct FontDef {
  const char* face;
  const char* twin;  // metric-compatible stand-in
  double height;     // cell height, layout units
  int weight;        // 400 normal, 700 bold
};

// What differs between the printed page and the screen preview beyond the resolution set.
struct LayoutStyle {
  ResolutionSet set;
  std::array<double, 5> titleRows;  // row lines, units above T + 120
  double remarkLabel;
  std::array<double, 3> remarkTexts;
  std::array<double, 2> remarkRules;
  double commentStep;  // units between a comment line's texts
  double blockPresetHeading, blockUsedHeading, blockPreset;  // units from the margin
  std::array<double, 6> blockRules;
  bool descriptionInModeFont;
  bool outline;  // the preview's page outline, pixels
  double outlineLeft, outlineTop, outlineRight, outlineBottom;
};
LayoutStyle PrinterStyle(const ResolutionSet& set);
LayoutStyle PreviewStyle(bool highResolutionScreen);

struct DrawOp {
  enum class Kind : uint8_t { Text, Line, Rect, Ellipse };
  Kind kind = Kind::Line;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // units; a text's top-left is (x1, y1)
  FontRole font = FontRole::Text;
  PenRole pen = PenRole::Frame;
  Rgb colour = kTextColour;
  std::string text;
};

struct Page {
  double unitPixels = 1;  // S of the set: pixels of its device per unit
  std::array<FontDef, kFontRoleCount> fonts{};
  std::array<double, kPenRoleCount> penWidths{};  // units
  std::vector<DrawOp> ops;
};

// The texts a printout uses (strings 7001..7054, 5043, 8002..8006), looked up once.
class PrintTexts {
 public:
  PrintTexts() = default;
  explicit PrintTexts(const std::function<std::string(int)>& lookup);
  const std::string& Text(int id) const;

 private:
  std::array<std::string, 54> print_{};  // 7001..7054
  std::string select_;                   // 5043
  std::array<std::string, 5> columns_{}; // 8002..8006
  std::string none_;
};

// Everything one page needs; the flags are computed once per run (or per preview recount).
struct PrintJob {
  const ProjectData* project = nullptr;
  PrintOptions options;
  Pagination pages;
  UsedElementFlags used{};
  PassThroughFlags through{};
  const PrintTexts* texts = nullptr;
};
PrintJob MakePrintJob(const ProjectData& project, const PrintOptions& options, PrintRange range,
                      const PrintTexts& texts);

// Page p (0-based) of the job in the given style.
Page BuildPage(const PrintJob& job, const LayoutStyle& style, int p);

// The document name of a print run.
const char* DocumentName(bool ladder);

// "%1d/%d".
std::string PageNumberText(int page, int pages);

}  // namespace fv::print
