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

}  // namespace
}  // namespace orvl
