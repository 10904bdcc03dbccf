// Addresses made from a definition's templates go where the template says: a link filled into
// bt1's follow address "http://{host}{link}" cannot move the request to another scheme, host
// or port (the row fails with the definition's text and the trace says why), and a link a
// definition takes as it stands is read relative to the result page it came from. Against the
// torrent index emulator, with a second server standing for "elsewhere".
#include "providers/template_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "providers/run_source.h"
#include "providers/search_run.h"
#include "providers/source_interpreter.h"
#include "providers/source_registry.h"
#include "search/run_trace.h"
#include "support/loopback_site.h"
#include "support/recording_surface.h"
#include "support/sources_folder.h"
#include "support/torrent_a_emulator.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using testkit::BuiltInDefinitionText;
using testkit::LoopbackSite;
using testkit::RecordingSurface;
using testkit::ReplacedOnce;
using testkit::SetEnvironment;
using testkit::SiteReply;
using testkit::SiteRequest;
using testkit::TorrentAEmulator;
using testkit::TorrentAHit;

TEST(LeavesTemplateTest, TheTemplatesSchemeHostAndPortAreFixed) {
  const TemplateValues hosts = {{"host", "127.0.0.1:8080"}, {"cloud_disk", "pan.baidu.com"}};
  struct Case {
    const char* text;
    const char* address;
    bool stays;
  } cases[] = {
      {"http://{host}{link}", "http://127.0.0.1:8080/d/1.html", true},
      {"HTTP://{host}{link}", "http://127.0.0.1:8080/d/1.html", true},
      {"http://{host}{link}", "http://127.0.0.1:8080:18099/d/1.html", false},
      {"http://{host}{link}", "http://127.0.0.1:8080.evil.test/d/1.html", false},
      {"http://{host}{link}", "http://127.0.0.1:8080@evil.test/d/1.html", false},
      {"http://{host}{link}", "http://127.0.0.1:8080\\@evil.test/d/1.html", false},
      {"http://{cloud_disk}{link}", "http://pan.baidu.com:18099/s/1", false},
      {"http://{cloud_disk}{link}", "http://pan.baidu.com.evil.test/s/1", false},
      {"http://{cloud_disk}/share/link?uk={uk}", "http://pan.baidu.com/share/link?uk=@x:1", true},
      {"http://pan.baidu.com{link}", "http://pan.baidu.com/s/1", true},
      {"http://pan.baidu.com{link}", "http://pan.baidu.com:81/s/1", false},
      {"https://{cloud_disk}{link}", "http://pan.baidu.com/s/1", false},
      // A placeholder of the page decides the host: only the scheme is the template's.
      {"http://{down}/x", "http://other.test/x", true},
      {"http://{down}/x", "https://other.test/x", false},
      // No http(s) template: nothing fixed.
      {"magnet:?xt=urn:btih:{hash}", "magnet:?xt=urn:btih:ABC", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " -> " + c.address);
    EXPECT_EQ(!LeavesTemplate(c.text, c.address, hosts).has_value(), c.stays);
  }
  EXPECT_EQ(LeavesTemplate("http://{host}{link}", "http://127.0.0.1:9/x", hosts).value_or(""),
            "\"http://127.0.0.1:9/x\" goes to http://127.0.0.1:9, not to the template's "
            "http://127.0.0.1:8080");
}

TEST(LinkAsItStandsTest, IsAReferenceFromItsPage) {
  const std::string page = "http://127.0.0.1:8080/q/a&page=2";
  struct Case {
    const char* link;
    const char* address;
  } cases[] = {
      {"/d/1.html", "http://127.0.0.1:8080/d/1.html"},
      {"d/1.html", "http://127.0.0.1:8080/q/d/1.html"},
      {"//other.test/d", "http://other.test/d"},
      {"?page=3", "http://127.0.0.1:8080/q/a&page=2?page=3"},  // "&page=2" is in the path
      // Absolute links stay exactly as written.
      {"HTTP://Other.test/./a", "HTTP://Other.test/./a"},
      {"magnet:?xt=urn:btih:ABC", "magnet:?xt=urn:btih:ABC"},
      {"thunder://QUFodHRw", "thunder://QUFodHRw"},
      {"", ""},
      // Not resolvable: kept.
      {"/a b", "/a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkAsItStands(c.link, page), c.address) << c.link;
  EXPECT_EQ(LinkAsItStands("/d/1.html", ""), "/d/1.html");
}

// A detail page for every path, naming the server that served it.
SiteReply DetailNaming(const std::string& name) {
  return SiteReply::Html("<textarea>magnet:?xt=urn:btih:" + name + "</textarea>");
}

class TemplateAddressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface.SetKeyword(Gbk("电影"));
    site.PointHostVariable();
    // The emulator answers any detail path, so an address that kept its host but lost its
    // port or path would still be answered here.
    site.Site().SetOverride([](const SiteRequest& request) -> std::optional<SiteReply> {
      if (request.path.rfind("/d/", 0) != 0) return std::nullopt;
      return DetailNaming("HERE");
    });
  }
  void TearDown() override { SetEnvironment("BRISCA_TORRENT_A_HOST", ""); }

  // The rows' addresses and the trace's text of a run of `definition` (one request at a time).
  std::vector<std::string> Run(const SourceDefinition& definition) {
    RunOptions options;
    options.parallel = 1;
    options.trace = &trace;
    surface.Run(DescribeSource(definition), options);
    std::vector<std::string> addresses;
    for (const ResultRow& row : surface.Results().Snapshot()) addresses.push_back(row.address());
    return addresses;
  }
  std::vector<std::string> RunBuiltIn(std::string_view id) {
    const SourceDefinition* definition = Sources().Find(id);
    return definition ? Run(*definition) : std::vector<std::string>{};
  }

  TorrentAEmulator site;
  LoopbackSite elsewhere{[](const SiteRequest&) { return DetailNaming("ELSEWHERE"); }};
  RecordingSurface surface;
  RunTrace trace;
};

