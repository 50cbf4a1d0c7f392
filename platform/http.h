// One HTTP GET in place of the system's web client, on libcurl.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Fetches address over HTTP or HTTPS with agent as the user agent, never from a cache. Redirects are
// followed within HTTP and HTTPS, certificates are checked, proxies come from the environment, and a
// transfer that stalls is given up. The body goes to receive piece by piece as it arrives; a false from
// receive cancels the transfer.
// True only for a whole document with a 2xx status: an error page, a transfer that ends before its
// announced length and a broken connection are failures, whatever receive was given before.
bool HttpDownload(const std::string& address, const std::string& agent,
                  const std::function<bool(const char* data, size_t size)>& receive);
