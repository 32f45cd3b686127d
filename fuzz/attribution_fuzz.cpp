// "attribution.json" of the data folder, as any bytes: one more activation
// counted over it and written back.
#include "DataFolder.h"
#include "services/InstallAttribution.h"
#include "services/ServiceRecorder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)fuzzdata::folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzdata::put("attribution.json", data, size);
  auto& a = services::InstallAttribution::shared();
  (void)a.activationCount();
  (void)a.isInstallReported();
  a.notifyAppID("512345678;Zx8Yw7Vu6Ts5Rq4Po3Nm2L");
  (void)a.activationCount();
  services::ServiceRecorder::shared().clear();
  platform::clearLog();
  return 0;
}
