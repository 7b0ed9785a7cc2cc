// The FXG writer: layout of elements, the Graphic root, groups, shapes,
// path data and symbol names.
#include <gtest/gtest.h>

#include "fxg_writer_support.h"

namespace {

using namespace orvl::test;

TEST(FXGWriter, Smoke) {
    FXGDoc doc;
    EXPECT_EQ(doc.Graphic(), nullptr);
    EXPECT_EQ(doc.Group(), nullptr);
    EXPECT_EQ(Of(doc.Rect(Real(10), Real(-1))), (Outcome{3, 1}));
    EXPECT_EQ(doc.s.EndRect(doc.handle), nullptr);
    EXPECT_EQ(doc.s.EndGroup(doc.handle), nullptr);
    EXPECT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
    EXPECT_EQ(doc.Text(), "");
}

}  // namespace
