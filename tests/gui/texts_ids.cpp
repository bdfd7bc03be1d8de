// Every text, message, dialog, menu and bitmap the program's sources ask for by a literal
// number (or a named constant of an *Ids.h header) exists in libfvtexts.so.
#include <QtTest>

#include <QDirIterator>
#include <QRegularExpression>

#include "app/CommandIds.h"
#include "app/platform/Texts.h"
#include "ladder/FunctionBlockKind.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace {

// What a look-up call's argument names.
enum class Kind { Text, Caption, Dialog, Menu, Bitmap };

// Pairs one look-up function with the zero-based positions of its arguments that hold ids, and
// what each of those ids names.
struct Call {
  QString function;
  std::vector<std::pair<int, Kind>> args;  // argument index -> what it names
};

const std::vector<Call>& Calls() {
  // Every name that the pattern in MissingIds can match needs a row here, because MissingIds looks
  // the row up by name and uses it directly. MessageText checks only argument 1, since its
  // argument 0 is the text itself.
  static const std::vector<Call> calls = {
      {"Text", {{0, Kind::Text}}},
      {"TextBytes", {{0, Kind::Text}}},
      {"HasText", {{0, Kind::Text}}},
      {"Message", {{0, Kind::Text}, {1, Kind::Caption}}},
      {"MessageText", {{1, Kind::Caption}}},
      {"LoadDialog", {{0, Kind::Dialog}}},
      {"LoadedDialog", {{0, Kind::Dialog}}},
      {"RunMessageDialog", {{0, Kind::Dialog}}},
      {"HasDialog", {{0, Kind::Dialog}}},
      {"Menu", {{0, Kind::Menu}}},
      {"Bitmap", {{0, Kind::Bitmap}}},
  };
  return calls;
}

// Named constants "Name = 123" of the id headers; a name given two values is left out.
std::map<QString, int> Constants(const QStringList& headers) {
  // Matches an identifier, '=', a decimal number, then ',', ';' or '}'. So "kSaveQuestion = 1002;"
  // and "kTimeOutDialog = 5," match, while values written as expressions or in hex are not
  // collected.
  static const QRegularExpression def(QStringLiteral("\\b([A-Za-z_]\\w*)\\s*=\\s*(\\d+)\\s*[,;}]"));
  std::map<QString, int> found;
  std::set<QString> ambiguous;
  for (const QString& text : headers) {
    for (auto it = def.globalMatch(text); it.hasNext();) {
      auto m = it.next();
      int value = m.captured(2).toInt();
      auto [pos, inserted] = found.emplace(m.captured(1), value);
      // A name repeated with the same value is kept. With A = 1 in one header and A = 2 in
      // another, A is marked, so calls using A go unchecked rather than being checked against the
      // wrong number.
      if (!inserted && pos->second != value) ambiguous.insert(m.captured(1));
    }
  }
  // Names are erased only after every header has been read, so the order of the headers does not
  // matter.
  for (const QString& name : ambiguous) found.erase(name);
  return found;
}

// Splits the argument list that starts after the '(' at `open`; empty when unbalanced.
QStringList Arguments(const QString& text, qsizetype open) {
  QStringList args;
  // `depth` counts open brackets of all three kinds, and only a comma at depth 0 ends an argument.
  int depth = 0;
  QString current;
  bool quoted = false;
  for (qsizetype i = open; i < text.size(); ++i) {
    QChar c = text[i];
    // Inside a string literal, brackets and commas are plain text. A backslash copies the next
    // character too, so \" does not end the literal.
    if (quoted) {
      current += c;
      if (c == '\\' && i + 1 < text.size()) current += text[++i];
      else if (c == '"') quoted = false;
      continue;
    }
    // The opening quote itself falls through and is appended to `current` by the else branch
    // below.
    if (c == '"') quoted = true;
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      // A closing bracket at depth 0 ends the call. For MessageText(text.arg(f(1, 2)), 0, …) the
      // inner brackets raise the depth, so the arguments are "text.arg(f(1, 2))", "0",
      // "Icon::Warning" and "Buttons::Ok".
      if (depth == 0) {
        args << current.trimmed();
        return args;
      }
      --depth;
    }
    if (c == ',' && depth == 0) {
      args << current.trimmed();
      current.clear();
    } else {
      current += c;
    }
  }
  // Reaching the end of the text without the closing bracket gives an empty list, so MissingIds
  // skips every argument index of that call.
  return {};
}

