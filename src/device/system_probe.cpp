// The probe of this machine, on Linux's own files and calls.
#include "device/system_probe.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <climits>

#include "common/files.h"

namespace vz::device {
namespace {

// Reads device facts from Linux system calls and files. LinuxProbe fetches the raw data and gives
// the file contents to parse_os_release and parse_cpuinfo, which work on text alone and can be
// called without the machine's files. What cannot be read is left absent, empty or zero instead of
// being reported as an error, so the choice of a fallback stays with the caller. The probe keeps
// no data between calls.
std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Follows the shell's quoting in outline: single quotes keep their content as it is, double quotes
// resolve backslashes, and a value without a matching pair is returned trimmed.
std::string unquote(std::string_view value) {
  value = trim(value);
  // The length test keeps a lone quote character from being taken for both ends of a pair.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    const char quote = value.front();
    value = value.substr(1, value.size() - 2);
    if (quote == '\'') return std::string(value);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
      // Steps over the backslash so that the character after it is copied: a\"b gives a"b. A
      // backslash at the very end has nothing to escape and is kept.
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      out += value[i];
    }
    return out;
  }
  return std::string(value);
}

// An empty value counts as missing, so that the caller's fallback applies to it too.
std::optional<std::string> non_empty(const std::map<std::string, std::string>& vars,
                                     const std::string& key) {
  auto it = vars.find(key);
  if (it == vars.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

class LinuxProbe final : public SystemProbe {
 public:
  std::optional<std::string> host_name() override {
    char name[HOST_NAME_MAX + 1] = {};
    // The call is given one byte less than the zeroed buffer holds, so the name ends in a NUL even
    // if it was cut short.
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return std::nullopt;
    return std::string(name);
  }

  std::vector<NetworkAdapter> adapters() override {
    std::vector<NetworkAdapter> list;
    ifaddrs* addrs = nullptr;
    if (::getifaddrs(&addrs) != 0) return list;
    for (ifaddrs* a = addrs; a != nullptr; a = a->ifa_next) {
      // getifaddrs lists an interface once for each of its addresses, and some entries have no
      // address at all. The AF_PACKET entry is the one that carries the hardware address and the
      // index.
      if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_PACKET || a->ifa_name == nullptr) {
        continue;
      }
      const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
      NetworkAdapter adapter;
      adapter.name = a->ifa_name;
      adapter.index = static_cast<unsigned>(ll->sll_ifindex);
      // sll_addr is declared with 8 bytes, but sll_halen may be larger (InfiniBand addresses have
      // 20), so the copy stops at 8.
      adapter.address.assign(ll->sll_addr, ll->sll_addr + std::min<std::size_t>(ll->sll_halen, 8));
      struct stat st {};
      const std::string sys = "/sys/devices/virtual/net/" + adapter.name;
      adapter.is_virtual = ::stat(sys.c_str(), &st) == 0;
      list.push_back(std::move(adapter));
    }
    ::freeifaddrs(addrs);
    return list;
  }

  SystemSnapshot snapshot() override {
    SystemSnapshot snap;
    snap.host_name = host_name();
    // os-release(5): /etc/os-release, else /usr/lib/os-release.
    auto release = files::read_file("/etc/os-release");
    if (!release) release = files::read_file("/usr/lib/os-release");
    if (release) {
      const auto vars = parse_os_release(*release);
      snap.os_name = non_empty(vars, "NAME");
      snap.os_version = non_empty(vars, "VERSION_ID");
    }
    if (auto cpuinfo = files::read_file("/proc/cpuinfo")) snap.cpu_brands = parse_cpuinfo(*cpuinfo);
    struct sysinfo info {};
    if (::sysinfo(&info) == 0) {
      // totalram counts units of mem_unit bytes. Both are widened before multiplying, since
      // 2097152 units of 4096 bytes make 8589934592, too much for 32 bits.
      snap.total_memory_bytes =
          static_cast<std::uint64_t>(info.totalram) * static_cast<std::uint64_t>(info.mem_unit);
    }
    return snap;
  }
};

}  // namespace

SystemProbe& system_probe() {
  static LinuxProbe probe;
  return probe;
}

std::map<std::string, std::string> parse_os_release(std::string_view text) {
  std::map<std::string, std::string> vars;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    // Moves on to the next line before any `continue` below, so each turn shortens the text and
    // the loop ends, also when the last line has no newline.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) continue;
    // The first '=' splits the line, so A=b=c gives A the value b=c. A repeated name keeps its
    // last value.
    vars[std::string(trim(line.substr(0, eq)))] = unquote(line.substr(eq + 1));
  }
  return vars;
}

std::vector<std::string> parse_cpuinfo(std::string_view text) {
  std::vector<std::string> brands;
  bool in_processor = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      // A blank line closes the block, so a "model name" in a later section without a "processor"
      // line is not given to the last processor.
      if (trim(line).empty()) in_processor = false;
      continue;
    }
    const std::string_view key = trim(line.substr(0, colon));
    const std::string_view value = trim(line.substr(colon + 1));
    if (key == "processor") {
      // The entry is made as soon as the processor is seen and its brand filled in later: two
      // blocks of which only the first has a "model name" X give {"X", ""}.
      brands.emplace_back();
      in_processor = true;
    } else if (key == "model name" && in_processor && brands.back().empty()) {
      brands.back() = std::string(value);
    }
  }
  return brands;
}

}  // namespace vz::device
