// The string table, menus and bitmaps of libfvtexts.so as the program sees them after binding.
#include <QtTest>

#include "app/platform/Texts.h"

#include <algorithm>
#include <set>

using platform::MenuItem;

namespace {

// The described ids: whole ranges less their gaps.
std::vector<int> DescribedIds() {
  // Both ends of a range are included, and the ids in `gaps` are left out.
  struct Range { int first, last; std::set<int> gaps; };
  const Range ranges[] = {
      {1001, 1054, {1019, 1036, 1037, 1038}},
      {2001, 2017, {2012, 2013}},
      {3001, 3021, {3007, 3008, 3013, 3014, 3015}},
      {4001, 4052, {}},
      {5001, 5054, {5032}},
      {6001, 6024, {}},
      {7001, 7054, {}},
      {8001, 8162, {}},
      {9001, 9001, {}},
  };
  std::vector<int> ids;
  for (const Range& r : ranges)
    for (int id = r.first; id <= r.last; ++id)
      if (!r.gaps.count(id)) ids.push_back(id);
  // The ids come out in ascending order because the ranges are listed in ascending order.
  return ids;
}

// A popup as "Title: 101 102 - [109 Co&mpare: 110 111 112] 108": ids in order, "-" for a
// separator, nested popups in brackets.
QString Outline(const MenuItem& popup) {
  QStringList parts;
  for (const MenuItem& item : popup.children) {
    if (item.separator)
      parts << QStringLiteral("-");
    else if (item.IsPopup())
      parts << QStringLiteral("[%1]").arg(QString::number(item.id) + ' ' + Outline(item));
    else
      parts << QString::number(item.id);
  }
  return popup.text + QStringLiteral(": ") + parts.join(' ');
}

// Searches depth first and returns the first non-separator item with the id, or null if there is
// none. It still searches the children of every item it passes.
const MenuItem* FindItem(const std::vector<MenuItem>& items, int id) {
  for (const MenuItem& item : items) {
    if (!item.separator && item.id == id) return &item;
    if (const MenuItem* inner = FindItem(item.children, id)) return inner;
  }
  return nullptr;
}

}  // namespace

