/*
 * Picks the deletions and replacements out of the built-in web definition's first layout, once,
 * and hands out the same list from then on.
 */
#include "providers/title_words.h"

#include <algorithm>

#include "providers/builtin_definitions.h"
#include "providers/definition_loader.h"

namespace brisca {

const std::vector<TextStep>& BuiltInTitleWords() {
  static const std::vector<TextStep> words = [] {
    std::vector<TextStep> steps;
    for (const BuiltinFile& file : BuiltinDefinitionFiles()) {
      if (file.name != "web.toml") continue;
      SourceLoad load = LoadSourceDefinition(file.text, file.name);
      // A refused definition leaves the list empty, and because it is built once, it stays empty
      // for the process.
      if (!load.definition) break;
      // The file's top-level [title] table: its first layout.
      for (const TextStep& step : load.definition->layouts.front().titleSteps) {
        if (step.kind == TextStep::Kind::Delete || step.kind == TextStep::Kind::Replace) {
          steps.push_back(step);
        }
      }
    }
    return steps;
  }();
  return words;
}

}  // namespace brisca
