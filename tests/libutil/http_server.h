// A small HTTP server on 127.0.0.1 for one test: a thread that answers each request with the bytes its
// handler returns and closes the connection. It serves a bounded number of connections and stops by itself
// after a while, so that a test that goes wrong cannot leave it running.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestHttpServer {
 public:
  // Gets the request line and headers; returns the whole response as it goes on the wire.
  using Handler = std::function<std::string(const std::string& path, const std::string& request)>;

  explicit TestHttpServer(Handler handler) : Respond(std::move(handler)) {
    Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (Listener < 0 || ::bind(Listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(Listener, 8) != 0 || ::getsockname(Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    Port = ntohs(address.sin_port);
    Thread = std::thread([this] { Serve(); });
  }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;
  ~TestHttpServer() {
    Stop = true;
    if (Thread.joinable()) Thread.join();
    if (Listener >= 0) ::close(Listener);
  }

  bool Running() const { return Port != 0; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(Port) + path; }

  std::vector<std::string> Requests() const {
    std::lock_guard<std::mutex> lock(Mutex);
    return Received;
  }

  // A response with a status, a body and the length of that body, unless a length is given.
  static std::string Reply(const std::string& status, const std::string& body, const std::string& headers = "",
                           long length = -1) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " +
           std::to_string(length < 0 ? static_cast<long>(body.size()) : length) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
  }

 private:
  static constexpr int MaxConnections = 64;
  static constexpr auto Lifetime = std::chrono::seconds(20);

  void Serve() {
    const auto end = std::chrono::steady_clock::now() + Lifetime;
    for (int served = 0; served < MaxConnections && !Stop && std::chrono::steady_clock::now() < end;) {
      pollfd waiting{Listener, POLLIN, 0};
      if (::poll(&waiting, 1, 50) <= 0) continue;
      const int connection = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      ++served;
      Answer(connection);
      ::close(connection);
    }
  }

  void Answer(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      pollfd readable{connection, POLLIN, 0};
      if (::poll(&readable, 1, 2000) <= 0) return;
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<size_t>(got));
    }
    {
      std::lock_guard<std::mutex> lock(Mutex);
      Received.push_back(request);
    }
    const size_t pathStart = request.find(' ') + 1;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    const std::string response = Respond(path, request);
    for (size_t sent = 0; sent < response.size();) {
      const ssize_t n = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  Handler Respond;
  int Listener = -1;
  int Port = 0;
  std::atomic<bool> Stop{false};
  std::thread Thread;
  mutable std::mutex Mutex;
  std::vector<std::string> Received;
};
