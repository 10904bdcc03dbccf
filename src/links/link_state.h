#pragma once
// What one answer to a share link's address says about the share.
#include <string>
#include <string_view>
#include <vector>

namespace brisca {

enum class LinkState { Alive, Dead, Unknown, NotALink };

// "alive", "dead", "unknown", and "-" for a row that is no share link.
std::string_view LinkStateName(LinkState state);

struct LinkVerdict {
  LinkState state = LinkState::Unknown;
  std::string marker;  // the dead or alive marker that decided it, when one did (GBK)
};

// `status` is the final answer's code after same-host redirects, 0 for no answer or a
// time-out; `body` its text (GBK); `dead` and `alive` the site's markers (GBK; empty
// markers are ignored). In this order:
//   404, 410                                   -> dead (the address is gone)
//   no answer, 403, 429, 5xx, anything else
//   that is not 2xx (a 3xx left, other 4xx)    -> unknown (the site did not tell)
//   2xx carrying a dead marker                 -> dead, even when an alive marker is there
//                                                 too: a cancelled share page keeps the
//                                                 site's chrome, which may well hold a text
//                                                 the alive list looks for, while no live
//                                                 share shows "the share was cancelled"
//   2xx, the site has alive markers            -> alive with one of them, else unknown
//   2xx, the site has none                     -> alive
// Markers are looked for only in 2xx pages: an error page is the site's, not the share's.
LinkVerdict ClassifyLinkAnswer(int status, std::string_view body,
                               const std::vector<std::string>& dead,
                               const std::vector<std::string>& alive);

}  // namespace brisca
