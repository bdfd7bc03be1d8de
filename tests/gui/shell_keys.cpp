// The toolkit's keys map onto the virtual-key numbers the key rules are written with.
#include "app/KeyCodes.h"
#include "app/platform/Keys.h"

#include <QKeyEvent>
#include <QtTest>

using namespace fv::app;

class ShellKeysTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Each row holds a toolkit key, the modifiers as an int, and the expected virtual-key number.
  void mapsToVirtualKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("vk");
    const int none = Qt::NoModifier, pad = Qt::KeypadModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("Control") << int(Qt::Key_Control) << ctrl << int(VkControl);
    QTest::newRow("LetterN") << int(Qt::Key_N) << ctrl << int('N');
    QTest::newRow("LetterZ") << int(Qt::Key_Z) << none << int('Z');
    QTest::newRow("Digit7") << int(Qt::Key_7) << none << int('7');
    // The same Qt key 7 gives a different number once the keypad flag is set, so the modifiers
    // take part in the mapping.
    QTest::newRow("Keypad7") << int(Qt::Key_7) << pad << 103;
    QTest::newRow("F1") << int(Qt::Key_F1) << none << int(VkF1);
    QTest::newRow("F12") << int(Qt::Key_F12) << none << int(VkF12);
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << none << 33;
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << none << 34;
    QTest::newRow("Up") << int(Qt::Key_Up) << pad << 38;  // arrows may carry the keypad flag
    QTest::newRow("Down") << int(Qt::Key_Down) << none << 40;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << 46;
    QTest::newRow("Insert") << int(Qt::Key_Insert) << none << 45;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << pad << 13;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << 27;
    // Minus is split by the keypad flag, unlike the arrow keys, which keep their number with or
    // without it.
    QTest::newRow("KeypadMinus") << int(Qt::Key_Minus) << pad << int(VkSubtract);
    QTest::newRow("Minus") << int(Qt::Key_Minus) << none << int(VkOemMinus);
    // A key with no mapping gives 0.
    QTest::newRow("Unknown") << int(Qt::Key_VolumeUp) << none << 0;
  }
  void mapsToVirtualKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, vk);
    // The event is built without text, so the mapping has only the key and the modifiers to work
    // from.
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(platform::VirtualKey(event), vk);
  }
};

QTEST_MAIN(ShellKeysTest)
#include "shell_keys.moc"
