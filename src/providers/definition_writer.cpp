/*
 * Turns parsed definitions back into TOML text, returned as one string. SourceDefinitionToml
 * writes top-level keys first and then the tables, since in TOML a key after a table header
 * belongs to that table. The helpers append to a shared output string in call order, so moving a
 * call can move keys into another table. Texts held as GBK go through Quoted, which converts them
 * to UTF-8, while ids, hosts, variables and capture names go to TomlString unconverted. Optional
 * keys are mostly left out when empty or at their default.
 */
#include "providers/definition_writer.h"

#include <cstdio>

#include "text/gbk.h"

namespace brisca {

namespace {

// True when a text can't stand in a single-quoted TOML literal, which has no escapes: a quote mark
// would end it, and control characters can't be written in it. Tab counts as one here, so it ends
// up as \t in a basic string.
bool NeedsBasic(const std::string& text) {
  for (const char c : text) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and would
    // pass for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '\'') return true;
  }
  return false;
}

// Expects UTF-8 and copies bytes from 0x80 up unchanged, so multi-byte characters survive.
std::string Basic(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(c));
          out += escape;
        } else {
          out.push_back(c);
        }
    }
  }
  return out + "\"";
}

// A GBK text of the definition as a TOML string.
std::string Quoted(const std::string& gbk) {
  return TomlString(Utf8(gbk));
}

// An empty list gives "[]"; two texts give ["a", "b"], with the separator put before each text but
// the first.
std::string TextArray(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i == 0 ? "" : ", ") + Quoted(texts[i]);
  return out + "]";
}

// Each step becomes a one-line inline table. The text and with fields change meaning with the
// kind: for Between they are the two delimiters, for UnwrapRedirect the text and its prefix.
std::string StepText(const TextStep& step) {
  switch (step.kind) {
    case TextStep::Kind::Delete:
      return "{ delete = " + Quoted(step.text) + " }";
    case TextStep::Kind::Replace:
      return "{ replace = " + Quoted(step.text) + ", with = " + Quoted(step.with) + " }";
    case TextStep::Kind::Between:
      return "{ between = [" + Quoted(step.text) + ", " + Quoted(step.with) + "] }";
    case TextStep::Kind::AfterLast:
      return "{ after_last = " + Quoted(step.text) + " }";
    case TextStep::Kind::PercentDecodeBytes:
      return "{ percent_decode = \"bytes\" }";
    case TextStep::Kind::PercentDecodeUtf8:
      return "{ percent_decode = \"utf-8\" }";
    case TextStep::Kind::StopIfEmpty:
      return "{ stop_if_empty = true }";
    case TextStep::Kind::HtmlText:
      return "{ html_text = true }";
    case TextStep::Kind::UnwrapRedirect:
      return "{ unwrap_redirect = " + Quoted(step.text) + ", prefix = " + Quoted(step.with) + " }";
  }
  return {};
}

// Writes nothing for an empty list, so callers needn't check. The comma after the last step is
// valid in a TOML array.
void AppendSteps(std::string& out, const std::vector<TextStep>& steps) {
  if (steps.empty()) return;
  out += "steps = [\n";
  for (const TextStep& step : steps) out += "  " + StepText(step) + ",\n";
  out += "]\n";
}

// The value must already be TOML: callers quote strings themselves, while numbers go in bare.
void AppendLine(std::string& out, const char* key, const std::string& value) {
  out += std::string(key) + " = " + value + "\n";
}

// The quotes are part of the result, so it must not go through TomlString again.
std::string EncodingName(PageEncoding encoding) {
  return encoding == PageEncoding::Gbk ? "\"gbk\"" : "\"utf-8\"";
}

// A capture is written by pattern or by its two delimiters, never both; an empty pattern selects
// the delimiters.
std::string CaptureText(const PageCapture& capture) {
  std::string out = "{ name = " + TomlString(capture.name);
  if (capture.pattern.empty()) {
    out += ", between = [" + Quoted(capture.left) + ", " + Quoted(capture.right) + "]";
  } else {
    out += ", pattern = " + Quoted(capture.pattern);
  }
  if (capture.required) out += ", required = true";
  return out + " }";
}

