// The port table: discovered devices by their kept numbers, or the FV_PORTS override.
#include "link/PortTable.h"

#include <algorithm>
#include <cstdlib>

namespace fv::link {

PortTable::PortTable(const std::vector<std::string>& paths)
{
  // Paths beyond the eighth are dropped.
  for (size_t i = 0; i < paths.size() && i < ports_.size(); ++i) ports_[i].path = paths[i];
}

std::vector<std::string> PortTable::SplitList(std::string_view list)
{
  std::vector<std::string> out;
  std::string current;
  for (size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    const bool inTcpHost = current.rfind("tcp://", 0) == 0 && c == ':' &&
                           std::count(current.begin() + 6, current.end(), ':') == 0;
    // "tcp:" starts an address; the first colon after its host separates the port.
    if (c == ',' || (c == ':' && current != "tcp" && !inTcpHost)) {
      out.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  // The last entry is pushed even when it is empty, so an empty list or a trailing separator
  // yields an empty path, which leaves that port empty.
  out.push_back(current);
  return out;
}

PortTable PortTable::Discover() { return Discover(SystemRoots::FromEnvironment()); }

PortTable PortTable::Discover(const SystemRoots& roots)
{
  // A non-empty FV_PORTS replaces discovery; only its non-tcp paths are looked up for system
  // details.
  if (const char* env = std::getenv("FV_PORTS"); env && *env) {
    PortTable t(SplitList(env));
    t.roots_ = roots;
    for (Entry& e : t.ports_)
      if (!e.path.empty() && e.path.rfind("tcp://", 0) != 0) e.info = FindSerialPort(roots, e.path);
    return t;
  }
  PortTable t;
  t.roots_ = roots;
  for (NumberedPort& n : NumberSerialPorts(roots)) {
    // Kept numbers outside 1..8 have no slot; a repeated number keeps the last device listed.
    if (n.number < 1 || n.number > kPortCount) continue;
    Entry& e = t.ports_[static_cast<size_t>(n.number - 1)];
    e.path = n.info.Key();
    e.rs485 = n.rs485;
    e.info = std::move(n.info);
  }
  return t;
}

PortTable PortTable::ForPath(const std::string& path, const SystemRoots& roots)
{
  PortTable t({path});
  t.roots_ = roots;
  if (path.rfind("tcp://", 0) != 0) t.ports_[0].info = FindSerialPort(roots, path);
  return t;
}

const std::string& PortTable::DevicePath(int port) const
{
  // A static empty string lets an out-of-range port still return a reference.
  static const std::string kNone;
  if (port < 1 || port > kPortCount) return kNone;
  return ports_[static_cast<size_t>(port - 1)].path;
}

const PortInfo* PortTable::Info(int port) const
{
  if (port < 1 || port > kPortCount) return nullptr;
  const auto& info = ports_[static_cast<size_t>(port - 1)].info;
  return info ? &*info : nullptr;
}

bool PortTable::Rs485(int port) const
{
  return port >= 1 && port <= kPortCount && ports_[static_cast<size_t>(port - 1)].rs485;
}

PortDescription DescribePort(const PortTable& table, int port)
{
  PortDescription d;
  d.path = table.DevicePath(port);
  if (d.path.empty()) return d;
  const PortInfo* info = table.Info(port);
  if (!info) {
    // Without system details the name is the last path segment, so "/dev/pts/3" gives "3"; a path
    // with no '/' keeps all of it, since npos+1 is 0.
    d.name = d.path.substr(d.path.find_last_of('/') + 1);
    d.tip = d.path;
    return d;
  }
  d.name = info->product.empty() ? info->kernelName : info->product;
  std::string about = info->maker;
  // Maker, product and serial are joined by single spaces, skipping empty parts; then the path
  // and, when it differs, the device follow on their own lines.
  for (const std::string* part : {&info->product, &info->serial})
    if (!part->empty()) about += (about.empty() ? "" : " ") + *part;
  d.tip = (about.empty() ? std::string() : about + "\n") + d.path;
  if (d.path != info->device) d.tip += "\n" + info->device;
  return d;
}

}  // namespace fv::link
