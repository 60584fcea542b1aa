/*
 * Feeds raw header lines to ResponseHeaders and checks the status line, the reason phrase and the
 * look-up of fields.
 */
#include "engine/web/ResponseHeaders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::detail::ResponseHeaders;

TEST(ResponseHeaders, LinesAsTheTransferHandsThemOver) {
  ResponseHeaders h;
  for (const char* line : {"HTTP/1.1 100 Continue\r\n", "X-Early: 1\r\n", "\r\n", "HTTP/1.1 503 Service Unavailable\r\n",
                           "Retry-After:  120 \r\n", "no colon here\r\n", "X-Empty:\r\n", ": nameless\r\n",
                           "Set-Cookie: a=b; c=d:e\r\n", "retry-after: 5\r\n", "\r\n"})
    h.AddLine(line);
  EXPECT_EQ(h.statusLine, "HTTP/1.1 503 Service Unavailable");
  EXPECT_EQ(h.ReasonPhrase(), "Service Unavailable");
  EXPECT_EQ(h.Get("x-early"), "");  // belonged to the interim reply
  EXPECT_EQ(h.Get("RETRY-AFTER"), "120");  // the first of two
  EXPECT_EQ(h.Get("Set-Cookie"), "a=b; c=d:e");
  EXPECT_EQ(h.Get("X-Empty"), "");
  // Counts the final reply only: Retry-After twice, X-Empty, the nameless field and Set-Cookie.
  // The line without a colon is dropped.
  EXPECT_EQ(h.FieldCount(), 5u);
  EXPECT_EQ(h.Get(""), "nameless");
}

TEST(ResponseHeaders, ReasonPhraseOfShortStatusLines) {
  // The reason is what follows the status code, or empty if nothing does; spaces inside it stay,
  // one at the end goes.
  const std::pair<const char*, const char*> cases[] = {
      {"HTTP/1.1 200 OK", "OK"}, {"HTTP/2 200", ""}, {"HTTP/1.0", ""}, {"HTTP/1.1 404 Not  Found ", "Not  Found"}};
  for (const auto& [line, reason] : cases) {
    ResponseHeaders h;
    h.AddLine(line);
    EXPECT_EQ(h.ReasonPhrase(), reason) << line;
  }
}

}  // namespace
