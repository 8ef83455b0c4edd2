// The callback link hands change events on and takes every event.

#include "window/TCallbackLink.h"

#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"

#include <gtest/gtest.h>

namespace {

// The callback casts whatever it gets to TesLinkEvent, so a plain Event must never be passed on to
// it. HandleEvent still returns true for the pointer, focus and move events.
TEST(CallbackLink, ChangeEventsReachTheCallbackAndEveryEventCountsAsHandled) {
    TCallbackLink link;
    EXPECT_TRUE(link.link->watching);
    EXPECT_EQ(link.link->changeHandler, &link);
    std::vector<int32_t> seen;
    link.callback = [&seen](Event* event) { seen.push_back(static_cast<TesLinkEvent*>(event)->kind); };
    TesLinkEvent change;
    change.kind = ON_CHANGEFIELD;
    EXPECT_TRUE(link.HandleEvent(&change));
    for (int32_t type : {int32_t(kEventLeftDown), int32_t(kEventFocusLost), int32_t(kEventMove)}) {
        Event other(type, nullptr);
        EXPECT_TRUE(link.HandleEvent(&other)) << type;
    }
    // One entry for four events: the three plain ones stopped at the link.
    EXPECT_EQ(seen, std::vector<int32_t>{ON_CHANGEFIELD});
}

} // namespace
