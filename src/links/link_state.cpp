/*
 * Judges a share by the answer's status first and its page text second, and names the states for
 * output. ClassifyLinkAnswer returns at the first test that settles the state, so its order of
 * tests is the rule itself.
 */
#include "links/link_state.h"

#include <algorithm>

#include "text/text_search.h"

namespace brisca {

namespace {

// The first non-empty marker of `markers` in `body`, or nullptr.
const std::string* FoundMarker(std::string_view body, const std::vector<std::string>& markers) {
  // List order, not position in the page, decides which marker is reported when several occur.
  for (const std::string& marker : markers) {
    if (!marker.empty() && FindText(body, marker) > 0) return &marker;
  }
  return nullptr;
}

// A list of empty texts counts as no list: with alive = {""}, a 200 page without a dead marker is
// Alive, not Unknown.
bool HasMarkers(const std::vector<std::string>& markers) {
  return std::any_of(markers.begin(), markers.end(),
                     [](const std::string& marker) { return !marker.empty(); });
}

}  // namespace

std::string_view LinkStateName(LinkState state) {
  switch (state) {
    case LinkState::Alive:
      return "alive";
    case LinkState::Dead:
      return "dead";
    case LinkState::Unknown:
      return "unknown";
    // Leaves the switch for the "-" below, which also serves a value outside the enum.
    case LinkState::NotALink:
      break;
  }
  return "-";
}

LinkVerdict ClassifyLinkAnswer(int status, std::string_view body,
                               const std::vector<std::string>& dead,
                               const std::vector<std::string>& alive) {
  if (status == 404 || status == 410) return {LinkState::Dead, {}};
  if (status < 200 || status > 299) return {LinkState::Unknown, {}};
  if (const std::string* marker = FoundMarker(body, dead)) return {LinkState::Dead, *marker};
  if (!HasMarkers(alive)) return {LinkState::Alive, {}};
  if (const std::string* marker = FoundMarker(body, alive)) return {LinkState::Alive, *marker};
  return {LinkState::Unknown, {}};
}

}  // namespace brisca