// A layout's count reading: its steps, or its path.
void AppendCountReading(std::string& out, const PageLayout& layout) {
  if (layout.CountParsed()) AppendLine(out, "path", Quoted(layout.countPath));
  AppendSteps(out, layout.countSteps);
}

// A layout's entries: the region's steps and the two patterns, or the paths.
void AppendEntriesReading(std::string& out, const PageLayout& layout) {
  if (!layout.EntriesParsed()) {
    AppendSteps(out, layout.pageSteps);
    AppendLine(out, "title_pattern", Quoted(layout.titlePattern));
    AppendLine(out, "link_pattern", Quoted(layout.linkPattern));
    return;
  }
  const EntryPaths& paths = layout.entries;
  AppendLine(out, "entries", Quoted(paths.container));
  AppendLine(out, "title", Quoted(paths.title));
  AppendLine(out, "link", Quoted(paths.link));
  if (!paths.size.empty()) AppendLine(out, "size", Quoted(paths.size));
  if (!paths.date.empty()) AppendLine(out, "date", Quoted(paths.date));
  if (!paths.code.empty()) AppendLine(out, "code", Quoted(paths.code));
}

// The further layouts, as [[layouts]] with their own sub-tables.
void AppendLayouts(std::string& out, const SourceDefinition& definition) {
  // Starts at 1 because layout 0 is spread over the main tables by SourceDefinitionToml and
  // AppendAddress.
  for (std::size_t i = 1; i < definition.layouts.size(); ++i) {
    const PageLayout& layout = definition.layouts[i];
    out += "\n[[layouts]]\n";
    if (!layout.name.empty()) AppendLine(out, "name", Quoted(layout.name));
    if (layout.CountParsed() || !layout.countSteps.empty()) {
      // A [layouts.x] header attaches to the latest [[layouts]] element, so these sub-tables must
      // follow their own element before the next one opens.
      out += "[layouts.count]\n";
      AppendCountReading(out, layout);
    }
    out += "[layouts.results]\n";
    AppendEntriesReading(out, layout);
    if (!layout.titleSteps.empty()) {
      out += "[layouts.title]\n";
      AppendSteps(out, layout.titleSteps);
    }
    if (!layout.linkSteps.empty()) {
      out += "[layouts.address]\n";
      AppendSteps(out, layout.linkSteps);
    }
  }
}

// Writes layout 0's link steps together with the definition's follow, result and missing. The
// table is left out when all of these are at their defaults, "{link}" being the default result.
void AppendAddress(std::string& out, const SourceDefinition& definition) {
  const std::vector<TextStep>& linkSteps = definition.layouts[0].linkSteps;
  const bool plain = linkSteps.empty() && definition.follow.empty() &&
                     definition.result == "{link}" && definition.missing.empty();
  if (plain) return;
  out += "\n[address]\n";
  AppendSteps(out, linkSteps);
  if (!definition.follow.empty()) {
    out += "follow = [\n";
    for (const FollowStep& step : definition.follow) {
      // The inline table spans lines only inside its captures array, where TOML allows line
      // breaks; one directly between its other keys would not be valid in TOML 1.0.
      out += "  { url = " + Quoted(step.url) + ", page = " + EncodingName(step.page);
      if (step.sendReferer) out += ", send_referer = true";
      out += ", captures = [\n";
      for (const PageCapture& capture : step.captures) out += "    " + CaptureText(capture) + ",\n";
      out += "  ] },\n";
    }
    out += "]\n";
  }
  // Once the table is opened the result is written even if it is still "{link}".
  AppendLine(out, "result", Quoted(definition.result));
  if (!definition.missing.empty()) AppendLine(out, "missing", Quoted(definition.missing));
}

}  // namespace

