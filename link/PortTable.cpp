// Discovery of serial devices and the FV_PORTS override.
#include "link/PortTable.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fv::link {

PortTable::PortTable(const std::vector<std::string>& paths)
{
  for (size_t i = 0; i < paths.size() && i < paths_.size(); ++i) paths_[i] = paths[i];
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
  out.push_back(current);
  return out;
}

PortTable PortTable::Discover()
{
  if (const char* env = std::getenv("FV_PORTS"); env && *env) return PortTable(SplitList(env));
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
    std::vector<std::string> group;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/dev", ec)) {
      const std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) == 0 && name.size() > std::string_view(prefix).size()) group.push_back(e.path().string());
    }
    // Numeric order: ttyS2 before ttyS10.
    std::sort(group.begin(), group.end(), [](const std::string& a, const std::string& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    found.insert(found.end(), group.begin(), group.end());
  }
  return PortTable(found);
}

const std::string& PortTable::DevicePath(int port) const
{
  static const std::string kNone;
  if (port < 1 || port > kPortCount) return kNone;
  return paths_[static_cast<size_t>(port - 1)];
}

}  // namespace fv::link
