// Pointer artwork: an arrow with a small badge telling what a click does, crossed out where the
// selected tool does not apply.
#include "ladder/ui/LadderCursors.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

#include "app/platform/Fonts.h"

namespace ladderui {

namespace {

// The kinds of picture drawn in the small box at the lower right of the arrow.
enum Badge { None, Cell, Contact, ContactNot, Coil, Wire, Link, Delete, InsertLine, Comment, Right, Edge, EdgeNot };
// Per shape: its badge, a letter printed at the top of the box (0 for none), and whether the red
// refusal sign is drawn over it.
struct ShapeInfo {
  Badge badge;
  char letter;
  bool refused;
};

// Index = shape id.
constexpr std::array<ShapeInfo, kPointerShapeCount + 1> kShapes = {{
    {None, 0, false},         {Cell, 0, false},         {Cell, 0, true},          {Contact, 'I', false},
    {None, 0, true},          {Contact, 'Q', false},    {Contact, 'M', false},    {Contact, 'T', false},
    {Contact, 'C', false},    {Cell, 0, false},         {Contact, 'G', false},    {Edge, 'D', false},
    {ContactNot, 'I', false}, {ContactNot, 'Q', false}, {ContactNot, 'M', false}, {ContactNot, 'T', false},
    {ContactNot, 'C', false}, {Cell, 0, false},         {ContactNot, 'G', false}, {EdgeNot, 'D', false},
    {Wire, 0, false},         {Wire, 0, true},          {Link, 0, false},         {Link, 0, true},
    {Coil, 0, false},         {Right, 0, true},         {Delete, 0, false},       {Delete, 0, true},
    {InsertLine, 0, false},   {InsertLine, 0, true},    {Comment, 0, false},      {Comment, 0, true},
    {Contact, 'H', false},    {ContactNot, 'H', false}, {Contact, 'F', false},    {ContactNot, 'F', false},
    {Cell, 0, true},
}};

// The tip of the arrow is at (0, 0), which PointerShape also uses as the hotspot; the white
// outline keeps the black arrow visible on dark backgrounds.
void DrawArrow(QPainter& p) {
  QPainterPath arrow;
  arrow.moveTo(0, 0);
  arrow.lineTo(0, 16);
  arrow.lineTo(4, 12);
  arrow.lineTo(7, 19);
  arrow.lineTo(9, 18);
  arrow.lineTo(6, 11);
  arrow.lineTo(11, 11);
  arrow.closeSubpath();
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::black);
  p.drawPath(arrow);
}

void DrawBadge(QPainter& p, const ShapeInfo& s) {
  // A 19 x 17 box whose right and bottom edges end at 31 and 31 on the 32 x 32 pixmap.
  const QRect r(12, 14, 19, 17);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(r);
  const QPen wire(QColor(0, 0, 255), 1), bar(Qt::black, 2);
  // The contact wire runs 11 pixels below the box top, which leaves the upper strip free for the
  // letter.
  const int m = r.top() + 11;
  switch (s.badge) {
    case Cell:
      p.setPen(QPen(QColor(0, 128, 128), 1, Qt::DotLine));
      p.drawRect(r.adjusted(3, 3, -3, -3));
      break;
    case Contact: case ContactNot: case Edge: case EdgeNot:
      p.setPen(wire);
      p.drawLine(r.left() + 1, m, r.left() + 6, m);
      p.drawLine(r.left() + 12, m, r.right() - 1, m);
      p.setPen(bar);
      p.drawLine(r.left() + 6, m - 4, r.left() + 6, m + 4);
      p.drawLine(r.left() + 12, m - 4, r.left() + 12, m + 4);
      // The inverted kinds add a diagonal from the top of the right bar to the bottom of the left
      // bar, like the STR NOT picture of the contact dialog.
      if (s.badge == ContactNot || s.badge == EdgeNot) p.drawLine(r.left() + 12, m - 4, r.left() + 6, m + 4);
      break;
    case Coil:
      p.setPen(wire);
      p.drawLine(r.left() + 1, m - 2, r.left() + 5, m - 2);
      p.setPen(bar);
      p.setBrush(Qt::NoBrush);
      // The coil is a 10 x 10 circle, with a short wire stub leading into its left side.
      p.drawEllipse(QRect(r.left() + 5, r.top() + 3, 10, 10));
      break;
    case Wire:
      p.setPen(QPen(QColor(0, 0, 255), 2));
      p.drawLine(r.left() + 2, r.center().y(), r.right() - 2, r.center().y());
      break;
    case Link:
      p.setPen(QPen(QColor(0, 0, 255), 2));
      p.drawLine(r.center().x(), r.top() + 2, r.center().x(), r.bottom() - 2);
      break;
    case Delete:
      p.setPen(QPen(Qt::black, 2));
      p.drawLine(r.left() + 4, r.top() + 3, r.right() - 4, r.bottom() - 3);
      p.drawLine(r.right() - 4, r.top() + 3, r.left() + 4, r.bottom() - 3);
      break;
    case InsertLine:
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(r.left() + 3, r.top() + 4, r.right() - 3, r.top() + 4);
      p.drawLine(r.left() + 3, r.bottom() - 4, r.right() - 3, r.bottom() - 4);
      p.setPen(QPen(QColor(0, 150, 0), 2));
      p.drawLine(r.center().x(), r.top() + 5, r.center().x(), r.bottom() - 5);
      p.drawLine(r.left() + 6, r.center().y(), r.right() - 6, r.center().y());
      break;
    case Comment:
      p.setPen(QPen(QColor(135, 135, 0), 1));
      for (int y = r.top() + 4; y < r.bottom() - 2; y += 4) p.drawLine(r.left() + 3, y, r.right() - 3, y);
      break;
    case Right:
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(r.left() + 3, r.center().y(), r.right() - 5, r.center().y());
      p.drawLine(r.right() - 3, r.top() + 3, r.right() - 3, r.bottom() - 3);
      break;
    case None: break;
  }
  // The letter is centred in an 8-pixel-high strip along the top of the box, above the contact
  // drawing at m.
  if (s.letter) {
    QFont f = platform::PageFont("Arial", "Liberation Sans", 8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(r.left() + 1, r.top(), r.width() - 2, 8), Qt::AlignCenter, QString(QChar(s.letter)));
  }
}

// A red circle with a slash, drawn last so that it covers the badge of a refused shape.
void DrawRefused(QPainter& p) {
  const QRect r(14, 14, 16, 16);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(220, 0, 0), 2));
  p.drawEllipse(r);
  p.drawLine(r.left() + 3, r.bottom() - 3, r.right() - 3, r.top() + 3);
}

}  // namespace

QPixmap PointerShapePixmap(int id) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  // Id 0 and any id beyond kPointerShapeCount give a fully transparent pixmap.
  if (id < 1 || id > kPointerShapeCount) return pm;
  // kShapes has kPointerShapeCount + 1 entries, so the id indexes it directly; entry 0 is not used
  // here.
  const ShapeInfo& s = kShapes[static_cast<size_t>(id)];
  QPainter p(&pm);
  DrawArrow(p);
  if (s.badge != None) DrawBadge(p, s);
  if (s.refused) DrawRefused(p);
  return pm;
}

QCursor PointerShape(int id) {
  // Id 0 and ids out of range give the system arrow instead of a drawn shape.
  if (id < 1 || id > kPointerShapeCount) return QCursor(Qt::ArrowCursor);
  // The hotspot (0, 0) is the tip of the drawn arrow.
  return QCursor(PointerShapePixmap(id), 0, 0);
}

}  // namespace ladderui
