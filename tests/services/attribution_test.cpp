/*
 * Checks that the first well-formed notification is reported as the install, that later ones only
 * raise the activation count, and that both facts outlive the service object.
 */
#include "services/LocalInstallAttribution.h"

#include "service_test_support.h"

namespace {
using namespace services;

class AttributionTest : public servicetest::ServiceTest {};

TEST_F(AttributionTest, FirstActivationIsTheInstallAndCountsPersist) {
  auto& a = InstallAttribution::shared();
  EXPECT_FALSE(a.isInstallReported());
  a.notifyAppID("512345678;Zx8Yw7Vu6Ts5Rq4Po3Nm2L");
  a.notifyAppID("512345678;Zx8Yw7Vu6Ts5Rq4Po3Nm2L");
  // Makes the next shared() call build a new service, which must find the earlier two activations
  // in storage to reach 3.
  InstallAttribution::setShared(nullptr);
  auto& again = InstallAttribution::shared();
  again.notifyAppID("512345678;Zx8Yw7Vu6Ts5Rq4Po3Nm2L");
  EXPECT_TRUE(again.isInstallReported());
  EXPECT_EQ(again.activationCount(), 3);
  EXPECT_EQ(calls("installAttribution"),
            (std::vector<std::string>{"notifyAppID", "reportInstall", "notifyAppID", "notifyAppID"}));
}

TEST_F(AttributionTest, MalformedIdIsLoggedAndNotCounted) {
  // An id needs text on both sides of a semicolon; each of these lacks at least one part.
  for (const char* bad : {"", "512345678", "512345678;", ";Zx8Yw7Vu6Ts5Rq4Po3Nm2L"}) {
    platform::clearLog();
    InstallAttribution::shared().notifyAppID(bad);
    EXPECT_TRUE(logged("install attribution")) << bad;
  }
  EXPECT_EQ(InstallAttribution::shared().activationCount(), 0);
  EXPECT_FALSE(InstallAttribution::shared().isInstallReported());
}

}  // namespace
