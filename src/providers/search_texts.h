#pragma once
// The texts a search run shows: the Search button's captions, the status texts of section 0
// and the failure message, all GBK, byte for byte what the user has always seen; and the
// keyword check both front ends make before they start a source.
#include <cstdint>
#include <string>
#include <string_view>

namespace brisca {

// "搜索/回车": the Search button at rest.
const std::string& IdleCaption();
// "搜索中" followed by `dots` full stops (0 to 3): the Search button as a progress indicator.
const std::string& SearchingCaption(int dots);

// "搜索到 " + countText + " 个结果!　丨成功了 " + rows + "个结果!" (U+3000 before "丨").
std::string RowStatusText(std::string_view countText, int rows);
// The row text followed by "　丨还有 " + remaining + " 个数据未显示噢!": the summary after Stop.
std::string StoppedSummary(std::string_view countText, int rows, std::int64_t remaining);
// The row text followed by "　丨过滤了 " + filtered + " 个错误数据!": the summary of a run
// that went through all its pages.
std::string FinishedSummary(std::string_view countText, int rows, std::int64_t filtered);
// The summary of a run with `rows` rows for the site's `count`: the stop one when it was
// stopped, the finished one otherwise.
std::string RunSummary(std::string_view countText, int count, int rows, bool stopped);

// The text of the failure message box shown when a run ends with an empty list.
const std::string& FailureMessageText();

// The search box's first content (UTF-8, as the front ends show it): a hint, not a keyword.
inline constexpr char kSearchBoxHint[] = "(可搜索网盘资源,也可搜索BT种子,记得勾选右边)";
// What a search without a keyword is answered with (UTF-8).
inline constexpr char kNoKeywordText[] = "请输入相应要搜索的关键字！";
// Whether `keyword` (GBK) is something to search for: not empty and not the hint.
bool IsSearchableKeyword(std::string_view keyword);

}  // namespace brisca
