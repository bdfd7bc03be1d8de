/*
 * Turns a laid-out page into QPainter calls. MakePageFonts sizes each font role by measuring its
 * face at a reference pixel size and scaling, so that the cell height matches the role's height in
 * layout units. ScaleForDevice picks pixels per layout unit for a device resolution. RenderPage
 * walks the page's draw operations in order, multiplying every layout coordinate by the scale.
 * Callers that draw many pages build PageFonts once and pass them in.
 */
#include "print/ui/PageRenderer.h"

#include <QFontMetricsF>
#include <QPen>

#include <cmath>

#include "app/platform/Fonts.h"

namespace fv::print::ui {

namespace {

// Each face is measured at this size and scaled in proportion. Example: a 120 px cell at 100 px
// and a wanted 30 px cell give lround(30 * 100 / 120) = 25 px.
constexpr int kReferencePixels = 100;

QColor ColourOf(Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace

PageFonts MakePageFonts(const Page& page, double pixelsPerUnitY) {
  PageFonts out;
  for (int i = 0; i < kFontRoleCount; ++i) {
    const FontDef& def = page.fonts[static_cast<std::size_t>(i)];
    QFont reference = platform::PageFont(def.face, def.twin, kReferencePixels);
    // The weight is set before measuring, so the metrics are those of the face as drawn; weight
    // 700 and up is bold.
    reference.setWeight(def.weight >= 700 ? QFont::Bold : QFont::Normal);
    const QFontMetricsF m(reference);
    const double cell = m.ascent() + m.descent();
    const double wanted = def.height * pixelsPerUnitY;
    // The floor of 1 keeps a tiny role height from giving a zero pixel size.
    const int pixels = std::max(1, static_cast<int>(std::lround(wanted * kReferencePixels / cell)));
    QFont font = reference;
    font.setPixelSize(pixels);
    out.font[static_cast<std::size_t>(i)] = font;
    // The ascent is taken from the final font because Text operations give the top of the cell,
    // not the baseline.
    out.ascent[static_cast<std::size_t>(i)] = QFontMetricsF(font).ascent();
  }
  return out;
}

DeviceScale ScaleForDevice(int dpiX, int dpiY) {
  bool exact = false;
  const ResolutionSet& set = SelectResolutionSet(dpiX, dpiY, &exact);
  // An exact match uses the set's single S on both axes.
  if (exact) return {&set, set.S, set.S};
  // A layout unit is 1/120 inch on paper.
  return {&set, dpiX / 120.0, dpiY / 120.0};
}

void RenderPage(QPainter& painter, const Page& page, double sx, double sy, const PageFonts* fonts) {
  PageFonts own;
  if (!fonts) {
    own = MakePageFonts(page, sy);
    fonts = &own;
  }
  // Saving and restoring keeps the render hints, pen, brush and font from reaching the caller's
  // painter.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  std::array<QPen, kPenRoleCount> pens;
  for (int i = 0; i < kPenRoleCount; ++i) {
    QPen pen(Qt::black);
    // Pen widths scale with the horizontal factor only and never go below one device pixel.
    pen.setWidthF(std::max(1.0, page.penWidths[static_cast<std::size_t>(i)] * sx));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pens[static_cast<std::size_t>(i)] = pen;
  }
  // -1 forces the first setFont; after that the font changes only when the role changes.
  int currentFont = -1;
  for (const DrawOp& op : page.ops) {
    switch (op.kind) {
      case DrawOp::Kind::Text: {
        const int f = static_cast<int>(op.font);
        if (f != currentFont) {
          painter.setFont(fonts->font[static_cast<std::size_t>(f)]);
          currentFont = f;
        }
        painter.setPen(ColourOf(op.colour));
        // Adding the role's ascent to the top y puts the baseline where the text cell starts at
        // y1.
        painter.drawText(QPointF(op.x1 * sx, op.y1 * sy + fonts->ascent[static_cast<std::size_t>(f)]),
                         QString::fromLatin1(op.text.data(), static_cast<int>(op.text.size())));
        break;
      }
      case DrawOp::Kind::Line:
        painter.setPen(pens[static_cast<std::size_t>(op.pen)]);
        painter.drawLine(QPointF(op.x1 * sx, op.y1 * sy), QPointF(op.x2 * sx, op.y2 * sy));
        break;
      case DrawOp::Kind::Rect:
        painter.setPen(pens[static_cast<std::size_t>(op.pen)]);
        // Rectangles are filled white over what lies beneath, and the brush is cleared at once so
        // later shapes stay unfilled.
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(QPointF(op.x1 * sx, op.y1 * sy), QPointF(op.x2 * sx, op.y2 * sy)));
        painter.setBrush(Qt::NoBrush);
        break;
      case DrawOp::Kind::Ellipse:
        painter.setPen(pens[static_cast<std::size_t>(op.pen)]);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(QPointF(op.x1 * sx, op.y1 * sy), QPointF(op.x2 * sx, op.y2 * sy)));
        break;
    }
  }
  painter.restore();
}

}  // namespace fv::print::ui
