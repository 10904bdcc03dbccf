#include "providers/utf8_reading.h"

#include "text/encodings.h"
#include "text/gbk_table.h"

namespace brisca {

namespace {

// `gbk` in UTF-8 when that reads back as the same GBK text, character for character.
std::optional<std::string> Utf8Of(std::string_view gbk) {
  std::string utf8 = AnsiToUtf8(gbk);
  std::size_t gbkBytes = 0;
  if (!Utf8ReadsAsGbk(utf8, gbkBytes) || Utf8ToAnsi(utf8) != gbk) return std::nullopt;
  return utf8;
}

// Whether a GBK character of `gbk` has a second byte the GBK search folds as a letter (it
// compares bytes, second ones included, whatever the case), where UTF-8 has none.
bool HasLetterSecondByte(std::string_view gbk) {
  for (std::size_t i = 0; i < gbk.size(); ++i) {
    if (static_cast<unsigned char>(gbk[i]) < 0x80) continue;
    if (i + 1 < gbk.size()) {
      const auto second = static_cast<unsigned char>(gbk[i + 1]);
      if ((second >= 'A' && second <= 'Z') || (second >= 'a' && second <= 'z')) return true;
    }
    ++i;
  }
  return false;
}

}  // namespace

std::optional<std::vector<TextStep>> Utf8StepsOf(const std::vector<TextStep>& steps) {
  std::vector<TextStep> utf8Steps;
  utf8Steps.reserve(steps.size());
  for (const TextStep& step : steps) {
    switch (step.kind) {
      case TextStep::Kind::Delete:
      case TextStep::Kind::Replace:
      case TextStep::Kind::AfterLast:
      case TextStep::Kind::StopIfEmpty:
        break;
      case TextStep::Kind::Between:
        if (HasLetterSecondByte(step.text) || HasLetterSecondByte(step.with)) return std::nullopt;
        break;
      default:
        return std::nullopt;
    }
    std::optional<std::string> text = Utf8Of(step.text);
    std::optional<std::string> with = Utf8Of(step.with);
    if (!text || !with) return std::nullopt;
    utf8Steps.push_back({step.kind, std::move(*text), std::move(*with)});
  }
  return utf8Steps;
}

void PrepareUtf8Reading(SourceDefinition& definition) {
  if (definition.encoding != PageEncoding::Utf8) return;
  for (PageLayout& layout : definition.layouts) {
    layout.countStepsUtf8 = Utf8StepsOf(layout.countSteps);
    layout.pageStepsUtf8 = Utf8StepsOf(layout.pageSteps);
  }
}

bool ReadsPagesInUtf8(const SourceDefinition& definition) {
  for (const PageLayout& layout : definition.layouts) {
    if (layout.pageStepsUtf8) return true;
  }
  return false;
}

bool StepsTraceOffsets(const std::vector<TextStep>& steps) {
  for (const TextStep& step : steps) {
    if (step.kind == TextStep::Kind::Between || step.kind == TextStep::Kind::AfterLast) {
      return true;
    }
  }
  return false;
}

std::string_view PageText::Gbk() const {
  if (!utf8_) return text_;
  if (!gbk_) gbk_ = Utf8ToAnsi(text_);
  return *gbk_;
}

}  // namespace brisca
