/*
 * Checks that the list of listeners may change while an event is being invoked, and that removing
 * an id that was never given out only returns false.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

TEST(EventTest, ListenerMayRemoveItselfOrAnotherDuringTheInvoke)
{
    Event<int> event;
    std::vector<int> heard;
    Event<int>::Id second = 0;
    // Declared before the listeners, which capture both ids by reference and read them only when
    // invoked, after Add has filled them in.
    Event<int>::Id first = 0;
    first = event.Add([&](int v) {
        heard.push_back(v * 10 + 1);
        // The listener removes itself and then goes on using its captures, so it must outlive its
        // own removal. The second listener is gone before its turn, hence no 12.
        event.Remove(first);
        event.Remove(second);
    });
    second = event.Add([&](int v) { heard.push_back(v * 10 + 2); });
    event.Add([&](int v) { heard.push_back(v * 10 + 3); });
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{11, 13, 23}));
}

TEST(EventTest, ListenerAddedDuringTheInvokeIsCalledFromTheNextOne)
{
    Event<> event;
    int late = 0;
    bool added = false;
    event.Add([&] {
        if (!added) {
            added = true;
            event.Add([&] { ++late; });
        }
    });
    event.Invoke();
    EXPECT_EQ(late, 0);
    event.Invoke();
    EXPECT_EQ(late, 1);
}

TEST(EventTest, RemovingAnUnknownIdIsHarmless)
{
    Event<> event;
    EXPECT_FALSE(event.Remove(42));
    EXPECT_TRUE(event.Empty());
}
