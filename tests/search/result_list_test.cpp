// The packed result list: what goes in comes out, field by field, across its storage blocks,
// after a cell is changed and after it is cleared.
#include "search/result_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisca {
namespace {

RunRow Row(int i, std::string source) {
  RunRow row;
  row.number = 999;  // the list numbers its rows itself
  row.title = "title " + std::to_string(i) + std::string(static_cast<size_t>(i % 300), 't');
  row.address = "http://pan.example/s/" + std::to_string(i);
  row.sourceId = std::move(source);
  if (i % 2 == 0) row.fields.size = std::to_string(i) + " MB";
  if (i % 3 == 0) row.fields.date = "";  // read, but empty
  if (i % 5 == 0) row.fields.code = "c" + std::to_string(i);
  return row;
}

TEST(ResultList, EveryFieldComesBackAsItWentInAcrossBlocks) {
  ResultList list;
  constexpr int kRows = 5000;  // several storage blocks
  for (int i = 1; i <= kRows; ++i) {
    ASSERT_EQ(list.AppendRow(Row(i, i % 2 ? "web" : "bt1")), i);
  }
  // One row longer than a whole block gets a block of its own.
  RunRow huge = Row(kRows + 1, "share");
  huge.title.assign(300 * 1024, 'x');
  list.AppendRow(huge);
  for (int i = 1; i <= kRows + 1; ++i) {
    const RunRow expected = i <= kRows ? Row(i, i % 2 ? "web" : "bt1") : huge;
    const RunRow got = list.Whole(i - 1);
    ASSERT_EQ(got.number, i);
    ASSERT_EQ(got.title, expected.title) << i;
    ASSERT_EQ(got.address, expected.address) << i;
    ASSERT_EQ(got.sourceId, expected.sourceId) << i;
    ASSERT_EQ(got.fields.size, expected.fields.size) << i;
    ASSERT_EQ(got.fields.date, expected.fields.date) << i;
    ASSERT_EQ(got.fields.code, expected.fields.code) << i;
    const ResultRow cells = list.Row(i - 1);
    ASSERT_EQ(cells.number(), std::to_string(i));
    ASSERT_EQ(cells.title(), expected.title);
  }
  EXPECT_EQ(list.Snapshot().size(), static_cast<size_t>(kRows + 1));
}

TEST(ResultList, ChangedCellsEmptyRowsAndClearing) {
  ResultList list;
  const int empty = list.AppendEmptyRow();  // before any block exists
  EXPECT_EQ(list.Cell(empty, 1), "");
  EXPECT_EQ(list.Whole(empty).sourceId, "");
  list.AppendRow(Row(2, "web"));
  list.SetCell(empty, 0, "1");
  list.SetCell(empty, 1, "now titled");
  list.SetCell(1, 2, "http://changed.example/");
  list.SetCell(1, 3, "no such column");
  list.SetCell(7, 1, "no such row");
  EXPECT_EQ(list.Row(empty).title(), "now titled");
  EXPECT_EQ(list.Row(empty).number(), "1");
  EXPECT_EQ(list.Row(1).address(), "http://changed.example/");
  EXPECT_EQ(list.Whole(1).fields.size, std::optional<std::string>("2 MB"));  // kept
  EXPECT_EQ(list.Whole(1).sourceId, "web");
  EXPECT_EQ(list.Cell(9, 0), "");
  list.Clear();
  EXPECT_EQ(list.RowCount(), 0);
  list.AppendRow(Row(3, "bt2"));
  EXPECT_EQ(list.Whole(0).sourceId, "bt2");
  EXPECT_EQ(list.Row(0).number(), "1");
}

TEST(ResultList, MarksChangeAfterTheRowAndGoWithClearing) {
  ResultList list;
  list.AppendRow(Row(1, "web"));
  list.AppendRow(Row(2, ""));
  std::vector<ResultListChange> changes;
  list.SetListener([&](const ResultListChange& change) { changes.push_back(change); });

  list.AddSource(0, "bt1");
  list.AddSource(0, "web");  // its own source
  list.AddSource(0, "bt1");  // listed already
  list.AddSource(0, "share");
  list.AddSource(1, "bt2");  // a row without a source of its own
  list.AddSource(7, "bt1");  // no such row
  EXPECT_EQ(list.SourcesOf(0), (std::vector<std::string>{"web", "bt1", "share"}));
  EXPECT_EQ(list.SourcesOf(1), (std::vector<std::string>{"bt2"}));
  EXPECT_TRUE(list.SourcesOf(7).empty());

  EXPECT_EQ(list.LinkMarkOf(1), RowLinkMark::None);
  list.SetLinkMark(1, RowLinkMark::Checking);
  list.SetLinkMark(1, RowLinkMark::Dead);
  list.SetLinkMark(1, RowLinkMark::Dead);  // no change, no notice
  EXPECT_EQ(list.LinkMarkOf(1), RowLinkMark::Dead);
  EXPECT_EQ(list.LinkMarkOf(0), RowLinkMark::None);
  // The texts stay as they were.
  EXPECT_EQ(list.Whole(0).sourceId, "web");
  EXPECT_EQ(list.Row(1).title(), Row(2, "").title);

  // One notice for each real change, naming its row.
  std::vector<int> noticed;
  for (const ResultListChange& change : changes) {
    EXPECT_EQ(change.kind, ResultListChange::Kind::MarksChanged);
    noticed.push_back(change.row);
  }
  EXPECT_EQ(noticed, (std::vector<int>{0, 0, 1, 1, 1}));

  list.Clear();
  list.AppendRow(Row(3, "bt2"));
  EXPECT_EQ(list.SourcesOf(0), (std::vector<std::string>{"bt2"}));
  EXPECT_EQ(list.LinkMarkOf(0), RowLinkMark::None);
}

}  // namespace
}  // namespace brisca
