/*
 * Finds a six-byte hardware address for the machine and converts such addresses to and from text.
 * firstNonLoopback() asks getifaddrs() first and reads /sys/class/net only when that yields
 * nothing. Both ways skip the loopback and all-zero addresses, but they order the interfaces
 * differently, so they may pick different ones on the same machine.
 */
#include "platform/HardwareAddress.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

bool allZero(const HardwareAddress::Bytes& b) {
  return std::all_of(b.begin(), b.end(), [](uint8_t x) { return x == 0; });
}

struct Candidate {
  unsigned index;
  std::string name;
  HardwareAddress::Bytes bytes;
};

std::optional<HardwareAddress> fromGetifaddrs() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::vector<Candidate> found;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // An entry can come without an address, so the null test must precede the family test. The
    // AF_PACKET entry is the one that carries the link-layer address.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK)) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
    // Bytes holds exactly six, so links with longer or shorter addresses are passed over before
    // the copy.
    if (ll->sll_halen != 6) continue;
    HardwareAddress::Bytes b{};
    std::copy(ll->sll_addr, ll->sll_addr + 6, b.begin());
    if (allZero(b)) continue;
    found.push_back({static_cast<unsigned>(ll->sll_ifindex), a->ifa_name ? a->ifa_name : "", b});
  }
  // Candidates own copies of the name and bytes, so nothing points into the list once it is freed.
  freeifaddrs(list);
  if (found.empty()) return std::nullopt;
  // "First" by interface index, the order the kernel made them in.
  auto first = std::min_element(found.begin(), found.end(),
                                [](const Candidate& x, const Candidate& y) { return x.index < y.index; });
  return HardwareAddress(first->bytes, first->name);
}

std::optional<HardwareAddress> fromSysfs() {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it("/sys/class/net", ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  // Directory order is unspecified, so sorting makes the choice repeatable. It goes by text: eth10
  // comes before eth2.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    if (name == "lo") continue;
    std::ifstream in("/sys/class/net/" + name + "/address");
    std::string line;
    if (!std::getline(in, line)) continue;
    auto b = HardwareAddress::parse(line);
    if (b && !allZero(*b)) return HardwareAddress(*b, name);
  }
  return std::nullopt;
}

}  // namespace

std::optional<HardwareAddress> HardwareAddress::firstNonLoopback() {
  if (auto a = fromGetifaddrs()) return a;
  if (auto a = fromSysfs()) return a;
  logWarning("no network interface with a hardware address found");
  return std::nullopt;
}

std::string HardwareAddress::text(bool upperCase) const {
  // Seventeen characters and the terminating zero.
  char buf[18];
  std::snprintf(buf, sizeof buf, upperCase ? "%02X:%02X:%02X:%02X:%02X:%02X" : "%02x:%02x:%02x:%02x:%02x:%02x",
                bytes_[0], bytes_[1], bytes_[2], bytes_[3], bytes_[4], bytes_[5]);
  return buf;
}

std::optional<HardwareAddress::Bytes> HardwareAddress::parse(const std::string& text) {
  std::string t = text;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.pop_back();
  if (t.size() != 17) return std::nullopt;
  Bytes b{};
  // Byte i has its digits at i*3 and i*3+1 and a colon before it at i*3-1: byte 1 uses 3 and 4,
  // with the colon at 2. The digits "a5" become 10*16 + 5 = 165.
  for (int i = 0; i < 6; ++i) {
    if (i > 0 && t[static_cast<size_t>(i * 3 - 1)] != ':') return std::nullopt;
    unsigned v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = t[static_cast<size_t>(i * 3 + k)];
      int d = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                       : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + static_cast<unsigned>(d);
    }
    b[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
  }
  return b;
}

}  // namespace platform
