#pragma once
// The install report to the maker's web server, with the device identifier
// ("odin") derived from the network hardware address.
#include <string>

class InstallReport {
 public:
  // Sends the report and returns at once; the answer is not read.
  static void reportInstall();
  // SHA1Digest of getMacAddress: 40 lower-case hex digits.
  static std::string getODIN1();
  // The address text, or the failure text when it cannot be read.
  static std::string getMacAddress();
  static std::string SHA1Digest(const std::string& text);
};
