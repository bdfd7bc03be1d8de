// Port numbers 1..8 of the Link dialog and the device path behind each.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace fv::link {

inline constexpr int kPortCount = 8;

class PortTable {
public:
  // Ports 1..n take the given paths in order; the rest stay empty.
  explicit PortTable(const std::vector<std::string>& paths = {});

  // The serial devices found on this machine (/dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*), unless
  // FV_PORTS lists the paths for ports 1..8 (separated by ':' or ','; tcp:// entries allowed).
  static PortTable Discover();
  // Splits an FV_PORTS value; "tcp://host:port" entries keep their colons.
  static std::vector<std::string> SplitList(std::string_view list);

  // The device behind port 1..8; empty when none.
  const std::string& DevicePath(int port) const;

private:
  std::array<std::string, kPortCount> paths_;
};

}  // namespace fv::link
