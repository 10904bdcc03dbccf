#include "search/verdict.h"

#include "text/gbk.h"

namespace brisca {

namespace {

bool IsNetworkFailure(FetchFailure failure) {
  return failure != FetchFailure::kNone;
}

// The reason a request got no answer, in Chinese (GBK).
std::string FailureReason(FetchFailure failure) {
  switch (failure) {
    case FetchFailure::kNameNotResolved:
      return Gbk("域名无法解析");
    case FetchFailure::kConnectionRefused:
      return Gbk("连接被拒绝");
    case FetchFailure::kTls:
      return Gbk("安全连接（TLS）失败");
    case FetchFailure::kTimeOut:
      return Gbk("连接超时");
    case FetchFailure::kTooManyRedirects:
      return Gbk("重定向次数过多");
    case FetchFailure::kTooLarge:  // has a sentence of its own
    case FetchFailure::kNone:
    case FetchFailure::kOther:
      break;
  }
  return Gbk("网络错误");
}

std::string HostOrSite(const VerdictContext& context) {
  return context.host.empty() ? Gbk("网站") : context.host;
}

// Every entry of the run lacks its title, or every one its link: the field's pattern or path
// matches nothing on today's pages, whatever rows were made of them.
bool EveryEntryLacksAField(const TraceFacts& facts) {
  return facts.entriesMatched > 0 && (facts.entriesWithoutTitle >= facts.entriesMatched ||
                                      facts.entriesWithoutLink >= facts.entriesMatched);
}

}  // namespace

std::string_view VerdictCode(Verdict verdict) {
  switch (verdict) {
    case Verdict::NotConfigured:
      return "NOT_CONFIGURED";
    case Verdict::Network:
      return "NETWORK";
    case Verdict::Blocked:
      return "BLOCKED";
    case Verdict::HttpError:
      return "HTTP_ERROR";
    case Verdict::NoResults:
      return "NO_RESULTS";
    case Verdict::LayoutChanged:
      return "LAYOUT_CHANGED";
    case Verdict::Ok:
      return "OK";
  }
  return "OK";
}

Verdict DecideVerdict(const TraceFacts& facts) {
  if (EveryEntryLacksAField(facts)) return Verdict::LayoutChanged;
  if (facts.rows > 0) return Verdict::Ok;
  const bool countFailed = facts.countRequestDone && IsNetworkFailure(facts.countRequestFailure);
  const bool everyFailed = facts.requests > 0 && facts.failedRequests == facts.requests;
  if (countFailed || everyFailed) return Verdict::Network;
  if (facts.sawBlockedStatus || facts.sawBlockedMarker) return Verdict::Blocked;
  if (facts.firstBadStatus != 0) return Verdict::HttpError;
  if ((facts.countRead && facts.count == 0 && !facts.countMarkersMissing) ||
      facts.sawNoResultsMarker) {
    return Verdict::NoResults;
  }
  if (facts.sawBodyOn2xx && (facts.countMarkersMissing || facts.otherMarkerMissing)) {
    return Verdict::LayoutChanged;
  }
  // A stop before the first row explains an empty list by itself: what the run did see is
  // no sign of a changed page.
  if (facts.stopped) return Verdict::Ok;
  if (facts.count > 0 && facts.entriesMatched == 0) return Verdict::LayoutChanged;
  // No rows, yet nothing above explains it: an empty 2xx answer, or entries whose rows were
  // all dropped. The page did not give what the source needs.
  if (facts.requests > 0 && facts.failedRequests > 0) return Verdict::Network;
  return Verdict::LayoutChanged;
}

std::string VerdictSentence(Verdict verdict, const TraceFacts& facts,
                            const VerdictContext& context) {
  const std::string host = HostOrSite(context);
  switch (verdict) {
    case Verdict::NotConfigured:
      return NotConfiguredSentence(context.sourceName, context.hostVariable);
    case Verdict::Network: {
      const FetchFailure failure = facts.countRequestFailure != FetchFailure::kNone
                                       ? facts.countRequestFailure
                                       : facts.lastFailure;
      if (failure == FetchFailure::kTooLarge) {
        // The site answered; the answer was no page the source keeps.
        return host +
               Gbk(" 返回的页面超过了大小上限，这次请求已被放弃；如果该网站的页面确实这么大，"
                   "请在搜索源定义中用 max_answer_bytes 调高上限。");
      }
      return Gbk("无法连接到 ") + host + Gbk("（") + FailureReason(failure) +
             Gbk("），请检查网络连接或稍后再试。");
    }
    case Verdict::Blocked:
      if (facts.sawBlockedStatus) {
        return host + Gbk(" 拒绝了这次搜索（访问过于频繁或被拦截），请稍后再试。");
      }
      return host +
             Gbk(" 返回了验证页面（验证码或安全检查），请稍后再试或先在浏览器中打开该网站。");
    case Verdict::HttpError:
      return host + Gbk(" 返回了错误 HTTP ") + std::to_string(facts.firstBadStatus) +
             Gbk("，请稍后再试。");
    case Verdict::NoResults:
      return host + Gbk(" 没有找到与关键字相符的结果，请换个关键字再试。");
    case Verdict::LayoutChanged: {
      std::string sentence = host + Gbk(" 的页面已不再是该搜索源预期的样子");
      if (EveryEntryLacksAField(facts)) {
        sentence += Gbk("（所有结果的字段 ") + facts.firstEmptyField + Gbk(" 都是空的）");
      } else if (!facts.firstMissingMarker.empty()) {
        sentence += Gbk("（找不到标记“") + facts.firstMissingMarker + Gbk("”）");
      }
      return sentence + Gbk("，该搜索源可能需要更新。");
    }
    case Verdict::Ok:
      if (facts.rows == 0 && facts.stopped) return Gbk("搜索在得到结果之前已被停止。");
      return Gbk("搜索成功，找到 ") + std::to_string(facts.rows) + Gbk(" 个结果。");
  }
  return {};
}

std::string NotConfiguredSentence(std::string_view what, std::string_view hostVariable) {
  std::string sentence = Gbk("“");
  sentence += what;
  sentence += Gbk("”还没有设置网站：");
  if (hostVariable.empty()) {
    // A cloud-drive service: its host is a line of the sites table, not a variable.
    return sentence + Gbk("请在用户的搜索源文件夹中用 sites.toml 填写它的 host。");
  }
  sentence += Gbk("请用环境变量 ");
  sentence += hostVariable;
  return sentence +
         Gbk(" 指定它的网址（主机名[:端口]），或在用户的搜索源文件夹中用定义文件填写 host。");
}

}  // namespace brisca
