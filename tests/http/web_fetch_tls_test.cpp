// HTTPS: the certificate is checked (against the tests' own authority here), and a redirect
// never leads from HTTPS down to plain HTTP.
#include <gtest/gtest.h>

#include <string>

#include "http/fetch_test_support.h"
#include "http/keep_alive_server.h"
#include "http/tls_trust.h"

namespace brisca::test {
namespace {

class TlsFetchTest : public FetchTest {
 protected:
  void SetUp() override { SetCertificateAuthorityFile(kTrusted.certificate); }
  void TearDown() override {
    SetCertificateAuthorityFile("");
    FetchTest::TearDown();
  }

  const TlsFiles kTrusted = LoopbackCertificate();
  KeepAliveServer plain_{[this](const SeenRequest& request) {
    if (request.target == "/up") return ServedReply::Redirect(secure_.Url("/page"));
    return ServedReply::Text("plain " + request.target);
  }};
  KeepAliveServer secure_{[this](const SeenRequest& request) {
                            if (request.target.rfind("/down", 0) == 0)
                              return ServedReply::Redirect(plain_.Url("/landing"));
                            if (request.target == "/same")
                              return ServedReply::Redirect(secure_.Url("/page"));
                            return ServedReply::Text("secure " + request.target);
                          },
                          &kTrusted};
};

TEST_F(TlsFetchTest, HttpsPageComesBackWhenTheCertificateChecksOut) {
  EXPECT_EQ(Fetch(secure_.Url("/page")), "secure /page");
  ASSERT_EQ(secure_.Requests().size(), 1u);
}

TEST_F(TlsFetchTest, RedirectFromHttpsToPlainHttpIsNotFollowed) {
  std::string headers;
  FetchReport report;
  FetchOptions options;
  options.responseHeaders = &headers;
  options.report = &report;
  EXPECT_EQ(Fetch(secure_.Url("/down?secret=1"), options), "moved");
  EXPECT_EQ(headers.rfind("HTTP/1.1 302", 0), 0u) << headers;
  EXPECT_NE(headers.find("Location: " + plain_.Url("/landing")), std::string::npos) << headers;
  // Nothing went out in clear text: not the page, not the secure address as its Referer.
  EXPECT_TRUE(plain_.Requests().empty());
  EXPECT_EQ(report.status, 302);
  EXPECT_EQ(report.redirects, 0);
  EXPECT_EQ(report.finalUrl, secure_.Url("/down?secret=1"));
  EXPECT_EQ(report.failure, FetchFailure::kNone);
}

TEST_F(TlsFetchTest, RedirectsThatStaySecureOrGoUpAreFollowed) {
  EXPECT_EQ(Fetch(secure_.Url("/same")), "secure /page");
  EXPECT_EQ(Fetch(plain_.Url("/up")), "secure /page");
  std::vector<SeenRequest> requests = secure_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  // Every hop names the address the fetch was asked for.
  EXPECT_EQ(requests[2].Header("Referer"), plain_.Url("/up"));
}

}  // namespace
}  // namespace brisca::test
