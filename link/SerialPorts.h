// The serial devices of this machine as the kernel describes them (sysfs and /dev): USB
// adapters by their stable /dev/serial/by-id name with maker, product, serial number and
// latency timer, native ports only where a UART stands behind them; and the numbers 1..8 the
// Link dialog gives them, kept across re-plugging in a small file of the user's.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace fv::link {

// Where the system's descriptions are read from; tests point these at a tree of their own.
struct SystemRoots {
  std::string sys = "/sys";
  std::string dev = "/dev";
  // The folder that keeps the port numbers; empty: $XDG_CONFIG_HOME/fvstudio, else
  // ~/.config/fvstudio.
  std::string config;

  // The defaults, with FV_SYS_ROOT and FV_DEV_ROOT in place of /sys and /dev when set (for
  // tests that stand in for hardware).
  static SystemRoots FromEnvironment();
  // <config>/ports; empty when there is no home to keep it in.
  std::string PortsFile() const;
};

struct PortInfo {
  std::string kernelName;  // ttyUSB0
  std::string device;      // /dev/ttyUSB0
  std::string stableName;  // /dev/serial/by-id/usb-...; empty when there is none
  std::string maker, product, serial;
  std::string driver;       // ftdi_sio, ch341, cp210x, serial, ...
  std::string latencyFile;  // the adapter's latency_timer in sysfs; empty when it has none
  std::optional<int> latencyMs;
  bool usb = false;

  // The name a port number is kept under, and the path to open: the stable one when there is
  // one, so that the port follows the adapter to another socket.
  const std::string& Key() const { return stableName.empty() ? device : stableName; }
};

// Every serial device found: USB adapters first (by stable name), then native ports with a
// UART behind them in numeric order (ttyS2 before ttyS10).
std::vector<PortInfo> ListSerialPorts(const SystemRoots& roots);
// The device among them that `path` names (its device, its stable name, or a link to either).
std::optional<PortInfo> FindSerialPort(const SystemRoots& roots, const std::string& path);
// The adapter's latency timer as the driver reports it now; none without one.
std::optional<int> ReadLatencyTimer(const PortInfo& port);

inline constexpr int kRememberedPorts = 8;

// Port numbers 1..8 by stable name, with the options kept with each port.
struct PortMemory {
  struct Entry {
    std::string key;
    bool rs485 = false;
    bool operator==(const Entry&) const = default;
  };
  std::array<Entry, kRememberedPorts> ports;

  // A missing or unreadable file is an empty memory.
  static PortMemory Load(const std::string& file);
  // Written beside and renamed, so a program reading it meanwhile sees the old or the new.
  bool Save(const std::string& file) const;
  bool operator==(const PortMemory&) const = default;
};

// A port found and the number it holds (0: none free; a ninth device has none).
struct NumberedPort {
  int number = 0;
  PortInfo info;
  bool rs485 = false;
};

// Gives each device found a number: the one remembered for its stable name, else the lowest
// that neither a device present nor a remembered one holds, else the lowest a device present
// does not hold. `memory` learns the new numbers.
std::vector<NumberedPort> NumberPorts(const std::vector<PortInfo>& found, PortMemory& memory);

// The devices of this machine numbered as the Link dialog shows them; the memory file is
// updated when a device got a new number.
std::vector<NumberedPort> NumberSerialPorts(const SystemRoots& roots);
// Keeps the RS-485 choice with the device behind `key` (a port's stable name or device).
bool RememberRs485(const SystemRoots& roots, const std::string& key, bool rs485);

// The udev rule the package installs for USB adapters' latency timers.
inline constexpr const char* kLatencyRulePath = "/usr/lib/udev/rules.d/60-fvstudio-serial.rules";
// A timer above this holds replies long enough to slow a transfer down.
inline constexpr int kLatencyWarnAboveMs = 2;

}  // namespace fv::link
