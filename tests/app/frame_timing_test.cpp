// The frame-time report of --timing.
#include "src/app/frame_timing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using wumblers::FrameTiming;

// Checks the percentile rule and the summary's exact wording on small sets of frame times.
TEST(FrameTimingTest, PercentilesByNearestRank) {
  std::vector<double> sorted;
  for (int i = 1; i <= 20; ++i) sorted.push_back(i);
  EXPECT_EQ(FrameTiming::Percentile(sorted, 0.5), 10);
  // 0.95 of 20 values is rank 19, counted from 1; 0.5 gives rank 10, with no averaging of 10 and
  // 11.
  EXPECT_EQ(FrameTiming::Percentile(sorted, 0.95), 19);
  EXPECT_EQ(FrameTiming::Percentile(sorted, 1.0), 20);
  EXPECT_EQ(FrameTiming::Percentile(sorted, 0.0), 1);
  EXPECT_EQ(FrameTiming::Percentile({}, 0.5), 0);
}

TEST(FrameTimingTest, SummarySaysFrameTimesRateAndCpu) {
  FrameTiming timing;
  // The first frame, 90 ms, is reported apart. The rest sort to 2, 3, 4, 30: the median is rank 2,
  // and p95 is 3.8 rounded up to rank 4.
  for (double ms : {90.0, 4.0, 2.0, 3.0, 30.0}) timing.Add(ms / 1000.0);
  EXPECT_EQ(timing.Summary(2.0, 0.5),
            "5 frames in 2.00 s; first frame 90.00 ms, then median 3.00 ms, p95 30.00 ms, max 30.00 ms; 2.5 "
            "frames/s; CPU 25.0 % of a core");
  EXPECT_EQ(
      FrameTiming().Summary(0.0, 0.0),
      "0 frames in 0.00 s; first frame 0.00 ms, then median 0.00 ms, p95 0.00 ms, max 0.00 ms; 0.0 frames/s; "
      "CPU 0.0 % of a core");
}

}  // namespace
