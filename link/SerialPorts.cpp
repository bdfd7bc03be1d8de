// Serial devices from sysfs and /dev, and the remembered port numbers.
#include "link/SerialPorts.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fv::link {

namespace fs = std::filesystem;

namespace {

// Builds the list of this machine's serial devices by walking the tty class folder under the sysfs
// root. It pairs each entry with its node under the dev root and its /dev/serial/by-id link, and
// for USB adapters adds the maker, product, serial number and latency timer from the USB device
// folder. ListSerialPorts feeds everything else: FindSerialPort matches a path against it, and
// NumberSerialPorts loads the ports file, numbers the list with NumberPorts and saves only when
// the memory changed. The ports file holds tab-separated lines of number, key and options; Load
// and Save read and write it, and Save goes through a temporary file and a rename.
std::string FirstLine(const fs::path& file)
{
  std::ifstream in(file);
  std::string line;
  // A missing or unreadable file leaves the line empty, so callers see "" rather than an error.
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
  return line;
}

std::optional<int> NumberIn(const fs::path& file)
{
  const std::string text = FirstLine(file);
  // The six-digit cap keeps std::stoi inside int range so it cannot throw; a sign, inner space or
  // empty text gives nullopt, e.g. "16" is 16 and "-1" is none.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6)
    return std::nullopt;
  return std::stoi(text);
}

// ttyS2 before ttyS10: the same prefix, then the number's length.
bool NaturalLess(const std::string& a, const std::string& b)
{
  // Gives the length of the name without its trailing digits; for an all-digit name
  // find_last_not_of returns npos and npos + 1 wraps to 0.
  const auto digits = [](const std::string& s) { return s.find_last_not_of("0123456789") + 1; };
  const size_t da = digits(a), db = digits(b);
  // Different prefixes compare as plain strings; for ttyS2 and ttyS10 both prefixes are "ttyS", so
  // the shorter name, ttyS2, comes first.
  if (a.compare(0, da, b, 0, db) != 0) return a < b;
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The USB device a tty hangs from: the first folder up from its device with an idVendor.
std::optional<fs::path> UsbDeviceOf(const fs::path& device)
{
  std::error_code ec;
  // Resolving the sysfs link gives the real bus path, so climbing parent folders follows the
  // hardware hierarchy up to the USB device.
  fs::path at = fs::canonical(device, ec);
  if (ec) return std::nullopt;
  // At most six levels up, and never past the root, where has_relative_path turns false.
  for (int up = 0; up < 6 && at.has_relative_path(); ++up, at = at.parent_path())
    if (fs::exists(at / "idVendor", ec)) return at;
  return std::nullopt;
}

// by-id link name -> the kernel name it points at, sorted by link name.
std::map<std::string, std::string> StableNames(const SystemRoots& roots)
{
  std::map<std::string, std::string> byKernel;
  std::error_code ec;
  std::vector<fs::path> links;
  // A missing by-id folder sets ec and the loop runs zero times, so no port gets a stable name.
  for (const auto& e : fs::directory_iterator(fs::path(roots.dev) / "serial" / "by-id", ec)) links.push_back(e.path());
  // Sorted so that when several links point at one tty, the same link is chosen on every run.
  std::sort(links.begin(), links.end());
  for (const fs::path& link : links) {
    // The link target is relative, such as ../../ttyUSB0; its last component is the kernel name
    // used as the map key, and the value is the link's full path.
    const fs::path target = fs::read_symlink(link, ec);
    if (ec) continue;
    byKernel.emplace(target.filename().string(), link.string());  // the first name wins
  }
  return byKernel;
}

std::string ConfigFolder(const SystemRoots& roots)
{
  if (!roots.config.empty()) return roots.config;
  // Only absolute paths count; an empty or relative XDG_CONFIG_HOME falls through to HOME.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/fvstudio";
  if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.config/fvstudio";
  // Empty when neither is usable; PortsFile then returns empty, and Load and Save treat that as no
  // file.
  return {};
}

}  // namespace

SystemRoots SystemRoots::FromEnvironment()
{
  SystemRoots r;
  // An empty variable keeps the default /sys or /dev.
  if (const char* s = std::getenv("FV_SYS_ROOT"); s && *s) r.sys = s;
  if (const char* d = std::getenv("FV_DEV_ROOT"); d && *d) r.dev = d;
  return r;
}

std::string SystemRoots::PortsFile() const
{
  const std::string folder = ConfigFolder(*this);
  return folder.empty() ? std::string() : folder + "/ports";
}

std::vector<PortInfo> ListSerialPorts(const SystemRoots& roots)
{
  const std::map<std::string, std::string> stable = StableNames(roots);
  std::vector<PortInfo> usb, native;
  std::error_code ec;
  // A missing tty class folder sets ec and yields an empty list.
  for (const auto& e : fs::directory_iterator(fs::path(roots.sys) / "class" / "tty", ec)) {
    PortInfo p;
    p.kernelName = e.path().filename().string();
    const fs::path cls = e.path();
    const fs::path device = cls / "device";
    // Consoles, virtual terminals and pseudo-terminals have no device behind them.
    if (!fs::exists(device, ec)) continue;
    // The node is looked for under the dev root by kernel name; a sysfs entry without one is
    // skipped.
    p.device = (fs::path(roots.dev) / p.kernelName).string();
    if (!fs::exists(p.device, ec)) continue;
    if (auto it = stable.find(p.kernelName); it != stable.end()) p.stableName = it->second;
    // The driver link's last component is the driver name; it stays empty when the link cannot be
    // read.
    const fs::path driver = fs::read_symlink(device / "driver", ec);
    if (!ec) p.driver = driver.filename().string();
    // Any tty hanging from a USB device counts as USB, whatever its type file says.
    if (const auto usbDevice = UsbDeviceOf(device)) {
      p.usb = true;
      p.maker = FirstLine(*usbDevice / "manufacturer");
      p.product = FirstLine(*usbDevice / "product");
      p.serial = FirstLine(*usbDevice / "serial");
      if (fs::exists(device / "latency_timer", ec)) {
        p.latencyFile = (device / "latency_timer").string();
        // Read once at listing; ReadLatencyTimer reads the same file again to get the current
        // value.
        p.latencyMs = NumberIn(p.latencyFile);
      }
      usb.push_back(std::move(p));
      continue;
    }
    // A native port counts only when its driver found a UART there (type 0 is "unknown").
    const std::optional<int> type = NumberIn(cls / "type");
    if (type && *type != 0) native.push_back(std::move(p));
  }
  // USB ports are ordered by the key they are remembered under, with ties broken by kernel name.
  std::sort(usb.begin(), usb.end(), [](const PortInfo& a, const PortInfo& b) {
    return a.Key() != b.Key() ? NaturalLess(a.Key(), b.Key()) : a.kernelName < b.kernelName;
  });
  std::sort(native.begin(), native.end(),
            [](const PortInfo& a, const PortInfo& b) { return NaturalLess(a.kernelName, b.kernelName); });
  usb.insert(usb.end(), native.begin(), native.end());
  return usb;
}

std::optional<PortInfo> FindSerialPort(const SystemRoots& roots, const std::string& path)
{
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  // weakly_canonical resolves the links along the part of the path that exists, so a by-id link
  // and the node it points at compare equal.
  const fs::path wanted = fs::weakly_canonical(path, ec);
  for (PortInfo& p : ListSerialPorts(roots)) {
    // An exact text match is accepted before any path resolution.
    if (path == p.device || path == p.stableName) return p;
    if (!ec && (wanted == fs::weakly_canonical(p.device, ec) || (!p.stableName.empty() && wanted == fs::weakly_canonical(p.stableName, ec))))
      return p;
  }
  return std::nullopt;
}

std::optional<int> ReadLatencyTimer(const PortInfo& port)
{
  // Ports without a latency_timer file give none.
  if (port.latencyFile.empty()) return std::nullopt;
  return NumberIn(port.latencyFile);
}

PortMemory PortMemory::Load(const std::string& file)
{
  PortMemory m;
  if (file.empty()) return m;
  std::ifstream in(file);
  // An unopenable file makes the first getline fail, leaving every entry empty.
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string number, key, option;
    if (!std::getline(fields, number, '\t') || !std::getline(fields, key, '\t')) continue;
    // The number must be one character from '1' to '8', so "9", "10" or an empty key skip the
    // line.
    if (number.size() != 1 || number[0] < '1' || number[0] > '0' + kRememberedPorts || key.empty()) continue;
    Entry& e = m.ports[static_cast<size_t>(number[0] - '1')];
    e.key = key;
    // Options follow the key; only "rs485" is recognised and any other word is ignored.
    while (std::getline(fields, option, '\t'))
      if (option == "rs485") e.rs485 = true;
  }
  return m;
}

