// One table of tricky addresses through every use of an address: which cloud drive it is on,
// where a request to it goes, what it folds with, and whether a link check's redirect to it
// is followed. Every use reads the address with the one parser, so they must agree: an
// address on a drive is fetched from that drive's host and port, its fold key names the same
// host and port, and a check follows a redirect to it exactly when it is on the same drive.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "http/address.h"
#include "http/redirects.h"
#include "http/url_parts.h"
#include "links/fold_key.h"
#include "links/link_fetch.h"
#include "links/link_site.h"
#include "text/gbk.h"

namespace brisca {
namespace {

struct Case {
  const char* address;
  int site;          // index in the sites, -1 for no share link
  bool fetched;      // a request to it is made at all
  const char* host;  // where the request goes
  int port;
  std::optional<std::string> key;  // its fold key
};

TEST(AddressAgreementTest, ClassificationRequestFoldingAndRedirectsAgree) {
  const std::vector<LinkSite> sites = {
      {Gbk("百度网盘"), "pan.baidu.com", {}, {}},
      {Gbk("本机网盘"), "127.0.0.1:18090", {}, {}},
      {Gbk("六号网盘"), "[::1]:8080", {}, {}},
  };
  const Case cases[] = {
      {"http://pan.baidu.com/s/x", 0, true, "pan.baidu.com", 80, "http://pan.baidu.com/s/x"},
      {"HTTPS://PAN.Baidu.COM/s/x", 0, true, "pan.baidu.com", 443, "https://pan.baidu.com/s/x"},
      // User info: the request would go to pan.baidu.com, a browser's too; an older reading
      // went to 127.0.0.1:18090. Nobody goes anywhere.
      {"http://127.0.0.1:18090@pan.baidu.com/s/x", -1, false, "pan.baidu.com", 80, std::nullopt},
      {"http://a:1@b/s/x", -1, false, "b", 80, std::nullopt},
      // A "\" before the "@": libcurl reads a password, a browser the end of the host.
      {"http://127.0.0.1:18091\\@pan.baidu.com/s/x", -1, false, "pan.baidu.com", 80, std::nullopt},
      {"http://a\\@b/s/x", -1, false, "b", 80, std::nullopt},
      // Escapes in the host are undone as the connection undoes them; in the path they stay.
      {"http://pan%2ebaidu%2ecom/s/%2e", 0, true, "pan.baidu.com", 80,
       "http://pan.baidu.com/s/%2e"},
      {"http://pan.baidu.com/s/%2e%2e/x", 0, true, "pan.baidu.com", 80,
       "http://pan.baidu.com/s/%2e%2e/x"},
      {"http://pan.baidu.com/a/../s/x", 0, true, "pan.baidu.com", 80, "http://pan.baidu.com/s/x"},
      // A trailing dot is another host text: not the drive, and fetched as written.
      {"http://pan.baidu.com./s/x", -1, true, "pan.baidu.com.", 80, "http://pan.baidu.com./s/x"},
      {"http://[::1]:8080/s/x", 2, true, "[::1]", 8080, "http://[::1]:8080/s/x"},
      {"http://[::1]/s/x", -1, true, "[::1]", 80, "http://[::1]/s/x"},
      // Ports: the drive's own (default, or the one the site names), never another.
      {"http://pan.baidu.com:8080/s/x", -1, true, "pan.baidu.com", 8080,
       "http://pan.baidu.com:8080/s/x"},
      {"http://127.0.0.1:18090/s/x", 1, true, "127.0.0.1", 18090, "http://127.0.0.1:18090/s/x"},
      {"http://0x7f.0.0.1:18090/s/x", 1, true, "127.0.0.1", 18090, "http://127.0.0.1:18090/s/x"},
      {"http://127.0.0.1:18091/s/x", -1, true, "127.0.0.1", 18091, "http://127.0.0.1:18091/s/x"},
  };
  const std::string start = "http://pan.baidu.com/s/start";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const LinkSite* site = LinkSiteFor(c.address, sites);
    EXPECT_EQ(site, c.site < 0 ? nullptr : &sites[static_cast<size_t>(c.site)]);
    const RequestAddress request = AddressOf(c.address);
    EXPECT_EQ(request.valid, c.fetched);
    EXPECT_EQ(request.host, c.host);
    EXPECT_EQ(request.port, c.port);
    const std::optional<std::string> key = FoldKey(c.address);
    EXPECT_EQ(key, c.key);

    // The uses agree with each other, whatever the table says.
    if (site != nullptr) {
      EXPECT_TRUE(request.valid);  // a checked link is fetched ...
    }
    if (key) {  // ... and a fold key names the host and port the request goes to
      const RequestAddress keyed = AddressOf(*key);
      EXPECT_TRUE(keyed.valid);
      EXPECT_EQ(keyed.host, request.host);
      EXPECT_EQ(keyed.port, request.port);
    }
    // A check of a share on pan.baidu.com follows a redirect here exactly when this address
    // is on pan.baidu.com too, and the request then goes there.
    const std::optional<std::string> next = ResolveRedirect(start, c.address);
    const bool followed = next && FollowsRedirect(start, *next);
    EXPECT_EQ(followed, c.site == 0);
    if (followed) {
      EXPECT_EQ(AddressOf(*next).host, "pan.baidu.com");
    }
    // A request's redirect there is followed only when the request could go there.
    if (next) {
      EXPECT_TRUE(AddressOf(*next).valid);
    }
    if (!c.fetched) {
      EXPECT_FALSE(next.has_value());
    }
  }
}

// Redirects on their own: the drive's http and https default ports are one site, another port
// or host is not, and a redirect naming a user is never followed.
TEST(AddressAgreementTest, ChecksFollowRedirectsOnTheirDriveOnly) {
  struct Redirect {
    const char* from;
    const char* to;
    bool followed;
  } redirects[] = {
      {"http://pan.baidu.com/s/1", "https://pan.baidu.com/share/init?s=1", true},
      {"https://pan.baidu.com/s/1", "http://pan.baidu.com/s/1", true},
      {"http://pan.baidu.com/s/1", "http://pan.baidu.com:8080/s/1", false},
      {"http://pan.baidu.com/s/1", "http://yun.baidu.com/s/1", false},
      {"http://localhost:18095/s/x", "http://localhost:18095/s/hop", true},
      {"http://localhost:18095/s/x", "https://localhost:18095/s/hop", true},
      {"http://localhost:18095/s/x", "http://localhost/s/hop", false},
      {"http://localhost:18095/s/x", "http://127.0.0.1:18096@localhost:18095/s/hop", false},
      {"http://localhost:18095/s/x", "http://127.0.0.1:18096\\@localhost:18095/s/hop", false},
      {"http://user@localhost:18095/s/x", "http://localhost:18095/s/hop", false},
  };
  for (const Redirect& r : redirects) {
    SCOPED_TRACE(std::string(r.from) + " -> " + r.to);
    EXPECT_EQ(FollowsRedirect(r.from, r.to), r.followed);
  }
}

}  // namespace
}  // namespace brisca
