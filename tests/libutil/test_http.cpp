/*
 * Tests HttpGet and CTextList::LoadUrl against a local TestHttpServer, which Respond answers by
 * path. Get wraps HttpGet so that each call gives a size and a buffer that std::free releases. The
 * tests check the bytes, the trailing zero, the empty and failing cases, and the request the
 * server recorded. Members of HttpTest are built in declaration order, so the proxy exclusions are
 * set before the server starts, and SetUp ends a test when the server is not running.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "libutil/textlist.h"
#include "libutil/util.h"
#include "tests/libutil/http_server.h"
#include "tests/libutil/test_folder.h"

namespace {

const char* const Agent = "VurnaTest/1.0";

// Builds a chunked reply by hand. The body goes out in 1000-byte pieces, each after its size in
// hex, so a full piece gets the line "3e8\r\n" and the last piece may be shorter. With finished
// false the closing zero-size chunk is left off, so the body never properly ends.
std::string Chunked(const std::string& body, bool finished) {
  std::string text = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
  for (size_t i = 0; i < body.size(); i += 1000) {
    const std::string piece = body.substr(i, 1000);
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    text += size + piece + "\r\n";
  }
  if (finished) text += "0\r\n\r\n";
  return text;
}

std::string BigDocument() {
  std::string body;
  // Appends numbered CRLF lines until the body reaches 300000 bytes, so it ends a little past that
  // size and fills more than 300 chunks in Chunked.
  for (int i = 0; body.size() < 300000; ++i) body += "line " + std::to_string(i) + "\r\n";
  return body;
}

// What the server answers, by path.
std::string Respond(const std::string& path, const std::string& request) {
  using S = TestHttpServer;
  if (path == "/doc") return S::Reply("200 OK", "first\r\nsecond\n");
  // Five bytes with a zero in the middle, built with an explicit length so the string does not
  // stop at the zero.
  if (path == "/zero") return S::Reply("200 OK", std::string("ab\0cd", 5));
  if (path == "/big") return S::Reply("200 OK", BigDocument());
  if (path == "/chunked") return Chunked(BigDocument(), true);
  if (path == "/euc") return S::Reply("200 OK", "\xB0\xA1\r\nk=\xC9\xBD");
  if (path == "/empty") return S::Reply("200 OK", "");
  if (path == "/nocontent") return S::Reply("204 No Content", "");
  if (path == "/missing") return S::Reply("404 Not Found", "<html>not here</html>");
  if (path == "/broken") return S::Reply("500 Internal Server Error", "");
  if (path == "/moved") return S::Reply("302 Found", "", "Location: /doc\r\n");
  if (path == "/tofile") return S::Reply("302 Found", "", "Location: file:///etc/hostname\r\n");
  if (path == "/loop") return S::Reply("302 Found", "", "Location: /loop\r\n");
  if (path == "/cut") return S::Reply("200 OK", "only part", "", 100);
  if (path == "/cutchunked") return Chunked(BigDocument(), false);
  if (path == "/agent") {
    const size_t start = request.find("User-Agent: ");
    // 12 is the length of "User-Agent: ", so the body echoes the header's value up to the end of
    // its line, or is empty when the request has no such header.
    return S::Reply("200 OK", start == std::string::npos ? "" : request.substr(start + 12, request.find("\r\n", start) - start - 12));
  }
  return S::Reply("404 Not Found", "");
}

struct Download {
  size_t Size = 0;
  // Starts out empty and is released with std::free when the Download is destroyed.
  std::unique_ptr<char, decltype(&std::free)> Buffer{nullptr, &std::free};
};

Download Get(const std::string& address) {
  // HttpGet receives the address of this static byte as a marker. If buffer still points at it
  // afterwards, HttpGet stored nothing: that is reported as a failure and turned into null, so
  // std::free is never handed the static.
  static char unset;
  char* buffer = &unset;
  Download download;
  download.Size = HttpGet(address, &buffer, Agent);
  if (buffer == &unset) {
    ADD_FAILURE() << "no buffer stored for " << address;
    buffer = nullptr;
  }
  download.Buffer.reset(buffer);
  return download;
}

class HttpTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Server.Running()); }

  // Requests to the test's own server never go through a proxy of the machine.
  ScopedEnv NoProxy{"no_proxy", "127.0.0.1"};
  ScopedEnv NoProxyUpper{"NO_PROXY", "127.0.0.1"};
  TestHttpServer Server{Respond};
};

}  // namespace

TEST_F(HttpTest, DocumentsArriveWholeWithATrailingZero) {
  struct Case {
    const char* path;
    std::string body;
  };
  const Case cases[] = {
      {"/doc", "first\r\nsecond\n"},
      {"/zero", std::string("ab\0cd", 5)},
      {"/big", BigDocument()},
      {"/chunked", BigDocument()},
      {"/moved", "first\r\nsecond\n"},  // redirects are followed
  };
  for (const Case& c : cases) {
    const Download got = Get(Server.Url(c.path));
    // ASSERT ends the whole test at the first case whose size is wrong, before the buffer is read.
    ASSERT_EQ(got.Size, c.body.size()) << c.path;
    ASSERT_NE(got.Buffer, nullptr) << c.path;
    EXPECT_EQ(std::string(got.Buffer.get(), got.Size), c.body) << c.path;
    // The buffer holds one byte past Size and that byte must be zero, so callers can use the
    // buffer as a C string.
    EXPECT_EQ(got.Buffer.get()[got.Size], '\0') << c.path;
  }
}

TEST_F(HttpTest, AnEmptyDocumentGivesOnlyTheZeroByte) {
  // A 204 with no body counts as an empty document, not a failure, so both paths give size 0 and a
  // buffer holding just the zero.
  for (const char* path : {"/empty", "/nocontent"}) {
    const Download got = Get(Server.Url(path));
    EXPECT_EQ(got.Size, 0u) << path;
    ASSERT_NE(got.Buffer, nullptr) << path;
    EXPECT_EQ(got.Buffer.get()[0], '\0') << path;
  }
}

TEST_F(HttpTest, FailuresGiveNothing) {
  const std::string closedPort = [] {
    // The server is destroyed when the lambda returns, so only the address of a server that no
    // longer exists is kept.
    TestHttpServer gone([](const std::string&, const std::string&) { return std::string(); });
    return gone.Url("/doc");
  }();
  const std::string failures[] = {
      Server.Url("/missing"),   Server.Url("/broken"), Server.Url("/cut"),  Server.Url("/cutchunked"),
      Server.Url("/tofile"),    Server.Url("/loop"),   "file:///etc/hostname", "ftp://127.0.0.1/x",
      closedPort,               "not an address",
  };
  for (const std::string& address : failures) {
    const Download got = Get(address);
    EXPECT_EQ(got.Size, 0u) << address;
    // Every cause of failure gives both a zero size and a null buffer: an error status, a short
    // body, a redirect to a file or into a loop, another scheme, a refused connection or an
    // address that cannot be parsed.
    EXPECT_EQ(got.Buffer, nullptr) << address;
  }
}

TEST_F(HttpTest, SendsTheAgentAndAsksPastAnyCache) {
  const Download got = Get(Server.Url("/agent"));
  ASSERT_NE(got.Buffer, nullptr);
  EXPECT_STREQ(got.Buffer.get(), Agent);
  const std::vector<std::string> requests = Server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // rfind from position 0 only looks for a match at the start, so this checks that the request
  // line comes first.
  EXPECT_EQ(requests[0].rfind("GET /agent HTTP/1.1\r\n", 0), 0u) << requests[0];
  EXPECT_NE(requests[0].find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << requests[0];
  EXPECT_NE(requests[0].find("\r\nPragma: no-cache\r\n"), std::string::npos) << requests[0];
}

TEST_F(HttpTest, LoadUrlTakesOnlyWholeDocuments) {
  CTextList list;
  ASSERT_TRUE(list.LoadUrl(Server.Url("/euc"), Agent));
  const std::vector<std::string> converted = {"\x88\x9F", "k=\x95\x5C"};  // EUC-JP arrives as Shift_JIS
  // The two CRLF-separated lines of /euc become two entries, and GetValue returns the text after
  // "k=".
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.Get(0), converted[0]);
  EXPECT_EQ(list.GetValue("k"), "\x95\x5C");

  ASSERT_TRUE(list.LoadUrl(Server.Url("/zero"), Agent));  // up to the first zero byte
  // Only "ab" before the zero survives, and GetText ends each line with a newline.
  EXPECT_EQ(list.GetText(), "ab\n");

  ASSERT_TRUE(list.LoadUrl(Server.Url("/doc"), Agent));
  const std::string document = list.GetText();
  // The CRLF and the LF each end a line, and the text after the final newline makes an empty third
  // line, so three newline-terminated lines come back.
  EXPECT_EQ(document, "first\nsecond\n\n");

  TempFolder folder;
  ASSERT_FALSE(folder.Path.empty());
  for (const char* path : {"/empty", "/missing", "/cut", "/cutchunked", "/tofile"}) {
    // Each failed load, an empty document included, returns false and leaves the previous text in
    // place.
    EXPECT_FALSE(list.LoadUrl(Server.Url(path), Agent)) << path;
    EXPECT_EQ(list.GetText(), document) << path;
    // So a save that follows writes the old document whole.
    ASSERT_TRUE(list.SaveFile(folder / "saved.txt")) << path;
    // SaveFile ends each line with CRLF.
    EXPECT_EQ(folder.Read("saved.txt"), "first\r\nsecond\r\n\r\n") << path;
  }
}
