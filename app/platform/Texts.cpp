// Binds libfvtexts.so and answers look-ups by number from the resources it registers. The
// string table and menus are parsed once at binding and stay read-only for the whole run.
#include "app/platform/Texts.h"

#include "app/platform/Decorations.h"
#include "app/platform/Fields.h"

#include "app/TextTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QUiLoader>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace platform {
namespace {

// The string table every look-up reads. Bind fails when this resource is missing or empty, and
// only loading the library puts it under ":/fvtexts/".
constexpr char kStringsPath[] = ":/fvtexts/strings/strings.txt";

// Menu ids are used unpadded, so menu 1000 reads ":/fvtexts/menus/menu_1000.txt".
QString MenuPath(int id) { return QStringLiteral(":/fvtexts/menus/menu_%1.txt").arg(id); }
// Pads the id to three digits, so dialog 4 becomes "dialog_004.ui". DialogIds parses the same form
// back.
QString DialogPath(int id) {
  return QStringLiteral(":/fvtexts/dialogs/dialog_%1.ui").arg(id, 3, 10, QLatin1Char('0'));
}

std::string_view ByteView(const QByteArray& data) {
  return std::string_view(data.constData(), size_t(data.size()));
}

// Lines "POPUP <id> \"text\"", "ITEM <id> \"text\"", "SEPARATOR", nested by two blanks.
std::vector<MenuItem> ParseMenu(const QByteArray& data) {
  std::vector<MenuItem> top;
  std::vector<std::vector<MenuItem>*> stack{&top};  // stack[d] receives items of depth d
  for (const std::string& line : fv::SplitSourceLines(ByteView(data))) {
    if (fv::IsSkippableSourceLine(line)) continue;
    // Depth is indent/2, so four blanks give depth 2 and an odd indent of three rounds down to
    // depth 1.
    size_t indent = line.find_first_not_of(' ');
    size_t depth = indent / 2;
    // A line may go at most one level below the last popup opened. A skipped line adds nothing and
    // leaves the stack as it was.
    if (depth >= stack.size()) continue;  // deeper than any open popup: malformed
    // Closes popups deeper than this line. It also drops any pointer into an earlier sibling's
    // children before the push_back below can move that sibling.
    stack.resize(depth + 1);
    MenuItem item;
    std::string rest = line.substr(indent);
    if (rest.rfind("SEPARATOR", 0) == 0) {
      item.separator = true;
      stack[depth]->push_back(std::move(item));
      continue;
    }
    bool popup = rest.rfind("POPUP ", 0) == 0;
    if (!popup && rest.rfind("ITEM ", 0) != 0) continue;
    // The id is the text between the keyword's space and the opening quote. "POPUP 109
    // \"Co&mpare\"" gives atoi("109 ") = 109, while "POPUP \"File\"" leaves an empty id and atoi
    // gives 0.
    size_t idStart = rest.find(' ') + 1;
    size_t quote = rest.find('"', idStart);
    if (quote == std::string::npos) continue;
    item.id = std::atoi(rest.substr(idStart, quote - idStart).c_str());
    auto text = fv::ReadQuotedText(rest, quote);
    if (!text) continue;
    // Bytes are decoded as Latin-1, one character per byte, as Text does.
    item.text = QString::fromLatin1(text->data(), qsizetype(text->size()));
    stack[depth]->push_back(std::move(item));
    // The popup's children take the following lines one level deeper. The next line at this depth
    // or shallower removes this pointer through the resize before its parent vector grows.
    if (popup) stack.push_back(&stack[depth]->back().children);
  }
  return top;
}

// Everything parsed at binding; only read afterwards.
struct Catalogue {
  fv::TextTable texts;
  std::map<int, std::vector<MenuItem>> menus;
};

QByteArray ReadResource(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Written once by the first successful BindTexts; the library is never unloaded.
const Catalogue*& BoundCatalogue() {
  // Null until a bind succeeds; the catalogue it points to is never freed.
  static const Catalogue* catalogue = nullptr;
  return catalogue;
}

// Before a successful bind every look-up sees this empty catalogue, so texts and menus come back
// empty rather than failing.
const Catalogue& Bound() {
  static const Catalogue empty;
  const Catalogue* c = BoundCatalogue();
  return c ? *c : empty;
}

// Tries the library beside the executable first, but only when a QCoreApplication exists, since
// applicationDirPath needs one. It then tries the plain name "fvtexts", which QLibrary resolves
// with the platform's prefix and suffix on the library path. Each failed attempt's errorString is
// gathered into the reason, joined by "; ".
std::pair<bool, std::string> Bind() {
  QString own;
  if (QCoreApplication::instance())
    own = QCoreApplication::applicationDirPath() + QStringLiteral("/libfvtexts.so");
  QString reasons;
  bool loaded = false;
  if (!own.isEmpty() && QFileInfo::exists(own)) {
    // QLibrary's destructor does not unload, so the library and its registered resources stay
    // after lib goes out of scope.
    QLibrary lib(own);
    loaded = lib.load();
    if (!loaded) reasons = lib.errorString();
  }
  if (!loaded) {
    QLibrary lib(QStringLiteral("fvtexts"));
    loaded = lib.load();
    if (!loaded) {
      if (!reasons.isEmpty()) reasons += QStringLiteral("; ");
      reasons += lib.errorString();
    }
  }
  if (!loaded) {
    QString where = own.isEmpty() ? QStringLiteral("not found on the library path")
                                  : QStringLiteral("not found in %1 nor on the library path")
                                        .arg(QFileInfo(own).path());
    return {false, (where + QStringLiteral(" (") + reasons + ')').toStdString()};
  }
  // The string table is required here, while the menus below are optional.
  QByteArray strings = ReadResource(QString::fromLatin1(kStringsPath));
  if (strings.isEmpty())
    return {false, "it holds no string table"};
  auto c = std::make_unique<Catalogue>();
  c->texts = fv::TextTable::Parse(ByteView(strings));
  // A missing menu resource leaves no entry, so Menu answers empty for it.
  for (int id : {1000, 2000}) {
    QByteArray menu = ReadResource(MenuPath(id));
    if (!menu.isEmpty()) c->menus[id] = ParseMenu(menu);
  }
  // Published only once parsing is complete. Releasing the unique_ptr lets the catalogue live for
  // the whole run.
  BoundCatalogue() = c.release();
  return {true, {}};
}

}  // namespace

bool BindTexts(std::string* error) {
  // Bind runs once, on the first call, through static initialisation. A failure is remembered too,
  // so later calls report the same error without retrying.
  static const std::pair<bool, std::string> result = Bind();
  if (!result.first && error) *error = result.second;
  return result.first;
}

bool HasText(int id) { return Bound().texts.Has(id); }

std::vector<int> TextIds() { return Bound().texts.Ids(); }

QString Text(int id) {
  const std::string* text = Bound().texts.Find(id);
  if (!text) return {};
  return QString::fromLatin1(text->data(), qsizetype(text->size()));
}

std::string TextBytes(int id, size_t bufferSize) {
  const std::string* text = Bound().texts.Find(id);
  // bufferSize counts the terminating NUL: 20 yields at most 19 bytes. Below 2 there is no room
  // for any character, and 0 would underflow bufferSize - 1.
  if (!text || bufferSize < 2) return {};
  return text->substr(0, bufferSize - 1);
}

std::vector<MenuItem> Menu(int menuId) {
  auto it = Bound().menus.find(menuId);
  // Returns a copy of the parsed tree.
  return it == Bound().menus.end() ? std::vector<MenuItem>{} : it->second;
}

bool HasDialog(int id) { return QFileInfo::exists(DialogPath(id)); }

std::vector<int> DialogIds() {
  std::vector<int> ids;
  // Exactly three digits, matching DialogPath's padding; other files in the folder are ignored.
  static const QRegularExpression name(QStringLiteral("^dialog_(\\d{3})\\.ui$"));
  for (const QString& file : QDir(QStringLiteral(":/fvtexts/dialogs")).entryList(QDir::Files)) {
    auto match = name.match(file);
    if (match.hasMatch()) ids.push_back(match.captured(1).toInt());
  }
  // Sorted numerically so the result is ascending whatever order the directory lists.
  std::sort(ids.begin(), ids.end());
  return ids;
}

QWidget* LoadDialog(int id, QWidget* parent) {
  QFile file(DialogPath(id));
  // A missing template yields nullptr.
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  QUiLoader loader;
  // QUiLoader gives the built widget parent as its parent, so the widget is owned by parent when
  // one is given.
  QWidget* window = loader.load(&file, parent);
  FitTitle(window);
  ShowReadOnlyFields(window);
  return window;
}

// Control finds children by this name.
QString ControlName(int controlId) { return QStringLiteral("id%1").arg(controlId); }

QPixmap Bitmap(const QString& name) {
  return QPixmap(QStringLiteral(":/fvtexts/bitmaps/%1.png").arg(name));
}

}  // namespace platform
