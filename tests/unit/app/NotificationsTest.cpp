// Every notification code has its name, and unknown codes have none.
#include "app/Notifications.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace fv::app {
namespace {

// Scans codes 0 to 99 and keeps those with a name. The test fails both when a listed code loses
// its name and when an unlisted code gains one.
TEST(Notifications, DocumentCodesAndNames) {
  std::set<int> known;
  for (int code = 0; code < 100; ++code)
    if (!DocumentNotificationName(code).empty()) known.insert(code);
  std::set<int> expected = {1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 17, 24, 27, 28};
  // Adds 31 to 44 and 51 to 66, which is 14 + 16 = 30 codes; 45 to 50 stay unnamed.
  for (int c = 31; c <= 66; ++c)
    if (c <= 44 || c >= 51) expected.insert(c);
  expected.insert(NotifyProjectRestored);
  EXPECT_EQ(known, expected);
  EXPECT_EQ(DocumentNotificationName(NotifyTimerTick), "NotifyTimerTick");
  // SelectToolNotification maps a tool number to its code, and that code's name ends in the same
  // number.
  EXPECT_EQ(DocumentNotificationName(SelectToolNotification(14)), "NotifySelectTool14");
  EXPECT_EQ(DocumentNotificationName(NotifyParametersLoaded), "NotifyParametersLoaded");
}

// Client requests are named exactly for 4 and 11 to 15. Preview codes 1 to 7 are named and 8 is
// not. Timer 9108 has no name.
TEST(Notifications, ClientPreviewProgressAndTimers) {
  std::set<int> client;
  for (int code = 0; code < 100; ++code)
    if (!ClientRequestName(code).empty()) client.insert(code);
  EXPECT_EQ(client, (std::set<int>{4, 11, 12, 13, 14, 15}));
  EXPECT_EQ(ClientRequestName(12), "ClientRequestDriveCommand");
  for (int code = 1; code <= 7; ++code) EXPECT_FALSE(PreviewNotificationName(code).empty());
  EXPECT_TRUE(PreviewNotificationName(8).empty());
  EXPECT_EQ(PreviewNotificationName(2), "PreviewClose");
  EXPECT_EQ(ProgressCodeName(1), "ProgressStep");
  EXPECT_EQ(ChannelName(556), "ClientRequest");
  EXPECT_EQ(TimerName(9106), "TimerMinute");
  EXPECT_TRUE(TimerName(9108).empty());
}

}  // namespace
}  // namespace fv::app
