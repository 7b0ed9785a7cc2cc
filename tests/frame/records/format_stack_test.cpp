// Format stacks: repeated pushes share the innermost record, records keep
// their places while the stack grows, and room is used again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/records/format_stack.h"

namespace orvl {
namespace {

TEST(FormatStack, RepeatedPushesShareTheRecordUntilTheLastPop) {
    FormatStack<std::string> stack;
    stack.push_back("outer");
    stack.PushRepeat();
    stack.PushRepeat();
    EXPECT_EQ(stack.size(), 3u);
    stack.pop_back();
    stack.pop_back();
    EXPECT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.back(), "outer");
    std::string& inner = stack.PushCopy(stack.back());
    inner += " changed";
    EXPECT_EQ(stack.back(), "outer changed");
    stack.pop_back();
    EXPECT_EQ(stack.back(), "outer");
    stack.pop_back();
    EXPECT_TRUE(stack.empty());
}

TEST(FormatStack, RecordsStayWhereTheyWereMadeWhileTheStackGrows) {
    FormatStack<std::string> stack;
    std::vector<const std::string*> places;
    for (int i = 0; i < 100; ++i) {
        // Each copy is made from the record below it, as an element copies
        // its enclosing element's format.
        std::string& made =
            i == 0 ? stack.PushCopy(std::string(40, 'x')) : stack.PushCopy(stack.back());
        made += std::to_string(i);
        places.push_back(&stack.back());
    }
    for (int i = 99; i >= 0; --i) {
        EXPECT_EQ(&stack.back(), places[static_cast<size_t>(i)]);
        EXPECT_EQ(stack.back().substr(stack.back().size() - std::to_string(i).size()),
                  std::to_string(i));
        stack.pop_back();
    }
    // Popped room holds the next records.
    stack.push_back("again");
    EXPECT_EQ(&stack.back(), places[0]);
}

// Popped records stay made and are assigned when pushed again, from a record
// of their own type or through a conversion; every record made is destroyed
// once, with the stack.
TEST(FormatStack, PoppedRecordsAreAssignedAgainAndDestroyedOnce) {
    static int alive = 0;
    struct Counted {
        std::string text;
        Counted(const char* t) : text(t) { ++alive; }  // NOLINT: converted on push
        Counted(const Counted& other) : text(other.text) { ++alive; }
        Counted& operator=(const Counted&) = default;
        ~Counted() { --alive; }
    };
    {
        FormatStack<Counted> stack;
        stack.push_back(Counted("base"));
        stack.PushCopy(stack.back()).text = "first";
        stack.PushCopy(stack.back()).text = "second";
        stack.pop_back();
        stack.pop_back();
        EXPECT_EQ(alive, 3);  // the popped two stay made
        EXPECT_EQ(stack.PushCopy(stack.back()).text, "base");
        EXPECT_EQ(stack.PushCopy("converted").text, "converted");
        EXPECT_EQ(stack.size(), 3u);
        stack.PushCopy(stack.back());
        EXPECT_EQ(alive, 4);
        stack.pop_back();
        stack.pop_back();
        EXPECT_EQ(stack.back().text, "base");
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace orvl
