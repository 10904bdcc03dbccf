#include "providers/source_verdict.h"

#include "http/url_parts.h"
#include "providers/source_registry.h"
#include "text/gbk.h"

namespace brisca {

namespace {

// The caption of the cloud-drive site whose host is `site`; the host itself when no site of
// the table has it, the source's name when there is no host at all.
std::string SiteCaption(std::string_view site, const SourceDefinition& definition) {
  for (const SiteDefinition& entry : Sources().Sites()) {
    if (entry.host == site) return entry.caption;
  }
  return site.empty() ? definition.name : std::string(site);
}

// The sentence refusing a host variable's value that is no host (HostOfVariableValue).
std::string RefusedValueSentence(std::string_view variable) {
  return Gbk("环境变量 ") + std::string(variable) +
         Gbk(" 的值不是网站的主机名：请只写“主机名[:端口]”（例如 127.0.0.1:8080），不带路径、"
             "查询或用户名。没有发送任何请求。");
}

// The first of the definition's host variables whose value is refused, with its sentence.
std::optional<std::string> RefusedVariableSentence(const SourceDefinition& definition) {
  if (RefusedHostValue(definition.hostVariable)) {
    return RefusedValueSentence(definition.hostVariable);
  }
  for (const NamedHost& host : definition.hosts) {
    if (RefusedHostValue(host.variable)) return RefusedValueSentence(host.variable);
  }
  return std::nullopt;
}

}  // namespace

bool IsPlaceholderHost(std::string_view host) {
  // A bracketed IPv6 literal is a real address; otherwise the port goes.
  if (!host.empty() && host.front() != '[') host = host.substr(0, host.find(':'));
  return host.empty() || IsReservedInvalidHost(host);
}

std::optional<std::string> NotConfiguredReason(const SourceDefinition& definition,
                                               std::string_view site) {
  if (std::optional<std::string> refused = RefusedVariableSentence(definition)) return refused;
  if (IsPlaceholderHost(EffectiveHost(definition))) {
    return NotConfiguredSentence(definition.name, definition.hostVariable);
  }
  if (definition.UsesSiteChoice() && IsPlaceholderHost(site)) {
    return NotConfiguredSentence(SiteCaption(site, definition), "");
  }
  return std::nullopt;
}

VerdictContext VerdictContextOf(const SourceDefinition& definition) {
  return {definition.name, EffectiveHost(definition), definition.hostVariable};
}

std::optional<RunOutcome> RunOutcomeOf(const SourceDescription& source, RunTrace& trace, int rows,
                                       bool stopped) {
  if (!trace.Recording()) return std::nullopt;
  TraceFacts facts = trace.Facts();
  // The rows made ready are the truth: a stop may have cut a page's entries short.
  facts.rows = rows;
  facts.stopped = stopped;
  RunOutcome outcome;
  outcome.rows = rows;
  outcome.verdict = DecideVerdict(facts);
  const VerdictContext context = source.verdictContext ? source.verdictContext() : VerdictContext{};
  outcome.sentence = VerdictSentence(outcome.verdict, facts, context);
  if (rows == 0) outcome.trace = trace.Text();
  return outcome;
}

RunOutcome NotConfiguredOutcome(std::string reason, RunTrace& trace) {
  trace.Note("not configured: no request sent");
  RunOutcome outcome;
  outcome.verdict = Verdict::NotConfigured;
  outcome.sentence = std::move(reason);
  outcome.trace = trace.Text();
  return outcome;
}

}  // namespace brisca