TEST_F(TemplateAddressTest, ALinkCannotMoveBt1sDetailRequest) {
  const std::string other = elsewhere.HostPort();
  site.SetCountText("5");
  site.SetHits({{"一", "/d/1.html", ""},
                {"二", ":" + std::to_string(elsewhere.Port()) + "/d/2.html", ""},
                {"三", ".evil.test/d/3.html", ""},
                {"四", "@" + other + "/d/4.html", ""},
                {"五", "\\@" + other + "/d/5.html", ""}});
  const std::string missing = Gbk("地址已和谐");
  EXPECT_EQ(RunBuiltIn("bt1"), (std::vector<std::string>{"magnet:?xt=urn:btih:HERE", missing,
                                                         missing, missing, missing}));
  EXPECT_TRUE(elsewhere.Targets().empty());
  const std::string text = trace.Text();
  const std::string host = site.HostPort();
  for (const std::string& expected : {
           "row 2: address not made: follow page 1 \"http://" + host + ":" +
               std::to_string(elsewhere.Port()) + "/d/2.html\" is no address a request can go to",
           "row 3: address not made: follow page 1 \"http://" + host +
               ".evil.test/d/3.html\" is no address a request can go to",
           "row 4: address not made: follow page 1 \"http://" + host + "@" + other +
               "/d/4.html\" is no address a request can go to",
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n--- trace:\n" << text;
  }
  EXPECT_EQ(trace.Facts().addressFailures, 4);
}

// A template host without a port (the default one): a link starting with ":PORT" used to
// send the request to that port.
TEST_F(TemplateAddressTest, ALinkCannotMoveATemplateHostToAnotherPort) {
  std::string text =
      ReplacedOnce(BuiltInDefinitionText("bt1.toml"), "url = \"http://{host}{link}\"",
                   "url = \"http://{detail}{link}\"");
  text += "\n[hosts.detail]\nhost = \"127.0.0.1\"\n";
  testkit::SourcesFolder folder;
  folder.Write("bt1.toml", text);
  const SourceRegistry registry = SourceRegistry::Load(folder.Path());
  ASSERT_TRUE(registry.Rejected().empty());
  ASSERT_NE(registry.Find("bt1"), nullptr);

  site.SetCountText("1");
  site.SetHits({{"一", ":" + std::to_string(elsewhere.Port()) + "/d/1.html", ""}});
  EXPECT_EQ(Run(*registry.Find("bt1")), (std::vector<std::string>{Gbk("地址已和谐")}));
  EXPECT_TRUE(elsewhere.Targets().empty());
  const std::string expected = "row 1: address not made: follow page 1 \"http://" +
                               elsewhere.HostPort() + "/d/1.html\" goes to http://" +
                               elsewhere.HostPort() + ", not to the template's http://127.0.0.1:80";
  EXPECT_NE(trace.Text().find(expected), std::string::npos) << trace.Text();
}

// A definition without an [address] table takes the link as it stands: relative to the
// result page it was found on.
TEST_F(TemplateAddressTest, ALinkAsItStandsIsReadFromItsPage) {
  std::string text = BuiltInDefinitionText("bt1.toml");
  text = text.substr(0, text.find("[address]"));
  testkit::SourcesFolder folder;
  folder.Write("bt1.toml", text);
  const SourceRegistry registry = SourceRegistry::Load(folder.Path());
  ASSERT_TRUE(registry.Rejected().empty());

  site.SetCountText("4");
  site.SetHits({{"一", "/d/1.html", ""},
                {"二", "d/2.html", ""},
                {"三", "//" + elsewhere.HostPort() + "/d/3.html", ""},
                {"四", "magnet:?xt=urn:btih:ABC", ""}});
  const std::string origin = site.Site().Origin();
  EXPECT_EQ(
      Run(*registry.Find("bt1")),
      (std::vector<std::string>{origin + "/d/1.html", origin + "/q/d/2.html",
                                elsewhere.Origin() + "/d/3.html", "magnet:?xt=urn:btih:ABC"}));
}

}  // namespace
}  // namespace brisca
