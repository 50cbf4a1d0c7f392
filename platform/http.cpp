/*
 * Runs one blocking GET through a libcurl easy handle, set up by a single chain of setopt calls
 * that stops at the first failure. libcurl's global setup runs once per process before any handle
 * is made. The body streams through Write to the caller's receive function, whose address is
 * passed in CURLOPT_WRITEDATA. A false from receive makes Write report fewer bytes than it got,
 * which libcurl treats as an error. Success needs both a completed transfer and a 2xx status.
 */
#include "platform/http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// Long enough for a slow line, short enough that a dead server does not hold the caller for ever.
constexpr long ConnectSeconds = 30;
// Paired with a low-speed limit of one byte per second: a transfer that moves less than that for
// this many seconds is aborted.
constexpr long StalledSeconds = 30;
constexpr long MaxRedirects = 10;

bool IsSuccess(long status) { return status >= 200 && status <= 299; }

// libcurl's write callback. Any return other than size * count aborts the transfer, so 0 carries
// the cancel from receive. An empty call is answered without calling receive.
size_t Write(char* data, size_t size, size_t count, void* user) {
  const auto& receive = *static_cast<const std::function<bool(const char*, size_t)>*>(user);
  const size_t bytes = size * count;
  return bytes == 0 || receive(data, bytes) ? bytes : 0;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

bool HttpDownload(const std::string& address, const std::string& agent,
                  const std::function<bool(const char* data, size_t size)>& receive) {
  static std::once_flag initialised;
  // curl_global_init is not thread-safe, so call_once keeps concurrent first calls from racing it.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  // Always from the server, as a reload asks any cache on the way.
  std::unique_ptr<curl_slist, SlistDeleter> headers(curl_slist_append(nullptr, "Cache-Control: no-cache"));
  // A failed curl_slist_append returns null and leaves the list untouched, so the first node is
  // still freed through headers.
  if (!headers || !curl_slist_append(headers.get(), "Pragma: no-cache")) return false;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return false;

  CURL* c = curl.get();
  const bool configured =
      curl_easy_setopt(c, CURLOPT_URL, address.c_str()) == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_MAXREDIRS, MaxRedirects) == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str()) == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ConnectSeconds) == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, StalledSeconds) == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Write) == CURLE_OK &&
      curl_easy_setopt(c, CURLOPT_WRITEDATA, &receive) == CURLE_OK;
  if (!configured) return false;
  // Any transport error ends here as false, including the cancel from Write, a stall, a refused
  // certificate or too many redirects.
  if (curl_easy_perform(c) != CURLE_OK) return false;
  long status = 0;
  // The status stays 0 when no response arrived, and IsSuccess rejects 0.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  return IsSuccess(status);
}
