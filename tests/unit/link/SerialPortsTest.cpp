// The serial ports of a laptop as sysfs and /dev describe them, and the port numbers 1..8 kept
// across re-plugging.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "link/PortTable.h"
#include "link/SerialPorts.h"
#include "tests/support/FakeSerialTree.h"

namespace fv::link {
namespace {

// By-id names that the tree links to ttyUSB1 and ttyUSB0; they are the ports' stable names and the
// keys they are listed and numbered by.
constexpr const char* kFtdiId = "usb-FTDI_FT232R_USB_UART_A10KXYZ1-if00-port0";
constexpr const char* kCh340Id = "usb-1a86_USB_Serial-if00-port0";

// Builds a tree whose entries are added out of the expected order, so the listing's own sorting
// and filtering are what the tests check.
class SerialPortsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // As the assertions read them back, the arguments include the maker, product, serial number,
    // driver, a latency timer of 16 ms (-1 for none) and the by-id name.
    tree_.AddUsb("ttyUSB1", "1-2", "FTDI", "FT232R USB UART", "A10KXYZ1", "ftdi_sio", 16, kFtdiId);
    tree_.AddUsb("ttyUSB0", "1-1", "", "USB Serial", "", "ch341-uart", -1, kCh340Id);
    // ttyS10 is added before ttyS2 and is still listed after it, so native ports are ordered by
    // number, not as text.
    tree_.AddNative("ttyS10", 4);
    tree_.AddNative("ttyS2", 4);
    tree_.AddNative("ttyS1", 0);  // no UART behind it
    tree_.AddVirtual("tty0");
    roots_.sys = tree_.Sys();
    roots_.dev = tree_.Dev();
    roots_.config = tree_.Config();
  }
  std::string ById(const char* name) const { return tree_.Dev() + "/serial/by-id/" + name; }

  test::FakeSerialTree tree_;
  SystemRoots roots_;
};

TEST_F(SerialPortsTest, UsbAdaptersFirstByStableNameThenNativePortsWithAUart)
{
  // USB adapters come first, keyed by their by-id path and sorted by it; the native ports with a
  // UART follow, and ttyS1 and the virtual tty0 are left out.
  const std::vector<PortInfo> ports = ListSerialPorts(roots_);
  std::vector<std::string> keys;
  for (const PortInfo& p : ports) keys.push_back(p.Key());
  EXPECT_EQ(keys, (std::vector<std::string>{ById(kCh340Id), ById(kFtdiId), tree_.Dev() + "/ttyS2",
                                            tree_.Dev() + "/ttyS10"}));
  const PortInfo& ftdi = ports[1];
  EXPECT_TRUE(ftdi.usb);
  EXPECT_EQ(ftdi.device, tree_.Dev() + "/ttyUSB1");
  EXPECT_EQ(ftdi.maker, "FTDI");
  EXPECT_EQ(ftdi.product, "FT232R USB UART");
  EXPECT_EQ(ftdi.serial, "A10KXYZ1");
  EXPECT_EQ(ftdi.driver, "ftdi_sio");
  EXPECT_EQ(ftdi.latencyMs, 16);
  EXPECT_EQ(ReadLatencyTimer(ftdi), 16);
  // A CH340 has no latency timer and no serial number.
  EXPECT_EQ(ports[0].latencyMs, std::nullopt);
  EXPECT_EQ(ports[0].serial, "");
  EXPECT_FALSE(ports[2].usb);
}

TEST_F(SerialPortsTest, FindsADeviceByItsNameOrItsStableName)
{
  // Either the kernel name or the by-id path finds the same entry; a port without a UART and a
  // path outside the tree find nothing.
  EXPECT_EQ(FindSerialPort(roots_, tree_.Dev() + "/ttyUSB1")->stableName, ById(kFtdiId));
  EXPECT_EQ(FindSerialPort(roots_, ById(kFtdiId))->device, tree_.Dev() + "/ttyUSB1");
  EXPECT_FALSE(FindSerialPort(roots_, tree_.Dev() + "/ttyS1"));
  EXPECT_FALSE(FindSerialPort(roots_, "/dev/pts/7"));
}

