#include "providers/search_texts.h"

#include <array>

#include "text/gbk.h"

namespace brisca {

const std::string& IdleCaption() {
  static const std::string caption = Gbk("搜索/回车");
  return caption;
}

const std::string& SearchingCaption(int dots) {
  static const std::array<std::string, 4> captions{Gbk("搜索中"), Gbk("搜索中."), Gbk("搜索中.."),
                                                   Gbk("搜索中...")};
  if (dots < 0) dots = 0;
  if (dots > 3) dots = 3;
  return captions[static_cast<std::size_t>(dots)];
}

std::string RowStatusText(std::string_view countText, int rows) {
  static const std::string found = Gbk("搜索到 ");
  static const std::string succeeded = Gbk(" 个结果!\u3000丨成功了 ");
  static const std::string results = Gbk("个结果!");
  std::string text = found;
  text.append(countText);
  text += succeeded;
  text += std::to_string(rows);
  text += results;
  return text;
}

std::string StoppedSummary(std::string_view countText, int rows, std::int64_t remaining) {
  static const std::string more = Gbk("\u3000丨还有 ");
  static const std::string notShown = Gbk(" 个数据未显示噢!");
  return RowStatusText(countText, rows) + more + std::to_string(remaining) + notShown;
}

std::string FinishedSummary(std::string_view countText, int rows, std::int64_t filtered) {
  static const std::string filteredOut = Gbk("\u3000丨过滤了 ");
  static const std::string faulty = Gbk(" 个错误数据!");
  return RowStatusText(countText, rows) + filteredOut + std::to_string(filtered) + faulty;
}

std::string RunSummary(std::string_view countText, int count, int rows, bool stopped) {
  const std::int64_t difference = static_cast<std::int64_t>(count) - rows;
  return stopped ? StoppedSummary(countText, rows, difference)
                 : FinishedSummary(countText, rows, difference);
}

const std::string& FailureMessageText() {
  static const std::string text =
      Gbk("搜索失败,无任何结果！原因如下：\r\n\r\n"
          "1、搜索关键字问题,请勿输入较长关键字!\r\n\r\n"
          "2、您的网络延迟有问题,请重新拨号链接!\r\n\r\n"
          "3、暂时无法搜索,使用人数过多,稍后再试!\r\n\r\n"
          "4、软件内置问题,或链接数据已更新!(更新)\r\n\r\n"
          "5、未发现网络链接.请链接因特网后再使用!");
  return text;
}

bool IsSearchableKeyword(std::string_view keyword) {
  static const std::string hint = Gbk(kSearchBoxHint);
  return !keyword.empty() && keyword != hint;
}

}  // namespace brisca
