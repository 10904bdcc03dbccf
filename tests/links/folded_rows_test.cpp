// Rows of several sources folded by address: each file once, in the order the rows come, a
// waiting row keeping the list of every source that found it, a taken one left as it was.
#include "links/folded_rows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_row.h"

namespace brisca {
namespace {

using ::testing::ElementsAre;

TEST(FoldedRows, AWaitingRowGathersEverySourceThatFoundIt) {
  FoldedRows rows(true);
  EXPECT_TRUE(rows.Add(Row("web", "http://pan.example/s/1")).joined);
  EXPECT_TRUE(rows.Add(Row("bt1", "magnet:?xt=urn:btih:" + std::string(40, 'a'))).joined);
  // The same addresses as the key sees them: the host's case, the default port, the hash's case.
  EXPECT_FALSE(rows.Add(Row("share", "http://PAN.example:80/s/1")).joined);
  EXPECT_FALSE(rows.Add(Row("bt2", "magnet:?xt=urn:btih:" + std::string(40, 'A'))).joined);
  EXPECT_FALSE(rows.Add(Row("bt1", "http://pan.example/s/1")).joined);
  // Where each went: a new file's place, or the place of the file it folded into.
  const FoldedPlace third = rows.Add(Row("share", "http://pan.example/s/3"));
  EXPECT_TRUE(third.joined);
  EXPECT_EQ(third.index, 2u);
  EXPECT_EQ(rows.Add(Row("bt2", "magnet:?xt=urn:btih:" + std::string(40, 'a'))).index, 1u);
  EXPECT_EQ(rows.Add(Row("web", "http://pan.example/s/3")).index, 2u);

  FoldedRow first = rows.TakeFront();
  EXPECT_EQ(first.row.sourceId, "web");
  EXPECT_EQ(first.row.address, "http://pan.example/s/1");
  EXPECT_THAT(first.sources, ElementsAre("web", "share", "bt1"));
  FoldedRow second = rows.TakeFront();
  EXPECT_THAT(second.sources, ElementsAre("bt1", "bt2", "bt2"));
  EXPECT_THAT(rows.TakeFront().sources, ElementsAre("share", "web"));
  EXPECT_TRUE(rows.Empty());
}

TEST(FoldedRows, ATakenRowStaysAsItWasAndLaterRepeatsOnlyFold) {
  FoldedRows rows(true);
  ASSERT_TRUE(rows.Add(Row("web", "http://pan.example/s/1")).joined);
  const FoldedRow printed = rows.TakeFront();
  // Taken: still the place it had.
  const FoldedPlace repeat = rows.Add(Row("share", "http://pan.example/s/1"));
  EXPECT_FALSE(repeat.joined);
  EXPECT_EQ(repeat.index, 0u);
  EXPECT_TRUE(rows.Empty());
  EXPECT_THAT(printed.sources, ElementsAre("web"));
  // A row behind it still gathers.
  ASSERT_TRUE(rows.Add(Row("web", "http://pan.example/s/2")).joined);
  EXPECT_FALSE(rows.Add(Row("share", "http://pan.example/s/2")).joined);
  EXPECT_THAT(rows.TakeFront().sources, ElementsAre("web", "share"));
}

TEST(FoldedRows, RowsWithoutAKeyAndOneSourceAreNeverFolded) {
  FoldedRows rows(true);
  EXPECT_TRUE(rows.Add(Row("web", "")).joined);
  EXPECT_TRUE(rows.Add(Row("share", "")).joined);
  EXPECT_TRUE(rows.Add(Row("share", "ftp://x/1")).joined);
  EXPECT_TRUE(rows.Add(Row("bt1", "ftp://x/1")).joined);
  FoldedRows single(false);
  EXPECT_TRUE(single.Add(Row("web", "http://pan.example/s/1")).joined);
  EXPECT_TRUE(single.Add(Row("web", "http://pan.example/s/1")).joined);
  EXPECT_THAT(single.TakeFront().sources, ElementsAre("web"));
  EXPECT_FALSE(single.Empty());
}

}  // namespace
}  // namespace brisca