std::optional<int> Number(const QString& arg, const std::map<QString, int>& constants) {
  static const QRegularExpression literal(QStringLiteral("^\\d+$"));
  // Only the last part of a qualified name is looked up. "ids::kTimeOutDialog" finds
  // "kTimeOutDialog", which is 5 in the scanner test.
  static const QRegularExpression name(QStringLiteral("^(?:[A-Za-z_]\\w*::)*([A-Za-z_]\\w*)$"));
  if (literal.match(arg).hasMatch()) return arg.toInt();
  auto m = name.match(arg);
  if (m.hasMatch()) {
    auto it = constants.find(m.captured(1));
    if (it != constants.end()) return it->second;
  }
  return std::nullopt;  // a variable or an expression: checked by the tests of its caller
}

// "file:line: Function(arg) names missing text 1234" for every unknown id in `text`.
QStringList MissingIds(const QString& file, const QString& text,
                       const std::map<QString, int>& constants, int* checked = nullptr) {
  // The look-behind rejects a name preceded by a word character, '.' or '>', so item.Text(7),
  // status->Message(…) and longer names ending in "Text" are not matched. A "platform::" prefix is
  // allowed.
  static const QRegularExpression call(
      QStringLiteral("(?<![\\w.>])(?:platform::)?(Text|TextBytes|HasText|Message|MessageText|"
                     "LoadDialog|LoadedDialog|RunMessageDialog|HasDialog|Menu|Bitmap)\\s*\\("));
  // Only a quoted bare word is checked as a bitmap name. Any other argument is passed over.
  static const QRegularExpression bitmapName(QStringLiteral("^\"(\\w+)\"$"));
  QStringList missing;
  for (auto it = call.globalMatch(text); it.hasNext();) {
    auto m = it.next();
    QStringList args = Arguments(text, m.capturedEnd());
    const Call* call = nullptr;
    for (const Call& c : Calls())
      if (c.function == m.captured(1)) call = &c;
    for (auto [index, kind] : call->args) {
      // Skips argument positions the call does not have, including every position when Arguments
      // returned an empty list.
      if (index >= args.size()) continue;
      // The line number is the count of newlines before the match plus one. Text(1019) on the
      // snippet's first line gives "x.cpp:1", and the arguments are rejoined with ", ".
      QString where = QStringLiteral("%1:%2: %3(%4)")
                          .arg(file)
                          .arg(text.left(m.capturedStart()).count('\n') + 1)
                          .arg(m.captured(1), args.join(", "));
      if (kind == Kind::Bitmap) {
        auto b = bitmapName.match(args[index]);
        if (b.hasMatch() && platform::Bitmap(b.captured(1)).isNull())
          missing << where + " names a missing bitmap";
        continue;
      }
      std::optional<int> id = Number(args[index], constants);
      // Arguments that cannot be resolved are neither reported nor counted in `checked`.
      if (!id) continue;
      if (checked) ++*checked;
      // Dialog ids are checked against the templates, menu ids must give at least one item, and
      // text ids need a text. A caption id may also be 0, as in MessageText(…, 0, …) in the
      // scanner test.
      bool ok = kind == Kind::Dialog    ? platform::HasDialog(*id)
                : kind == Kind::Menu    ? !platform::Menu(*id).empty()
                : kind == Kind::Caption ? (*id == 0 || platform::HasText(*id))
                                        : platform::HasText(*id);
      if (!ok) missing << where + QStringLiteral(" names missing id %1").arg(*id);
    }
  }
  return missing;
}

QString RepoRoot() {
  // FV_SOURCE_DIR is a macro set at build time, so the test reads the source tree it was built
  // from.
  return QStringLiteral(FV_SOURCE_DIR);
}

}  // namespace

