/*
 * Checks SHA-1 digests against published values, and the reading and writing of hardware addresses
 * as text. The last test compares the first real network interface with what the kernel reports
 * under /sys, and is skipped on a machine without one.
 */
#include "platform/Sha1.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/HardwareAddress.h"

using platform::HardwareAddress;
using platform::sha1Hex;

namespace {

TEST(Sha1Test, KnownVectors) {
  struct Case {
    std::string input;
    const char* digest;
  };
  // The 56-byte input needs a second block: 56 bytes, 1 padding byte and 8 length bytes make 65,
  // over the 64 of one block. The last input is given its length so that the zero byte inside it
  // is kept.
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {std::string("a\0b", 3), "4a3dec2d1f8245280855c42db0ee4239f917fdb8"},
  };
  for (const auto& c : cases) {
    // Cut to 20 characters so a failure does not print a million letters.
    SCOPED_TRACE(c.input.substr(0, 20));
    EXPECT_EQ(sha1Hex(c.input), c.digest);
    EXPECT_EQ(sha1Hex(std::vector<uint8_t>(c.input.begin(), c.input.end())), c.digest);
  }
}

TEST(HardwareAddressTest, FormatsAndParsesAddressText) {
  HardwareAddress a({0x0a, 0x1b, 0xc2, 0xd3, 0xe4, 0xff});
  EXPECT_EQ(a.text(), "0a:1b:c2:d3:e4:ff");
  EXPECT_EQ(a.text(true), "0A:1B:C2:D3:E4:FF");
  // Either case and a trailing newline are accepted.
  EXPECT_EQ(HardwareAddress::parse("0A:1b:C2:d3:e4:FF\n"), a.bytes());
  for (const char* bad : {"", "0a:1b:c2:d3:e4", "0a-1b-c2-d3-e4-ff", "0a:1b:c2:d3:e4:fg", "0a:1b:c2:d3:e4:ff:00"})
    EXPECT_FALSE(HardwareAddress::parse(bad)) << bad;
}

TEST(HardwareAddressTest, FirstInterfaceMatchesTheKernelsList) {
  auto a = HardwareAddress::firstNonLoopback();
  if (!a) GTEST_SKIP() << "this machine has no network interface with a hardware address";
  EXPECT_NE(a->interfaceName(), "lo");
  // The kernel writes lower-case pairs with colons, the form text() gives by default.
  std::ifstream in("/sys/class/net/" + a->interfaceName() + "/address");
  std::string line;
  if (std::getline(in, line)) {
    EXPECT_EQ(a->text(), line);
  }
}

}  // namespace
