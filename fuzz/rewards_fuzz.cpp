// "rewards.json" of the data folder, as any bytes: read by a refresh, then
// an accepted offer adds one and the inbox collects them.
#include "DataFolder.h"
#include "platform/MainQueue.h"
#include "services/Rewards.h"
#include "services/ServiceRecorder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)fuzzdata::folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzdata::put("rewards.json", data, size);
  services::Rewards::setShared(nullptr);
  auto& r = services::Rewards::shared();
  auto button = r.createInboxButton();
  r.update();
  for (int i = 0; i < 5 && platform::MainQueue::pending() > 0; ++i) platform::MainQueue::drain();
  r.showOffer();
  r.closeOffer(true);
  r.showInbox();
  services::ServiceRecorder::shared().clear();
  platform::clearLog();
  return 0;
}
