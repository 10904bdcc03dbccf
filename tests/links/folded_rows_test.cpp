// Rows of several sources folded by address: each file once, in the order the rows come, a
// waiting row keeping the list of every source that found it, a taken one left as it was.
#include "links/folded_rows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brisca {
namespace {

using ::testing::ElementsAre;

RunRow Row(std::string source, std::string address) {
  RunRow row;
  row.sourceId = std::move(source);
  row.address = std::move(address);
  row.title = "t";
  return row;
}

TEST(FoldedRows, AWaitingRowGathersEverySourceThatFoundIt) {
  FoldedRows rows(true);
  EXPECT_TRUE(rows.Add(Row("web", "http://pan.example/s/1")));
  EXPECT_TRUE(rows.Add(Row("bt1", "magnet:?xt=urn:btih:" + std::string(40, 'a'))));
  // The same addresses as the key sees them: the host's case, the default port, the hash's case.
  EXPECT_FALSE(rows.Add(Row("share", "http://PAN.example:80/s/1")));
  EXPECT_FALSE(rows.Add(Row("bt2", "magnet:?xt=urn:btih:" + std::string(40, 'A'))));
  EXPECT_FALSE(rows.Add(Row("bt1", "http://pan.example/s/1")));

  FoldedRow first = rows.TakeFront();
  EXPECT_EQ(first.row.sourceId, "web");
  EXPECT_EQ(first.row.address, "http://pan.example/s/1");
  EXPECT_THAT(first.sources, ElementsAre("web", "share", "bt1"));
  FoldedRow second = rows.TakeFront();
  EXPECT_THAT(second.sources, ElementsAre("bt1", "bt2"));
  EXPECT_TRUE(rows.Empty());
}

TEST(FoldedRows, ATakenRowStaysAsItWasAndLaterRepeatsOnlyFold) {
  FoldedRows rows(true);
  ASSERT_TRUE(rows.Add(Row("web", "http://pan.example/s/1")));
  const FoldedRow printed = rows.TakeFront();
  EXPECT_FALSE(rows.Add(Row("share", "http://pan.example/s/1")));
  EXPECT_TRUE(rows.Empty());
  EXPECT_THAT(printed.sources, ElementsAre("web"));
  // A row behind it still gathers.
  ASSERT_TRUE(rows.Add(Row("web", "http://pan.example/s/2")));
  EXPECT_FALSE(rows.Add(Row("share", "http://pan.example/s/2")));
  EXPECT_THAT(rows.TakeFront().sources, ElementsAre("web", "share"));
}

TEST(FoldedRows, RowsWithoutAKeyAndOneSourceAreNeverFolded) {
  FoldedRows rows(true);
  EXPECT_TRUE(rows.Add(Row("web", "")));
  EXPECT_TRUE(rows.Add(Row("share", "")));
  EXPECT_TRUE(rows.Add(Row("share", "ftp://x/1")));
  EXPECT_TRUE(rows.Add(Row("bt1", "ftp://x/1")));
  FoldedRows single(false);
  EXPECT_TRUE(single.Add(Row("web", "http://pan.example/s/1")));
  EXPECT_TRUE(single.Add(Row("web", "http://pan.example/s/1")));
  EXPECT_THAT(single.TakeFront().sources, ElementsAre("web"));
  EXPECT_FALSE(single.Empty());
}

}  // namespace
}  // namespace brisca
