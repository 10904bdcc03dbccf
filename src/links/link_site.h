#pragma once
// The cloud-drive sites whose share links can be checked, and which site a row's address
// is on.
#include <string>
#include <string_view>
#include <vector>

namespace brisca {

struct LinkSite {
  std::string caption;             // "百度网盘" (GBK)
  std::string host;                // "pan.baidu.com", or "host:port" from an override
  std::vector<std::string> dead;   // texts whose presence means the share is gone (GBK)
  std::vector<std::string> alive;  // texts whose presence means it is there (GBK)
};

// The first site the address is on (IsOnHost: the exact host as libcurl reads it, and the
// site's port, or the scheme's default port when the site names none); nullptr for anything
// that is not an http(s) address naming its host plainly (Address::NamesHostPlainly) on one of
// them. A drive on another port is another server, never checked. A subdomain is a different host:
// a share page lives on one named host, and the parent domain of a drive usually carries its
// other services (mail, blogs, the company site) whose pages have none of the share markers,
// so matching them would fill the list with checks that can only say "unknown". A site that
// serves shares on two hosts gets two entries.
const LinkSite* LinkSiteFor(std::string_view address, const std::vector<LinkSite>& sites);

}  // namespace brisca
