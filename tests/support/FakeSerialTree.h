// A small /sys and /dev of a technician's laptop for the port listing: USB adapters with their
// sysfs descriptions and /dev/serial/by-id names, native ports with and without a UART, and a
// virtual terminal with no device behind it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fv::test {

class FakeSerialTree {
public:
  FakeSerialTree()
  {
    static int serial = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("fv-serial-tree-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(root_ / "sys/class/tty");
    std::filesystem::create_directories(root_ / "dev/serial/by-id");
    std::filesystem::create_directories(root_ / "config");
  }
  ~FakeSerialTree()
  {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  FakeSerialTree(const FakeSerialTree&) = delete;
  FakeSerialTree& operator=(const FakeSerialTree&) = delete;

  std::string Sys() const { return (root_ / "sys").string(); }
  std::string Dev() const { return (root_ / "dev").string(); }
  std::string Config() const { return (root_ / "config").string(); }

  // A USB serial adapter: the USB device with its strings, the interface, the port with its
  // driver (and latency timer when given), and its by-id name.
  void AddUsb(const std::string& tty, const std::string& usbPath, const std::string& maker, const std::string& product,
              const std::string& serialNumber, const std::string& driver, int latencyMs, const std::string& byId)
  {
    namespace fs = std::filesystem;
    const fs::path usb = root_ / "sys/devices/pci0000:00/usb1" / usbPath;
    Write(usb / "idVendor", "0403");
    if (!maker.empty()) Write(usb / "manufacturer", maker);
    if (!product.empty()) Write(usb / "product", product);
    if (!serialNumber.empty()) Write(usb / "serial", serialNumber);
    const fs::path port = usb / (usbPath + ":1.0") / tty;
    fs::create_directories(port / "tty" / tty);
    fs::create_directories(root_ / "sys/bus/usb-serial/drivers" / driver);
    fs::create_directory_symlink(root_ / "sys/bus/usb-serial/drivers" / driver, port / "driver");
    if (latencyMs >= 0) Write(port / "latency_timer", std::to_string(latencyMs));
    fs::create_directory_symlink(port, port / "tty" / tty / "device");
    fs::create_directory_symlink(port / "tty" / tty, root_ / "sys/class/tty" / tty);
    Write(root_ / "dev" / tty, "");
    if (!byId.empty()) fs::create_symlink("../../" + tty, root_ / "dev/serial/by-id" / byId);
  }
  // A native port; uartType 0 is a port the driver found no UART behind.
  void AddNative(const std::string& tty, int uartType)
  {
    namespace fs = std::filesystem;
    const fs::path platform = root_ / "sys/devices/platform/serial8250";
    const fs::path cls = platform / "tty" / tty;
    fs::create_directories(cls);
    Write(cls / "type", std::to_string(uartType));
    fs::create_directory_symlink(platform, cls / "device");
    fs::create_directory_symlink(cls, root_ / "sys/class/tty" / tty);
    Write(root_ / "dev" / tty, "");
  }
  // A virtual terminal: in the tty class, with no device behind it.
  void AddVirtual(const std::string& tty)
  {
    namespace fs = std::filesystem;
    const fs::path cls = root_ / "sys/devices/virtual/tty" / tty;
    fs::create_directories(cls);
    fs::create_directory_symlink(cls, root_ / "sys/class/tty" / tty);
    Write(root_ / "dev" / tty, "");
  }
  // Unplugged: the adapter's sysfs entries and device files go, as the kernel removes them.
  void Unplug(const std::string& tty, const std::string& byId)
  {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove(root_ / "sys/class/tty" / tty, ec);
    fs::remove(root_ / "dev" / tty, ec);
    if (!byId.empty()) fs::remove(root_ / "dev/serial/by-id" / byId, ec);
  }

  // The device file as a link to a real terminal (a pseudo-terminal standing in for the adapter).
  void PointAt(const std::string& tty, const std::string& target)
  {
    std::error_code ec;
    std::filesystem::remove(root_ / "dev" / tty, ec);
    std::filesystem::create_symlink(target, root_ / "dev" / tty);
  }

private:
  static void Write(const std::filesystem::path& file, const std::string& text)
  {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text << '\n';
  }
  std::filesystem::path root_;
};

}  // namespace fv::test
