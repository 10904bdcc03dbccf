#pragma once
// The main window's own texts and the caption every box shares, in UTF-8 as written here;
// they become GBK where the core needs them (message boxes, tips). The keyword check and
// its texts are the core's.
#include "providers/search_texts.h"

namespace brisca::gui::texts {

inline constexpr char kWindowCaption[] = "Brisca网盘搜索神器";
inline constexpr char kSearchLabel[] = "搜索内容：";
// The search box's initial content; it counts as no keyword.
inline constexpr const auto& kSearchBoxPlaceholder = kSearchBoxHint;
inline constexpr char kSearchCaption[] = "搜索/回车";
inline constexpr char kStopCaption[] = "停止";
inline constexpr char kIdleCaption[] = "挂机";
inline constexpr char kOptimizeCpuCaption[] = "优化CPU (后台挂机搜索,可以开启本功能)";
inline constexpr char kResultsPage[] = "资源列表";
inline constexpr char kAboutPage[] = "关于软件";

inline constexpr char kNumberHeader[] = "序号";
inline constexpr char kTitleHeader[] = "标题(双击打开地址) 温馨提醒:更多功能请右键!";
inline constexpr char kAddressHeader[] = "下载地址";
// The columns after the address, shown or hidden from the header's context menu.
inline constexpr char kSourcesHeader[] = "来源";
inline constexpr char kDriveHeader[] = "网盘";
inline constexpr char kStateHeader[] = "状态";
inline constexpr char kCodeHeader[] = "提取码";
inline constexpr char kSizeHeader[] = "大小";
inline constexpr char kDateHeader[] = "时间";
// Between the names of a folded row's sources.
inline constexpr char kSourceSeparator[] = "、";
// The 状态 column: what the link check knows of a row's address.
inline constexpr char kMarkChecking[] = "检测中";
inline constexpr char kMarkAlive[] = "有效";
inline constexpr char kMarkDead[] = "失效";
inline constexpr char kMarkUnknown[] = "未知";
// Below the list: the view's own filter and its counter.
inline constexpr char kHideDeadCaption[] = "隐藏失效";
inline constexpr char kFilterLabel[] = "筛选";
inline constexpr char kFilterCounter[] = "显示 %1 / 共 %2";

inline constexpr char kStatusIdle[] = "软件暂未搜索噢！";
// The studio's site. A reserved example domain: the program has no site of its own yet.
inline constexpr char kStatusSite[] = "Brisca工作室官网：brisca.example";

inline constexpr char kAboutText[] =
    "软件介绍：\r\n"
    "　　本软件为互联网免费软件,采用网站数据分析以及处理显示结果数量、文件标题、下载地址等结果!!!"
    "傻瓜式一键搜索,无需设置任何高级参数,还可搜索torrent文件(女神)视频与电影,"
    "可用QQ旋风、迅雷7、等专业下载器下载 torrent文件.软件不定时更新.永久不更新!"
    "\r\n\r\n"
    "注意事项：\r\n"
    "　　部分杀毒软件可能会误报本软件,请放心:本软件不含任何病毒、木马、插件及后门!!!"
    "如有疑虑,请在下载后24小时内自行删除!"
    "\r\n\r\n";

// The caption of every message box the program shows (search, export, failure).
inline constexpr char kBoxCaption[] = "Tovik温馨提醒：";
// Message boxes of the search controls.
inline constexpr char kNoticeWebSearch[] =
    "温馨提醒:您选择的是搜索引擎①。优点缺点如下！\r\n\r\n"
    "『优点』搜索速度快,可选择其他网盘进行搜索！\r\n"
    "『缺点』部分电脑会搜索失败，原因未知。\r\n\r\n"
    "【温馨提醒：如果不能用,请使用搜索引擎②】";
inline constexpr char kNoticeShareSearch[] =
    "温馨提醒:您选择的是搜索引擎②。优点缺点如下！\r\n\r\n"
    "『优点』所有人都可使用本引擎,资源更是丰富。\r\n"
    "『缺点』搜索速度慢,因分析真正的百度网盘地址。\r\n\r\n"
    "【温馨提醒：如果觉得慢,选择搜索引擎①！部分电脑无法使用搜索引擎①，请注意！】";
inline constexpr char kNoticeTorrentA[] =
    "温馨提醒:您选择的是BT种子服务器①。优点缺点如下！\r\n\r\n"
    "『优点』双击地址即可下载,80% 以上成功!\r\n"
    "『缺点』获取速度慢，如需快速请用服务器②！\r\n\r\n"
    "【温馨提醒：请勿使用QQ旋风下载种子，推荐使用迅雷7】";
inline constexpr char kNoticeTorrentB[] =
    "温馨提醒:您选择的是BT种子服务器②。优点缺点如下！\r\n\r\n"
    "『优点』双击地址即可下载,搜索比服务器①提高很多！\r\n"
    "『缺点』不保证全部BT种子可以下载观看！谢谢支持！\r\n\r\n"
    "【推荐下载器：迅雷7、QQ旋风等...】";

// The check box of a source's notice: the notice of that source is not shown again.
inline constexpr char kNoticeDontShowAgain[] = "不再提示";

// The result list's menu, tips and notices.
inline constexpr char kMenuCopyTitle[] = "复制标题";
inline constexpr char kMenuCopyAddress[] = "复制地址";
inline constexpr char kMenuCopyShortAddress[] = "复制地址(短网址)";
inline constexpr char kMenuCopyTitleAndAddress[] = "复制标题+地址";
inline constexpr char kMenuCopyAddressAndCode[] = "复制地址+提取码";
inline constexpr char kCodeBefore[] = " 提取码: ";
inline constexpr char kMenuCopyTitleAndShortAddress[] = "复制标题+地址(短网址)";
inline constexpr char kMenuExportTxt[] = "导出TXT(整理)";
inline constexpr char kEmptyTitleTip[] = "抱歉，您右击是空白标题。或者暂无搜索内容！";
inline constexpr char kCopyTipBefore[] = "复制 ";
inline constexpr char kCopyTipAfter[] = " 成功！";
// The tip of a copy of several rows ("%1" their number).
inline constexpr char kCopyRowsTip[] = "复制 %1 行成功！";
// The accessible name of the result list (as its page's caption).
inline constexpr const auto& kResultListName = kResultsPage;
inline constexpr char kShortAddressCaption[] = "温馨提醒：";
inline constexpr char kShortAddressText[] = "抱歉！短地址已经和谐，无法使用！我尽力了！";
// Shown instead of handing the system an address it should not open.
inline constexpr char kNoOpenableAddressTip[] = "抱歉，这一行没有可以打开的网址或磁力链接！";
// When the system has no browser or program for an address; the address follows.
inline constexpr char kNoHandlerCopiedText[] =
    "没有可以打开这个地址的浏览器或程序，地址已复制到剪贴板，可以粘贴到能打开它的程序里：";
inline constexpr char kNoHandlerText[] = "没有可以打开这个地址的浏览器或程序：";

// The notification-area icon's tip while the window is hidden.
inline constexpr char kTrayTip[] = "Brisca网盘搜索神器";
// The notification-area icon's menu.
inline constexpr char kTrayShowWindow[] = "显示窗口";
inline constexpr char kTrayQuit[] = "退出";
// The notification's title when a search ends while the window is hidden; its text is the
// search's summary.
inline constexpr char kTraySearchEnded[] = "搜索结束";
// The tip at 挂机 without a notification area: why the window is minimised, not hidden.
inline constexpr char kIdleWithoutTrayTip[] =
    "没有找到系统托盘（通知区域），窗口隐藏后将无法找回，所以只最小化。";

}  // namespace brisca::gui::texts
