// The shipped world files serve the pad and the phone alike, while the chaser
// runs in points and the pad stretches the hills: the levels where the
// chaser comes closest to the calibration's good player on either layout
// must still let it finish with three stars and a gap in hand.
#include <gtest/gtest.h>

#include "CalibrationTable.h"
#include "GoodPlayer.h"
#include "LevelRun.h"
#include "platform/Log.h"
#include "play/StarRanking.h"

namespace {

struct TightLevel {
  const char* name;
  platform::DeviceProfile device;
  int world, level;
};

TEST(ShippedLevels, TheGoodPlayerOutrunsTheChaserWhereItIsTightest) {
  const TightLevel cases[] = {
      // The smallest gaps to the chaser on the phone, whose quimble covers
      // the fewest points a second.
      {"phone 4/19", platform::DeviceProfile::IPhone, 4, 19},
      {"phone 5/19", platform::DeviceProfile::IPhone, 5, 19},
      {"phone 5/16", platform::DeviceProfile::IPhone, 5, 16},
      // The tightest time target on the pad, whose longer courses set them.
      {"pad 6/11", platform::DeviceProfile::IPad, 6, 11},
  };
  platform::setLogQuiet(true);
  for (const TightLevel& c : cases) {
    SCOPED_TRACE(c.name);
    LevelRun run(QUIMBLE_RESOURCES, c.device, 20261219);
    GoodPlayer good;
    const RunResult r = run.play(c.world, c.level, good);
    ASSERT_TRUE(r.built);
    EXPECT_TRUE(r.finished) << CalibrationTable::outcome(r);
    EXPECT_EQ(r.grade, StarRanking::kThreeStars);
    EXPECT_TRUE(CalibrationTable::threeStarsWithMargin(r, 1, 1))
        << r.playSeconds << " s of " << r.timeTarget << ", " << r.coins << " coins of " << r.coinTarget;
    EXPECT_GT(r.closestChaser, 100) << "the chaser came within a hundred points";
  }
  platform::setLogQuiet(false);
}

}  // namespace