class TextsTable : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    std::string error;
    QVERIFY2(platform::BindTexts(&error), error.c_str());
  }

  void holdsExactlyTheDescribedIds() {
    std::vector<int> expected = DescribedIds();
    // Worked from the ranges: 50 + 15 + 16 + 52 + 53 + 24 + 54 + 162 + 1 = 427.
    QCOMPARE(expected.size(), size_t(427));
    // Beside them, the program's own: the names of undo steps, the manual's address when no
    // browser opens it, the print preview's zoom, the word between the print range fields, the
    // communication summaries.
    for (int id = 1101; id <= 1121; ++id) expected.push_back(id);
    for (int id : {1055, 7055, 7056, 7057, 7058}) expected.push_back(id);
    for (int id = 3101; id <= 3109; ++id) expected.push_back(id);
    for (int id : {3120, 3121, 3122, 3123, 3124, 3125, 3126, 3127, 3128, 3129, 3131, 3132}) expected.push_back(id);
    std::sort(expected.begin(), expected.end());
    // Together with the 47 added ids, TextIds must return 474 ids, ascending and without repeats,
    // for the vectors to compare equal.
    QCOMPARE(platform::TextIds(), expected);
    // Every expected id must also have a non-empty text, not just be listed.
    for (int id : expected) QVERIFY2(!platform::Text(id).isEmpty(), qPrintable(QString::number(id)));
  }

  // Each row holds a text byte for byte, keeping its trailing blanks, empty lines and printf-style
  // placeholders as the table stores them.
  void trickyTextsByteForByte_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    auto row = [](int id, const char* bytes) {
      QTest::newRow(qPrintable(QString::number(id))) << id << QByteArray(bytes);
    };
    row(1007, "File Open Dialog ");
    row(1012, "File Save As Dialog ");
    row(5005, "   No Mode   ");
    row(7006, "  Date ");
    row(7008, "  Page:");
    row(1024, "Capacity:     free space.");
    row(5004, "Over Range !!\n\n0~650.00 Hz\n");
    row(5050, "Over Range !!\n\n");
    row(1015, "Error opening file !!\n\nIt is not ZUTH Ferrovane(Ver 1.9)'s file format !!");
    row(1006,
        "ZUTH Files (*.qpr;*.cmp;*.plc)|*.qpr;*.cmp;*.plc|Parameter File (*.qpr)|*.qpr|"
        "Compare File (*.cmp)|*.cmp|Ladder File (*.plc)|*.plc");
    row(1022, "To Delete Line %02d.\nYES ? or NO ?");
    row(6012, "Input '%s' Data Error !!\n\nValue is not range %c to %c.");
    row(3012, "COM%d Port is open fail");
    row(4017,
        "ZUTH**200150:\nHorsepower: 2 HP\nSuitable motor capacity: 1.5 KW\n"
        "Rated output current: 7.5 A\nRated capacity: 2.9 KVA\n"
        "Input voltage: Single-phase or three-phase 200~240V +10%/-15%\n"
        "Output voltage: Three-phase 200-240V\nAllowable momentary power loss time: 2.0 S");
    row(4052,
        "ZUTHF3405500:\nHorsepower: 75 HP\nSuitable motor capacity: 55 KW\n"
        "Rated output current: 128 A\nRated capacity: 110 KVA\n"
        "Input voltage: Three-phase 380~480V +10%/-15%\n"
        "Output voltage: Three-phase 380-480V\nAllowable momentary power loss time: 2.0 S");
    row(4029, "ZUTHD3201100");
    row(8006, "Setting");
    row(8007, "Control Mode");
    row(8044, "DC Injection Brake Level (%)");
    row(8162, "Reset Drive to Factory Settings");
    row(9001, "TM2 Status:");
  }
  void trickyTextsByteForByte() {
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    // A buffer of 1000 holds each whole text. Text() must equal the Latin-1 reading of the same
    // bytes.
    QCOMPARE(QByteArray::fromStdString(platform::TextBytes(id, 1000)), bytes);
    QCOMPARE(platform::Text(id), QString::fromLatin1(bytes));
  }

  void modelAndParameterTextsHaveTheirShape() {
    // Model names are 12 characters; rated-data texts are eight lines led by "<name>:".
    const int names[] = {4001, 4014, 4029, 4040};
    for (int id : names) QCOMPARE(platform::Text(id).size(), 12);
    // Each pair is a rated-data text id and the model-name id its first line must repeat.
    const std::pair<int, int> ratedToName[] = {{4015, 4001}, {4028, 4014}, {4041, 4029}, {4052, 4040}};
    for (auto [rated, name] : ratedToName) {
      QStringList lines = platform::Text(rated).split('\n');
      QCOMPARE(lines.size(), 8);
      QCOMPARE(lines[0], platform::Text(name) + ':');
    }
    // Parameter descriptions go into a 59-character field.
    for (int id = 8007; id <= 8162; ++id) QVERIFY(platform::Text(id).size() <= 59);
  }

  void textBytesIsCutToTheCallersBuffer_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<QByteArray>("bytes");
    // The result is at most bufferSize - 1 bytes, leaving room for a terminator. Text 1018 is 18
    // bytes, so it fits whole in 19 and is cut to "Ru" in 18.
    QTest::newRow("fits") << 1032 << 20 << QByteArray("Ladder Tools");
    QTest::newRow("exactly size-1") << 1018 << 19 << QByteArray("Ladder status: Run");
    QTest::newRow("one over") << 1018 << 18 << QByteArray("Ladder status: Ru");
    // Text 1007 is 17 bytes including its trailing blank. A buffer of 17 allows 16, so the blank
    // is lost to the size limit, not to trimming.
    QTest::newRow("trailing blank cut") << 1007 << 17 << QByteArray("File Open Dialog");
    // A buffer of 15 allows 14 bytes: the 13 of "Over Range !!" plus the first line break.
    QTest::newRow("cut inside line break") << 5004 << 15 << QByteArray("Over Range !!\n");
    // A buffer of 299 returns the whole of text 4052, so that text must be shorter than 299 bytes.
    QTest::newRow("rated data, 299") << 4052 << 299 << platform::Text(4052).toLatin1();
    QTest::newRow("filter, 80") << 1006 << 80 << platform::Text(1006).left(79).toLatin1();
    // Buffers of 1 and 0 both leave no room for text, so the result is empty.
    QTest::newRow("buffer of 1") << 1001 << 1 << QByteArray();
    QTest::newRow("buffer of 0") << 1001 << 0 << QByteArray();
    QTest::newRow("missing id") << 1019 << 80 << QByteArray();
  }
  void textBytesIsCutToTheCallersBuffer() {
    QFETCH(int, id);
    QFETCH(int, bufferSize);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(platform::TextBytes(id, size_t(bufferSize))), bytes);
  }

  void missingTextIsEmpty() {
    QVERIFY(!platform::HasText(1019));
    QVERIFY(platform::Text(1019).isEmpty());
    QVERIFY(platform::HasText(1001));
  }

  void mainMenuStructure() {
    std::vector<MenuItem> menu = platform::Menu(1000);
    QStringList outline;
    for (const MenuItem& popup : menu) {
      // Every top-level entry of menu 1000 must be a popup.
      QVERIFY(popup.IsPopup());
      outline << Outline(popup);
    }
    QCOMPARE(outline, QStringList({
        "&File: 101 102 - [109 Co&mpare: 110 111 112] - 103 104 - 105 106 107 - 108",
        "&Operation: 308 - 305 306 - 307 - 301 302 - 303 304 309 - [310 &Password: 311 312]",
        "&Edit: 207 208 - 201 - 202 206 - 404 405 - 205",
        "&View: 401 402 403 - 407 408 409 - 406",
        "&Help: 901 - 902",
    }));
  }

  void menuTexts_data() {
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("new") << 1000 << 101 << "&New...\tCtrl+N";
    QTest::newRow("compare file") << 1000 << 111 << "&File with File...";
    QTest::newRow("run") << 1000 << 303 << "Ladder R&un !\tCtrl+R";
    QTest::newRow("quit") << 1000 << 309 << "Ladder &Quit\tCtrl+Q";
    QTest::newRow("io status") << 1000 << 401 << "I/&O Status";
    QTest::newRow("help") << 1000 << 901 << "Content\tF1";
    // The cut item is looked up in the separate mark popup, menu 2000.
    QTest::newRow("cut") << 2000 << 20003 << "Cu&t";
  }
  void menuTexts() {
    QFETCH(int, menu);
    QFETCH(int, id);
    QFETCH(QString, text);
    const MenuItem* item = FindItem(platform::Menu(menu), id);
    QVERIFY(item);
    QCOMPARE(item->text, text);
  }

  void markPopupStructure() {
    std::vector<MenuItem> menu = platform::Menu(2000);
    // Menu 2000 has a single top-level popup.
    QCOMPARE(menu.size(), size_t(1));
    QCOMPARE(Outline(menu[0]), QStringLiteral("&Mark: 20001 20002 - 20003 20004 20005"));
  }

  // Menu 3000 does not exist, so the result is an empty vector.
  void unknownMenuIsEmpty() { QVERIFY(platform::Menu(3000).empty()); }

  // A copy of this test program in a folder without libfvtexts.so binds it from the library
  // path when it is there, and otherwise fails in initTestCase with the reason.
  void bindingLooksBesideTheProgramThenOnTheLibraryPath_data() {
    QTest::addColumn<bool>("onLibraryPath");
    QTest::newRow("not found") << false;
    QTest::newRow("found on the library path") << true;
  }
  void bindingLooksBesideTheProgramThenOnTheLibraryPath() {
    QFETCH(bool, onLibraryPath);
    // The folder and the copied program are removed when `dir` goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath("texts_probe");
    // The copy lies in a folder without the library, so binding can only succeed through the
    // library path.
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // For the found case, LD_LIBRARY_PATH points at this program's own folder, where the library
    // lies beside the original. For the other case the variable is removed.
    if (onLibraryPath)
      env.insert("LD_LIBRARY_PATH", QCoreApplication::applicationDirPath());
    else
      env.remove("LD_LIBRARY_PATH");
    probe.setProcessEnvironment(env);
    // The copy runs only missingTextIsEmpty. Its initTestCase does the binding and, on failure,
    // prints the reason to standard output.
    probe.start(copy, {"missingTextIsEmpty"});
    QVERIFY(probe.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput());
    if (onLibraryPath) {
      QVERIFY2(probe.exitCode() == 0, qPrintable(out));
    } else {
      QVERIFY(probe.exitCode() != 0);
      // The message must name the folder that was searched, which is the temporary folder of the
      // copy.
      QVERIFY2(out.contains("not found in " + dir.path() + " nor on the library path"), qPrintable(out));
    }
  }

  void bitmaps() {
    QCOMPARE(platform::Bitmap("AA").size(), QSize(48, 64));
    QCOMPARE(platform::Bitmap("ABOUT02").size(), QSize(102, 102));
    // An unknown bitmap name gives a null pixmap.
    QVERIFY(platform::Bitmap("STARTLOGO").isNull());
  }
};

QTEST_MAIN(TextsTable)
#include "texts_table.moc"
