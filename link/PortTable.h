// Port numbers 1..8 of the Link dialog and the device behind each.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/SerialPorts.h"

namespace fv::link {

inline constexpr int kPortCount = 8;

class PortTable {
public:
  // Ports 1..n take the given paths in order; the rest stay empty.
  explicit PortTable(const std::vector<std::string>& paths = {});

  // The serial devices of this machine, numbered as they were before (see NumberSerialPorts),
  // unless FV_PORTS lists the paths for ports 1..8 (separated by ':' or ','; tcp:// entries
  // allowed).
  static PortTable Discover();
  static PortTable Discover(const SystemRoots& roots);
  // One path given by hand (fvcli's PORT), described when it is one of the devices found.
  static PortTable ForPath(const std::string& path, const SystemRoots& roots = SystemRoots::FromEnvironment());
  // Splits an FV_PORTS value; "tcp://host:port" entries keep their colons.
  static std::vector<std::string> SplitList(std::string_view list);

  // The path to open for port 1..8 (a USB adapter's stable name); empty when none.
  const std::string& DevicePath(int port) const;
  // What the system says about the device behind the port; null when it is not a serial
  // device found on this machine (a pseudo-terminal, a gateway).
  const PortInfo* Info(int port) const;
  // The RS-485 choice kept with the port.
  bool Rs485(int port) const;
  // The roots the table was discovered with, for keeping a choice with a port.
  const SystemRoots& Roots() const { return roots_; }

private:
  struct Entry {
    std::string path;
    std::optional<PortInfo> info;
    bool rs485 = false;
  };
  std::array<Entry, kPortCount> ports_;
  SystemRoots roots_;
};

// What the Link dialog shows for a port: a short name (the adapter's product, or the device's
// name), the path it opens, and a tip with all the system says; all empty without a device.
struct PortDescription {
  std::string name, path, tip;
};
PortDescription DescribePort(const PortTable& table, int port);

}  // namespace fv::link
