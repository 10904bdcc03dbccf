// The typed fetch the runs use: the method and the decoding as enums, a time-out or a request
// that cannot be made as a failure value with an empty body (never a message in the body).
#include <gtest/gtest.h>

#include <string>

#include "http/fetch_request.h"
#include "http/fetch_test_support.h"
#include "http/http_test_server.h"
#include "text/gbk.h"

namespace brisca::test {
namespace {

class TypedFetchTest : public FetchTest {};

TEST_F(TypedFetchTest, ATimeOutIsAFailureValueWithAnEmptyBody) {
  HttpTestServer server([](const RawRequest&) {
    RawReply reply;
    reply.holdUntilClientLeaves = true;
    return reply;
  });
  FetchRequest request;
  request.url = server.Url("/slow");
  const FetchResult result = brisca::Fetch(request, FetchControl{1, {}});
  EXPECT_EQ(result.body, "");
  EXPECT_EQ(result.report.failure, FetchFailure::kTimeOut);
  EXPECT_TRUE(result.waitedOut);
  EXPECT_FALSE(result.completed);
  EXPECT_EQ(result.report.finalUrl, request.url);
  EXPECT_TRUE(AllWorkersEnded(std::chrono::milliseconds(1000)));
}

TEST_F(TypedFetchTest, MethodAndDecodingAreSentAndAppliedAsAsked) {
  HttpTestServer server([](const RawRequest& request) {
    return RawReply::Text(request.method + " " + request.body + " 中文");
  });
  FetchRequest request;
  request.url = server.Url("/echo").substr(std::string("http://").size());  // no scheme
  request.method = FetchMethod::Post;
  request.postData = "a=1";
  request.decoding = BodyDecoding::Utf8ToGbk;
  const FetchResult result = brisca::Fetch(request);
  EXPECT_TRUE(result.completed);
  EXPECT_FALSE(result.waitedOut);
  EXPECT_EQ(result.report.failure, FetchFailure::kNone);
  EXPECT_EQ(result.body, Gbk("POST a=1 中文"));
  EXPECT_EQ(result.report.method, "POST");
  EXPECT_EQ(result.report.finalUrl, server.Url("/echo"));  // the scheme added

  request.method = FetchMethod::Get;
  request.decoding = BodyDecoding::Raw;
  EXPECT_EQ(brisca::Fetch(request).body, "GET  中文");  // the UTF-8 bytes as they came
}

TEST_F(TypedFetchTest, ABlankAddressIsNoRequestAndNoAnswer) {
  for (const std::string url : {"", "   "}) {
    FetchRequest request;
    request.url = url;
    const FetchResult result = brisca::Fetch(request);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.report.failure, FetchFailure::kOther);
    EXPECT_EQ(AddressAsAsked(url), url);
  }
  EXPECT_EQ(AddressAsAsked("example.test/a"), "http://example.test/a");
  EXPECT_EQ(AddressAsAsked("https://example.test/a"), "https://example.test/a");
}

}  // namespace
}  // namespace brisca::test
