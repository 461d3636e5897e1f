#include "util/WhileUsed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
struct Pair {
    std::shared_ptr<const std::string> left;
    std::shared_ptr<const std::string> right;
};
}

// Made once while any part is held, whichever part; made again once nothing holds any of it.
TEST(WhileUsed, TheSetLivesWhileAnyPartIsHeldAndIsMadeAgainAfter)
{
    int made = 0;
    WhileUsed<Pair> pairs([&made] {
        ++made;
        return Pair{std::make_shared<const std::string>("left"), std::make_shared<const std::string>("right")};
    });
    std::weak_ptr<const std::string> firstLeft;
    std::shared_ptr<const std::string> right;
    {
        const auto set = pairs.Get();
        firstLeft = set->left;
        right = WhileUsed<Pair>::Share(set, set->right);
    }
    EXPECT_EQ(made, 1);
    // Only the right part is held, and it holds the left too.
    EXPECT_FALSE(firstLeft.expired());
    EXPECT_EQ(*right, "right");
    EXPECT_EQ(pairs.Get()->left, firstLeft.lock());
    EXPECT_EQ(made, 1);

    right.reset();
    EXPECT_TRUE(firstLeft.expired());
    EXPECT_EQ(*pairs.Get()->left, "left");
    EXPECT_EQ(made, 2);
    EXPECT_EQ(WhileUsed<Pair>::Share(pairs.Get(), std::shared_ptr<const std::string>()), nullptr);
}