// Picks the more readable form: a text with a double quote or backslash goes in single quotes, so
// the pattern \d+ becomes '\d+' rather than "\\d+". If it also holds a single quote or control
// character, it falls back to the escaped form.
std::string TomlString(const std::string& text) {
  const bool wantsLiteral = text.find_first_of("\"\\") != std::string::npos;
  if (wantsLiteral && !NeedsBasic(text)) return "'" + text + "'";
  return Basic(text);
}

// Needs at least one layout, as layouts[0] is read without a check.
std::string SourceDefinitionToml(const SourceDefinition& d) {
  std::string out;
  AppendLine(out, "schema", std::to_string(d.schema));
  AppendLine(out, "id", TomlString(d.id));
  AppendLine(out, "name", Quoted(d.name));
  AppendLine(out, "revision", std::to_string(d.revision));
  if (!d.notice.empty()) AppendLine(out, "notice", Quoted(d.notice));
  AppendLine(out, "host", TomlString(d.host));
  if (!d.hostVariable.empty()) AppendLine(out, "host_variable", TomlString(d.hostVariable));
  AppendLine(out, "encoding", EncodingName(d.encoding));
  AppendLine(out, "pacing", d.pacing == Pacing::Page ? "\"page\"" : "\"row\"");
  if (!d.noResults.empty()) AppendLine(out, "no_results", TextArray(d.noResults));
  if (!d.blocked.empty()) AppendLine(out, "blocked", TextArray(d.blocked));
  if (!d.probe.empty()) AppendLine(out, "probe", Quoted(d.probe));
  // Only a cap of the source's own: without one the run's limit applies.
  if (d.maxParallel != SourceDefinition::kNoParallelCap) {
    AppendLine(out, "max_parallel", std::to_string(d.maxParallel));
  }
  // Zero or less means no page limit is written.
  if (d.maxPages > 0) AppendLine(out, "max_pages", std::to_string(d.maxPages));
  if (d.maxAnswerBytes != kDefaultMaxBodyBytes) {
    AppendLine(out, "max_answer_bytes", std::to_string(d.maxAnswerBytes));
  }
  if (!d.headers.empty()) {
    out += "\n[headers]\n";
    // Names are written as quoted keys, so characters not allowed in a bare key are fine. The
    // temporary behind c_str() lives until the AppendLine call ends.
    for (const auto& [name, value] : d.headers)
      AppendLine(out, Quoted(name).c_str(), Quoted(value));
  }
  for (const NamedHost& host : d.hosts) {
    out += "\n[hosts." + host.name + "]\n";
    AppendLine(out, "host", TomlString(host.host));
    if (!host.variable.empty()) AppendLine(out, "variable", TomlString(host.variable));
  }
  const PageLayout& first = d.layouts[0];
  // Written even without a count reading, because the count address lives here.
  out += "\n[count]\n";
  AppendLine(out, "address", Quoted(d.countAddress));
  AppendCountReading(out, first);
  out += "\n[results]\n";
  AppendLine(out, "address", Quoted(d.pageAddress));
  AppendLine(out, "page_size", std::to_string(d.pageSize));
  AppendLine(out, "first_page", std::to_string(d.firstPage));
  AppendEntriesReading(out, first);
  if (!first.titleSteps.empty()) {
    out += "\n[title]\n";
    AppendSteps(out, first.titleSteps);
  }
  AppendAddress(out, d);
  AppendLayouts(out, d);
  return out;
}

// Sites keep the order of the vector. The revision comes from the caller, and an empty list gives
// just the two leading keys.
std::string SitesToml(const std::vector<SiteDefinition>& sites, int revision) {
  std::string out = "schema = 1\nrevision = " + std::to_string(revision) + "\n";
  for (const SiteDefinition& site : sites) {
    out += "\n[[site]]\n";
    AppendLine(out, "caption", Quoted(site.caption));
    AppendLine(out, "host", TomlString(site.host));
    if (!site.dead.empty()) AppendLine(out, "dead", TextArray(site.dead));
    if (!site.alive.empty()) AppendLine(out, "alive", TextArray(site.alive));
  }
  return out;
}

}  // namespace brisca