TEST_F(SerialPortsTest, NumbersFollowTheAdapterAcrossReplugging)
{
  // The first Discover hands out 1 upward in listing order and keeps the numbers under the config
  // root, so each later Discover on the same roots starts from them.
  PortTable first = PortTable::Discover(roots_);
  EXPECT_EQ(first.DevicePath(1), ById(kCh340Id));
  EXPECT_EQ(first.DevicePath(2), ById(kFtdiId));
  EXPECT_EQ(first.DevicePath(3), tree_.Dev() + "/ttyS2");
  EXPECT_EQ(first.DevicePath(4), tree_.Dev() + "/ttyS10");
  ASSERT_NE(first.Info(2), nullptr);
  EXPECT_EQ(first.Info(2)->maker, "FTDI");

  // The CH340 unplugged: its number stays free for it, nobody moves up.
  tree_.Unplug("ttyUSB0", kCh340Id);
  PortTable without = PortTable::Discover(roots_);
  EXPECT_EQ(without.DevicePath(1), "");
  EXPECT_EQ(without.DevicePath(2), ById(kFtdiId));

  // A new adapter meanwhile takes a number nobody held.
  tree_.AddUsb("ttyUSB0", "1-3", "Silicon Labs", "CP2102", "0001", "cp210x", -1, "usb-Silicon_Labs_CP2102-if00-port0");
  PortTable other = PortTable::Discover(roots_);
  // The new adapter gets 5, the first number nobody holds; 1 stays reserved for the absent
  // adapter.
  EXPECT_EQ(other.DevicePath(5), ById("usb-Silicon_Labs_CP2102-if00-port0"));
  EXPECT_EQ(other.DevicePath(1), "");

  // Back in another socket, under another kernel name: port 1 again.
  tree_.AddUsb("ttyUSB2", "1-4", "", "USB Serial", "", "ch341-uart", -1, kCh340Id);
  PortTable back = PortTable::Discover(roots_);
  // The number is matched by stable name, so a new kernel name and socket still give port 1, and
  // Info points at the new device.
  EXPECT_EQ(back.DevicePath(1), ById(kCh340Id));
  EXPECT_EQ(back.Info(1)->device, tree_.Dev() + "/ttyUSB2");
  EXPECT_EQ(back.DevicePath(5), ById("usb-Silicon_Labs_CP2102-if00-port0"));
}

TEST(PortNumbers, ANinthDeviceTakesTheNumberOfAnAbsentOneAndATenthNone)
{
  PortMemory memory;
  std::vector<PortInfo> found;
  for (int i = 0; i < 8; ++i) found.push_back(PortInfo{.device = "/dev/ttyUSB" + std::to_string(i)});
  NumberPorts(found, memory);
  // Two unplugged, two new ones and one more than there are numbers.
  found.erase(found.begin() + 2, found.begin() + 4);
  for (const char* d : {"/dev/ttyACM0", "/dev/ttyACM1", "/dev/ttyACM2"}) found.push_back(PortInfo{.device = d});
  // Of the eight numbers, 3 and 4 belonged to the removed ttyUSB2 and ttyUSB3; the result follows
  // the order of found.
  const std::vector<NumberedPort> n = NumberPorts(found, memory);
  ASSERT_EQ(n.size(), 9u);
  EXPECT_EQ(n[0].number, 1);
  EXPECT_EQ(n[2].number, 5);  // ttyUSB4 keeps 5
  // With every number held, ttyACM0 and ttyACM1 take the numbers of the two absent ports, and
  // ttyACM2 gets 0, meaning no number at all.
  EXPECT_EQ(n[6].number, 3);
  EXPECT_EQ(n[7].number, 4);
  EXPECT_EQ(n[8].number, 0);
  // The memory is indexed by number minus one; ttyUSB2's claim on 3 has been given up to ttyACM0.
  EXPECT_EQ(memory.ports[2].key, "/dev/ttyACM0");
}

TEST_F(SerialPortsTest, Rs485ChoiceIsKeptWithThePort)
{
  PortTable table = PortTable::Discover(roots_);
  EXPECT_FALSE(table.Rs485(2));
  // The choice is stored against the number of the given path, so a fresh Discover shows it for
  // port 2 and not for port 1.
  EXPECT_TRUE(RememberRs485(roots_, table.DevicePath(2), true));
  EXPECT_TRUE(PortTable::Discover(roots_).Rs485(2));
  EXPECT_FALSE(PortTable::Discover(roots_).Rs485(1));
  // A device without a number keeps nothing.
  EXPECT_FALSE(RememberRs485(roots_, "/dev/ttyNONE", true));
  const PortMemory m = PortMemory::Load(roots_.PortsFile());
  EXPECT_EQ(m.ports[1].key, ById(kFtdiId));
  EXPECT_TRUE(m.ports[1].rs485);
}

TEST(PortMemoryFile, DamagedLinesAreLeftOut)
{
  test::FakeSerialTree tree;
  const std::string file = tree.Config() + "/ports";
  // Of these lines only "2, ttyS0, rs485" is kept: the comment line is skipped, 9 and 0 lie
  // outside 1..8, "x" has no number and "3" has an empty key.
  std::ofstream(file) << "# comment\n9\t/dev/x\n0\t/dev/y\n2\t/dev/ttyS0\trs485\nx\n3\t\n";
  const PortMemory m = PortMemory::Load(file);
  EXPECT_EQ(m.ports[1].key, "/dev/ttyS0");
  EXPECT_TRUE(m.ports[1].rs485);
  for (size_t i : {0u, 2u, 3u, 4u, 5u, 6u, 7u}) EXPECT_EQ(m.ports[i].key, "") << i;
  // Saving and loading again gives an equal memory, so keys and rs485 flags survive the round
  // trip.
  EXPECT_TRUE(m.Save(file));
  EXPECT_EQ(PortMemory::Load(file), m);
}

}  // namespace
}  // namespace fv::link