bool PortMemory::Save(const std::string& file) const
{
  if (file.empty()) return false;
  std::error_code ec;
  // The folder is created on first save; if that fails, the open below fails and flush reports it.
  fs::create_directories(fs::path(file).parent_path(), ec);
  // The process id keeps two programs that save at once from writing the same temporary file.
  const std::string temporary = file + "." + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << "# Serial port numbers of fvstudio and fvcli, kept across re-plugging: number, the device's\n"
           "# stable name, options.\n";
    for (size_t i = 0; i < ports.size(); ++i) {
      if (ports[i].key.empty()) continue;
      out << (i + 1) << '\t' << ports[i].key << (ports[i].rs485 ? "\trs485" : "") << '\n';
    }
    // A failed open or write shows up here; the partial temporary file is removed and false
    // returned.
    if (!out.flush()) {
      fs::remove(temporary, ec);
      return false;
    }
  }
  // A rename within one folder replaces the old file in one step; on failure the temporary file is
  // removed.
  fs::rename(temporary, file, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

std::vector<NumberedPort> NumberPorts(const std::vector<PortInfo>& found, PortMemory& memory)
{
  std::vector<NumberedPort> out;
  // Marks the numbers handed out in this call, so no number goes to two devices.
  std::array<bool, kRememberedPorts> taken{};
  for (const PortInfo& p : found) {
    NumberedPort n{0, p, false};
    // A device keeps the remembered number whose key equals its own key.
    for (size_t i = 0; i < memory.ports.size(); ++i)
      if (memory.ports[i].key == p.Key() && !taken[i]) {
        n.number = static_cast<int>(i) + 1;
        taken[i] = true;
        break;
      }
    out.push_back(std::move(n));
  }
  // Newcomers take a number nobody holds; only when none is left, one kept for an absent device.
  for (NumberedPort& n : out) {
    if (n.number != 0) continue;
    // Pass 0 accepts only empty slots and pass 1 any slot not yet taken. With memory 1:A and 2:B,
    // finding A and C gives A 1 and C 3. If all eight slots hold absent devices, C takes the
    // lowest untaken slot and replaces its key; a ninth device present keeps 0.
    for (int pass = 0; pass < 2 && n.number == 0; ++pass)
      for (size_t i = 0; i < memory.ports.size(); ++i)
        if (!taken[i] && (pass == 1 || memory.ports[i].key.empty())) {
          n.number = static_cast<int>(i) + 1;
          taken[i] = true;
          // A newly numbered device starts with RS-485 off.
          memory.ports[i] = {n.info.Key(), false};
          break;
        }
  }
  for (NumberedPort& n : out)
    if (n.number != 0) n.rs485 = memory.ports[static_cast<size_t>(n.number - 1)].rs485;
  return out;
}

std::vector<NumberedPort> NumberSerialPorts(const SystemRoots& roots)
{
  const std::string file = roots.PortsFile();
  PortMemory memory = PortMemory::Load(file);
  // The copy lets the file be written only when a number changed, not on every listing.
  const PortMemory before = memory;
  std::vector<NumberedPort> out = NumberPorts(ListSerialPorts(roots), memory);
  if (!(memory == before)) memory.Save(file);
  return out;
}

bool RememberRs485(const SystemRoots& roots, const std::string& key, bool rs485)
{
  const std::string file = roots.PortsFile();
  PortMemory memory = PortMemory::Load(file);
  // Only a key that already holds a number can keep the choice; an unknown key returns false
  // without writing.
  for (PortMemory::Entry& e : memory.ports)
    if (e.key == key) {
      // An unchanged choice returns true without rewriting the file.
      if (e.rs485 == rs485) return true;
      e.rs485 = rs485;
      return memory.Save(file);
    }
  return false;
}

}  // namespace fv::link