class TextsIds : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    std::string error;
    QVERIFY2(platform::BindTexts(&error), error.c_str());
  }

  // The scanner itself, on a snippet with known good and bad ids.
  void scannerFindsUnknownIds() {
    // The two snippets give kSaveQuestion = 1002, kTimeOutDialog = 5 and kNoSuch = 77.
    std::map<QString, int> constants = Constants({"constexpr int kSaveQuestion = 1002;\n"
                                                  "enum DialogId { kTimeOutDialog = 5, kNoSuch = 77 };"});
    const QString snippet =
        "platform::Text(1001); Text(1019);\n"
        "TextBytes(kSaveQuestion, 80); TextBytes(8007 + row, 60);\n"
        "Message(1002, 1036, Icon::Question, Buttons::YesNo);\n"
        "MessageText(text.arg(f(1, 2)), 0, Icon::Warning, Buttons::Ok);\n"
        "RunMessageDialog(ids::kTimeOutDialog, this); LoadDialog(kNoSuch, this);\n"
        "item.Text(7); status->Message(3, 4, 5, 6); Menu(2000); Menu(3000);\n"
        "Bitmap(\"AA\"); Bitmap(\"NOPE\");\n";
    QStringList missing = MissingIds("x.cpp", snippet, constants);
    // The calls left out of this list show what passes. 1001 and 1002 exist, 8007 + row is an
    // expression, a caption of 0 is allowed, template 5 exists, member calls are not matched, menu
    // 2000 exists, and bitmap "AA" exists.
    QCOMPARE(missing, QStringList({
        "x.cpp:1: Text(1019) names missing id 1019",
        "x.cpp:3: Message(1002, 1036, Icon::Question, Buttons::YesNo) names missing id 1036",
        "x.cpp:5: LoadDialog(kNoSuch, this) names missing id 77",
        "x.cpp:6: Menu(3000) names missing id 3000",
        "x.cpp:7: Bitmap(\"NOPE\") names a missing bitmap",
    }));
  }

  // Menu 1000's ids are the client's commands: each item and numbered popup is routed, and
  // every routed command other than the recent files and the ladder tools has its item.
  void mainMenuIdsAreTheCommandIds() {
    std::vector<int> menuIds;
    // The recursion walks nested popups, so both a popup's own id and its children count.
    // Separators and items with id 0 are skipped.
    std::function<void(const std::vector<platform::MenuItem>&)> collect =
        [&](const std::vector<platform::MenuItem>& items) {
          for (const auto& item : items) {
            if (!item.separator && item.id != 0) menuIds.push_back(item.id);
            collect(item.children);
          }
        };
    collect(platform::Menu(1000));
    std::vector<int> routed;
    for (int id : fv::app::kAllCommands)
      if (!fv::app::IsRecentFileCommand(id) && !fv::app::IsToolCommand(id)) routed.push_back(id);
    // Sorting makes the comparison independent of order, but duplicates still count: an id shown
    // twice in the menu fails.
    std::sort(menuIds.begin(), menuIds.end());
    std::sort(routed.begin(), routed.end());
    QCOMPARE(menuIds, routed);
  }

  // The function-block table names its texts by id: every mode description of every kind.
  void functionBlockTextsExist() {
    for (const fv::FunctionBlockKindInfo& k : fv::kFunctionBlockKinds) {
      // A kind with 0 modes still needs one dialog-mode text, while the print-mode loop below runs
      // k.modes times. With 3 modes, dialogMode through dialogMode+2 and printMode through
      // printMode+2 are checked; with 0 modes, only dialogMode.
      const int modes = std::max(k.modes, 1);
      for (int m = 0; m < modes; ++m) QVERIFY2(platform::HasText(k.texts.dialogMode + m), k.name);
      QVERIFY2(platform::HasText(k.texts.printName), k.name);
      QVERIFY2(platform::HasText(k.texts.write), k.name);
      for (int m = 0; m < k.modes; ++m) QVERIFY2(platform::HasText(k.texts.printMode + m), k.name);
    }
  }

  void everyIdTheProgramAsksForExists() {
    const QString root = RepoRoot();
    // Stops early, showing the root path, if the table's source file is not there. A wrong
    // FV_SOURCE_DIR therefore fails instead of passing after scanning no files.
    QVERIFY2(QFileInfo::exists(root + "/resources/fvtexts/strings/strings.txt"), qPrintable(root));
    const QStringList folders = {"app", "project", "link", "ladder", "simulator", "parameters",
                                 "monitor", "print", "resources"};
    QStringList sources, idHeaders;
    std::vector<std::pair<QString, QString>> texts;
    for (const QString& folder : folders) {
      QDirIterator it(root + '/' + folder, {"*.cpp", "*.h"}, QDir::Files,
                      QDirIterator::Subdirectories);
      while (it.hasNext()) {
        QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        QString text = QString::fromUtf8(f.readAll());
        // Any file whose name contains "Ids" supplies constants, and it is scanned for calls as
        // well.
        if (QFileInfo(path).fileName().contains("Ids")) idHeaders << text;
        // Paths are made relative to the root, so a failure names, for example, "app/…" instead of
        // a full path.
        texts.emplace_back(QDir(root).relativeFilePath(path), text);
      }
    }
    std::map<QString, int> constants = Constants(idHeaders);
    QStringList missing;
    int checked = 0;
    // `checked` adds up the resolved ids across all files, and qInfo reports the total next to the
    // file count.
    for (const auto& [file, text] : texts) missing << MissingIds(file, text, constants, &checked);
    qInfo("%d ids checked in %d files", checked, int(texts.size()));
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
  }
};

QTEST_MAIN(TextsIds)
#include "texts_ids.moc"
