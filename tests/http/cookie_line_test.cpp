#include <gtest/gtest.h>

#include "http/cookie_store.h"

namespace brisca {
namespace {

TEST(CookieLineTest, SetCookieLinesBecomeHostOnlyStoreLines) {
  const std::int64_t now = 1000;
  const std::pair<const char*, const char*> cases[] = {
      {"sid=abc", "127.0.0.1\tFALSE\t/\tFALSE\t0\tsid\tabc"},
      {"sid=abc; Path=/app; Secure; HttpOnly", "127.0.0.1\tFALSE\t/app\tTRUE\t0\tsid\tabc"},
      {" a = b c ;path=relative", "127.0.0.1\tFALSE\t/\tFALSE\t0\ta\tb c"},
      {"a=", "127.0.0.1\tFALSE\t/\tFALSE\t0\ta\t"},
      {"a=1; Max-Age=60", "127.0.0.1\tFALSE\t/\tFALSE\t1060\ta\t1"},
      {"a=1; Max-Age=0", "127.0.0.1\tFALSE\t/\tFALSE\t1\ta\t1"},
      {"a=1; Expires=Wed, 21 Oct 2015 07:28:00 GMT",
       "127.0.0.1\tFALSE\t/\tFALSE\t1445412480\ta\t1"},
      {"a=1; Max-Age=5; Expires=Wed, 21 Oct 2015 07:28:00 GMT",
       "127.0.0.1\tFALSE\t/\tFALSE\t1005\ta\t1"},
      {"a=1; Expires=not a date", "127.0.0.1\tFALSE\t/\tFALSE\t0\ta\t1"},
      // the cookie belongs to the host that set it, whatever Domain says
      {"a=1; Domain=evil.example", "127.0.0.1\tFALSE\t/\tFALSE\t0\ta\t1"},
      {"novalue", ""},
      {"=1", ""},
      {"bad name=1", ""},
      {"a=b\tc", ""},
      {"Cookie: z=9; p", ""},
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(CookieStoreLine("127.0.0.1", line, now), expected) << line;
  }
}

}  // namespace
}  // namespace brisca
