#include "providers/source_interpreter.h"

#include <chrono>
#include <map>
#include <memory>

#include "providers/html_text.h"
#include "providers/page_count.h"
#include "providers/percent_decoding.h"
#include "providers/redirect_unwrap.h"
#include "providers/source_registry.h"
#include "providers/source_verdict.h"
#include "providers/template_address.h"
#include "providers/text_cleaners.h"
#include "providers/utf8_reading.h"
#include "text/encodings.h"
#include "text/text_search.h"

namespace brisca {

namespace {

using Values = TemplateValues;

// `text` with every "{name}" replaced by its value; a name without one stays as written
// (the loader lets no such template through).
std::string Fill(std::string_view text, const Values& values) {
  std::string out;
  out.reserve(text.size() + 64);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) break;
    const auto value = values.find(text.substr(open + 1, close - open - 1));
    out.append(text.substr(at, open - at));
    if (value != values.end()) {
      out += value->second;
    } else {
      out.append(text.substr(open, close - open + 1));
    }
    at = close + 1;
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

Values HostValues(const SourceDefinition& definition) {
  Values values{{"host", EffectiveHost(definition)}};
  for (const NamedHost& host : definition.hosts) values[host.name] = EffectiveHost(host);
  return values;
}

// The address of request `page`: the count request is page 1 of the numbering too.
std::string RequestAddress(const SourceDefinition& d, std::string_view text,
                           std::string_view keyword, std::string_view site, int page) {
  Values values = HostValues(d);
  values["keyword"] = d.encoding == PageEncoding::Gbk ? UrlEncodeGbk(keyword) : UrlEncode(keyword);
  values["site"] = std::string(site);
  values["page"] = std::to_string(static_cast<long long>(d.firstPage) + page - 1);
  values["first"] = std::to_string((static_cast<long long>(page) - 1) * d.pageSize + 1);
  return Fill(text, values);
}

// A request of the source: its page's encoding and the definition's own header fields.
FetchRequest RequestFor(const SourceDefinition& d, std::string url, PageEncoding encoding) {
  FetchRequest request;
  request.url = std::move(url);
  if (encoding == PageEncoding::Utf8) request.decoding = BodyDecoding::Utf8ToGbk;
  for (const auto& [name, value] : d.headers) AddRequestHeader(request, name, value);
  request.maxBodyBytes = d.maxAnswerBytes;
  return request;
}

std::string FetchText(RunContext& run, const SourceDefinition& d, std::string url,
                      std::string_view purpose) {
  return run.Fetch(RequestFor(d, std::move(url), d.encoding), purpose).body;
}

// Result page request `url`, received: FinishPage decodes and traces it and decides whether
// it was answered.
FetchedPage ReceiveResultPage(RunContext& run, const SourceDefinition& d, std::string url,
                              std::string_view purpose, const StopPredicate& abandonWhen) {
  FetchedPage page;
  page.received = run.Receive(RequestFor(d, url, d.encoding), purpose, abandonWhen);
  page.address = std::move(url);
  page.mayReadUtf8 = ReadsPagesInUtf8(d);
  return page;
}

// `deadline` is shared by the captures of one page, as a result page's patterns share theirs.
std::string Capture(const PageCapture& capture, std::string_view page,
                    std::chrono::steady_clock::time_point deadline, RunTrace& trace,
                    std::string_view where) {
  if (capture.pattern.empty()) return TextBetween(page, capture.left, capture.right);
  RegexMatcher matcher;
  matcher.SetDeadline(deadline);
  matcher.Execute(capture.pattern, page, false, true, false);
  TracePatternStop(where, {&matcher}, PagePatternTime(page.size()),
                   "capture \"" + capture.name + "\" left empty", trace);
  return matcher.SubMatch(1, 1);
}

// The site choice, read only by a source whose address names it.
std::string SiteFor(std::string_view address, const RunRequest& request) {
  return address.find("{site}") != std::string_view::npos ? request.Site() : std::string();
}

}  // namespace

std::optional<std::string> ApplySteps(std::string_view text, const std::vector<TextStep>& steps,
                                      const StepTrace* trace, TextEncoding encoding) {
  // The text is read where it is until a step makes a new one: a page's count steps begin by
  // cutting a few bytes out of it, and its first deletion writes the page anew anyway.
  std::string owned;
  std::string_view value = text;
  bool own = false;
  auto become = [&](std::string made) {
    owned = std::move(made);
    value = owned;
    own = true;
  };
  auto replace = [&](std::string_view from, std::string_view to) {
    if (own) {
      ReplaceTextInPlace(owned, from, to, encoding);
      value = owned;
    } else {
      become(ReplaceText(value, from, to, encoding));
    }
  };
  for (const TextStep& step : steps) {
    if (trace != nullptr) TraceStepMarkers(step, value, *trace);
    switch (step.kind) {
      case TextStep::Kind::Delete:
        replace(step.text, "");
        break;
      case TextStep::Kind::Replace:
        replace(step.text, step.with);
        break;
      case TextStep::Kind::Between:
        become(TextBetween(value, step.text, step.with, 1, false, encoding));
        break;
      case TextStep::Kind::AfterLast:
        become(TextRightOfLast(value, step.text, encoding));
        break;
      case TextStep::Kind::PercentDecodeBytes:
        become(PercentDecode(value));
        break;
      case TextStep::Kind::PercentDecodeUtf8:
        become(UrlDecode(value));
        break;
      case TextStep::Kind::StopIfEmpty:
        if (value.empty()) return std::nullopt;
        break;
      case TextStep::Kind::HtmlText:
        become(HtmlText(value));
        break;
      case TextStep::Kind::UnwrapRedirect:
        become(UnwrapRedirect(value, step.text, step.with));
        break;
    }
  }
  if (!own) return std::string(value);
  return owned;
}

std::string CountAddressOf(const SourceDefinition& definition, std::string_view keyword,
                           std::string_view site) {
  return RequestAddress(definition, definition.countAddress, keyword, site, 1);
}

std::string PageAddressOf(const SourceDefinition& definition, std::string_view keyword,
                          std::string_view site, int page) {
  return RequestAddress(definition, definition.pageAddress, keyword, site, page);
}

std::optional<std::string> RowTitleOf(const SourceDefinition& definition, const PageEntry& entry) {
  std::optional<std::string> title =
      ApplySteps(entry.title, LayoutOf(definition, entry).titleSteps);
  // Decoded after the definition's steps, so that a decoded ">" is never taken for a tag's.
  if (title && entry.markup) *title = DecodeReferences(*title);
  return title;
}

std::string RowAddressOf(const SourceDefinition& definition, const PageEntry& entry,
                         RunContext& run, int row) {
  const std::string purpose = "row " + std::to_string(row);
  const Values hosts = HostValues(definition);
  Values values = hosts;
  std::string link = ApplySteps(entry.link, LayoutOf(definition, entry).linkSteps).value_or("");
  values["link"] = entry.markup ? DecodeReferences(link) : std::move(link);
  std::string previous;
  int followed = 0;
  for (const FollowStep& step : definition.follow) {
    const std::string url = Fill(step.url, values);
    ++followed;
    if (const std::optional<std::string> why = LeavesTemplate(step.url, url, hosts)) {
      run.Trace().AddressFailed(row, "follow page " + std::to_string(followed) + " " + *why);
      return definition.missing;
    }
    FetchRequest request = RequestFor(definition, url, step.page);
    if (step.sendReferer) AddRequestHeader(request, "Referer", previous);
    const std::string page = run.Fetch(request, purpose).body;
    // The address as asked (with the scheme the fetch adds), where the trace names it.
    const std::string requested = AddressAsAsked(url);
    // The Referer names the address as it was made, not where a redirect led.
    previous = url;
    const auto deadline = std::chrono::steady_clock::now() + PagePatternTime(page.size());
    for (const PageCapture& capture : step.captures) {
      // A capture is HTML as the page writes it: "&amp;" in a magnet link is "&".
      std::string value = DecodeReferences(Capture(capture, page, deadline, run.Trace(), purpose));
      if (value.empty() && capture.required) {
        run.Trace().AddressFailed(
            row, "required capture \"" + capture.name + "\" not found on " + requested);
        return definition.missing;
      }
      values[capture.name] = std::move(value);
    }
  }
  if (definition.result == "{link}") return LinkAsItStands(values["link"], entry.page);
  std::string address = Fill(definition.result, values);
  if (const std::optional<std::string> why = LeavesTemplate(definition.result, address, hosts)) {
    run.Trace().AddressFailed(row, "result " + *why);
    return definition.missing;
  }
  return address;
}

void AddRequestHeader(FetchRequest& request, std::string_view name, std::string_view value) {
  // A header is handed over as a name and a value, never as header text: the fetch cleans
  // the value of control bytes, so no page text can start a header line of its own.
  request.headers.push_back({std::string(name), std::string(value)});
}

SourceDescription DescribeSource(const SourceDefinition& definition, PageFetcher fetch) {
  auto prepared = std::make_shared<SourceDefinition>(definition);
  PrepareUtf8Reading(*prepared);
  std::shared_ptr<const SourceDefinition> d = std::move(prepared);
  SourceDescription source = d->pacing == Pacing::Page ? PagePacedSource() : RowPacedSource();
  source.pageSize = d->pageSize;
  source.maxPages = d->maxPages;
  source.fetch = std::move(fetch);
  source.maxParallel = d->maxParallel;
  // The host, the site and the keyword are read afresh for every address.
  source.fetchCountPage = [d](const RunRequest& request, RunContext& run) {
    return FetchText(
        run, *d, CountAddressOf(*d, request.Keyword(), SiteFor(d->countAddress, request)), "count");
  };
  source.countText = [d](std::string_view page, RunContext& run) {
    return CountTextOf(*d, page, &run.Trace());
  };
  source.fetchResultPage = [d](const RunRequest& request, int page, RunContext& run,
                               const StopPredicate& abandonWhen) {
    return ReceiveResultPage(
        run, *d, PageAddressOf(*d, request.Keyword(), SiteFor(d->pageAddress, request), page),
        "page " + std::to_string(page), abandonWhen);
  };
  source.pageEntries = [d](const FetchedPage& page, int number, PageMatchers& matchers,
                           RunContext& run) {
    const PageText text =
        page.bodyUtf8 ? PageText::OfUtf8(page.body, page.gbkBytes) : PageText::OfGbk(page.body);
    std::vector<PageEntry> entries =
        PageEntriesOf(*d, text, matchers, &run.Trace(), number, page.address);
    for (PageEntry& entry : entries) entry.page = page.address;
    return entries;
  };
  source.rowTitle = [d](const PageEntry& entry) { return RowTitleOf(*d, entry); };
  source.rowAddress = [d](const PageEntry& entry, int row, RunContext& run) {
    return RowAddressOf(*d, entry, run, row);
  };
  source.rowsMakeRequests = !d->follow.empty();
  source.verdictContext = [d] { return VerdictContextOf(*d); };
  return source;
}

}  // namespace brisca
