#include "input/xml.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace veltran {
namespace {

TEST(XmlDocument, QuickSmoke) {
    XmlDocument doc = ParseXmlBytes("\xEF\xBB\xBF<a><b> x </b><c><b>y</b></c></a>");
    ASSERT_TRUE(doc.Loaded()) << doc.LoadError();
    auto bs = doc.Root().Descendants("b");
    ASSERT_EQ(bs.size(), 2u);
    EXPECT_EQ(bs[0].Text(), "x");
    EXPECT_EQ(bs[1].Text(), "y");
    EXPECT_THROW(doc.Root().Child("НомерПачки").Text(), XmlError);
}

}  // namespace
}  // namespace veltran
