/*
 * Derives the device identifier and sends it to the maker's server. The hardware address text is
 * hashed with SHA-1, escaped and put in the query of a GET request whose answer is dropped.
 */
#include "shell/InstallReport.h"

#include "platform/BuildConfig.h"
#include "platform/HardwareAddress.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Sha1.h"
#include "shell/ServerConstants.h"

std::string InstallReport::getMacAddress() {
  auto address = platform::HardwareAddress::firstNonLoopback();
  if (!address) {
    // The failure text takes the address's place, so getODIN1 hashes it like any other text and
    // the report still goes out.
    std::string failure = "if_nametoindex failure";
    platform::logInfo("Error: " + failure);
    return failure;
  }
  return address->text(true);
}

std::string InstallReport::SHA1Digest(const std::string& text) { return platform::sha1Hex(text); }

std::string InstallReport::getODIN1() { return SHA1Digest(getMacAddress()); }

void InstallReport::reportInstall() {
  std::string url = ServerConstants::serverUrl(platform::config::kMakerHost, "qv2/trackinstall.php") +
                    "?odin=" + platform::HttpClient::escapeQueryValue(getODIN1());
  platform::HttpClient::shared().get(url, platform::HttpClient::kDefaultTimeoutSeconds,
                                     [](const platform::HttpResponse&) {});
}
