#include "regex/pattern_engine.h"

#include "regex/pattern_dialect.h"

namespace brisca::regex {
namespace {

static_assert(PCRE2_UNSET == kUnsetOffset);

// The scripting dialect (ECMAScript): \uXXXX escapes, back references to groups that took no
// part match the empty text, "[]" matches nothing and "[^]" any character, "$" without
// multiline only at the very end. \w, \d and \b stay ASCII (no UCP, and "(*UCP)" is refused),
// while UTF mode makes caseless matching fold non-ASCII letters too. \C could split a
// character: the dialect rewrite makes it the letter, and the engine refuses it besides.
constexpr uint32_t kDialectOptions = PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF |
                                     PCRE2_ALLOW_EMPTY_CLASS | PCRE2_DOLLAR_ENDONLY |
                                     PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C;

// The JIT stack grows on demand up to this size; deeper patterns fall back to the interpreter,
// whose frames live on the heap.
constexpr PCRE2_SIZE kJitStackStart = 32 * 1024;
constexpr PCRE2_SIZE kJitStackMax = 1024 * 1024;

// Limits on the work of one match attempt, so that a catastrophic pattern (a user's source
// definition may hold one) ends that subject's matching with an error instead of running for
// hours. These are the usual library defaults, set here so that no build of the library can
// lift them.
constexpr uint32_t kMatchLimit = 10'000'000;
constexpr uint32_t kDepthLimit = 10'000'000;

bool JitAvailable() {
  uint32_t jit = 0;
  return pcre2_config(PCRE2_CONFIG_JIT, &jit) >= 0 && jit != 0;
}

// Called by the engine at the start of each match attempt (the callout the compiled program
// begins with): gives up the whole match once the deadline has passed.
int CheckDeadline(pcre2_callout_block* /*block*/, void* data) {
  auto* clock = static_cast<MatchClock*>(data);
  if (++clock->attempts % MatchClock::kAttemptsPerReading != 0) return 0;
  if (std::chrono::steady_clock::now() <= clock->deadline) return 0;
  clock->outOfTime = true;
  return PCRE2_ERROR_CALLOUT;
}

std::size_t NextCharacter(std::string_view text, std::size_t at) {
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

}  // namespace

bool PatternEngine::EnsureContexts() {
  if (!compileContext_) {
    compileContext_.reset(pcre2_compile_context_create(nullptr));
    // Only a line feed ends a line: "." stops at it, and "^"/"$" meet it in multiline mode.
    if (compileContext_) pcre2_set_newline(compileContext_.get(), PCRE2_NEWLINE_LF);
  }
  if (!matchContext_) {
    matchContext_.reset(pcre2_match_context_create(nullptr));
    if (matchContext_) {
      pcre2_set_match_limit(matchContext_.get(), kMatchLimit);
      pcre2_set_depth_limit(matchContext_.get(), kDepthLimit);
    }
    if (matchContext_ && JitAvailable()) {
      jitStack_.reset(pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr));
      if (jitStack_) pcre2_jit_stack_assign(matchContext_.get(), nullptr, jitStack_.get());
    }
  }
  return compileContext_ && matchContext_;
}

bool PatternEngine::Compile(std::string_view patternUtf8, bool caseSensitive, bool multiline) {
  uint32_t options = kDialectOptions;
  if (!caseSensitive) options |= PCRE2_CASELESS;
  if (multiline) options |= PCRE2_MULTILINE;
  if (code_ && options == codeOptions_ && patternUtf8 == codePattern_) return true;

  code_.reset();
  matchData_.reset();
  if (!EnsureContexts()) return false;
  const std::string engineSyntax = ToEngineSyntax(patternUtf8, multiline);
  // The program begins with a callout that reads the clock (CheckDeadline): the engine's limits
  // hold per start position, and one call tries start position after start position. The
  // pattern alone must compile too: the group around it could pair a stray ")" in it.
  const std::string timed = "(?C1)(?:" + engineSyntax + ")";
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  const pcre2::Code plain(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(engineSyntax.data()),
                                        engineSyntax.size(), options, &error, &errorOffset,
                                        compileContext_.get()));
  if (!plain) return false;
  pcre2::Code code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(timed.data()), timed.size(), options,
                                 &error, &errorOffset, compileContext_.get()));
  if (!code) return false;
  // Without JIT (unsupported machine, no executable memory) pcre2_match interprets instead.
  pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
  pcre2::MatchData matchData(pcre2_match_data_create_from_pattern(code.get(), nullptr));
  if (!matchData) return false;
  code_ = std::move(code);
  matchData_ = std::move(matchData);
  codePattern_.assign(patternUtf8);
  codeOptions_ = options;
  return true;
}

int PatternEngine::MatchAt(std::string_view subject, std::size_t start, uint32_t options) {
  const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
  int rc = pcre2_match(code_.get(), text, subject.size(), start, options, matchData_.get(),
                       matchContext_.get());
  if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
    rc = pcre2_match(code_.get(), text, subject.size(), start, options | PCRE2_NO_JIT,
                     matchData_.get(), matchContext_.get());
  }
  return rc;
}

FindEnd PatternEngine::FindAll(std::string_view subjectUtf8, bool subjectIsValidUtf8, bool global,
                               std::chrono::steady_clock::time_point deadline, MatchList& matches) {
  uint32_t groupCount = 0;
  if (code_) pcre2_pattern_info(code_.get(), PCRE2_INFO_CAPTURECOUNT, &groupCount);
  matches.Clear(groupCount);
  if (!code_) return FindEnd::kGaveUp;

  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData_.get());
  const std::span<const std::size_t> offsets(ovector, 2 * (std::size_t{groupCount} + 1));
  // Unless the subject is known to be valid, the first call validates it as UTF-8; checking
  // it again on every later call would make a global match over a long page quadratic.
  uint32_t checkOption = subjectIsValidUtf8 ? PCRE2_NO_UTF_CHECK : 0;
  // Without a deadline the engine skips the callout.
  clock_ = MatchClock{deadline, false};
  const bool timed = deadline != std::chrono::steady_clock::time_point::max();
  pcre2_set_callout(matchContext_.get(), timed ? CheckDeadline : nullptr, &clock_);
  std::size_t start = 0;
  for (;;) {
    const int rc = MatchAt(subjectUtf8, start, checkOption);
    if (rc == PCRE2_ERROR_NOMATCH) return FindEnd::kDone;
    if (rc < 0) {
      matches.Clear(groupCount);
      return clock_.outOfTime ? FindEnd::kOutOfTime : FindEnd::kGaveUp;
    }
    checkOption = PCRE2_NO_UTF_CHECK;
    matches.Add(offsets);
    if (!global) return FindEnd::kDone;
    if (ovector[1] > ovector[0]) {
      start = ovector[1];
    } else {
      // As in the scripting engine, an empty match moves the search on by one character.
      if (ovector[1] >= subjectUtf8.size()) return FindEnd::kDone;
      start = NextCharacter(subjectUtf8, ovector[1]);
    }
  }
}

}  // namespace brisca::regex
