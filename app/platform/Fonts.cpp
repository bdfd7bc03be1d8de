// Face-or-twin font selection shared by the pages, the status bar and the pointer shapes.
#include "app/platform/Fonts.h"

#include <QString>
#include <QStringList>

namespace platform {

QFont PageFont(const char* family, const char* twin, int pixelSize) {
  QFont font(QString::fromLatin1(family));
  font.setFamilies({QString::fromLatin1(family), QString::fromLatin1(twin)});
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Normal);
  return font;
}

}  // namespace platform
