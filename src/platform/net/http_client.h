// HTTP(S) requests for the game's main thread, on libcurl's multi interface. Nothing here blocks
// or starts a thread: the app calls poll() once a frame, which moves every transfer on and marks
// the ones that ended, so a script waiting on a request sees it done in the frame after it
// completed.
//
// Safety rules every request follows: TLS is verified against the system's trust store (plus
// Options::ca_file when set); plain http is refused unless the host is a loopback address;
// redirects are not followed; a connect time-out and a whole-request time-out bound every
// request; a body larger than Options::max_body is a failure and is not kept.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brimwell::net {

// What a request came to. `done` turns true once, in a poll(); the other fields are final then.
struct HttpResponse {
    bool done = false;
    // The transfer completed and the server answered with a 2xx status.
    bool ok = false;
    long status = 0;    // the HTTP status, 0 when none was received
    std::string body;   // the reply body (empty on failure)
    std::string error;  // why it failed, for the log ("" when ok)
};

class HttpClient {
  public:
    struct Options {
        std::string ca_file;  // a PEM file of extra certificates to trust ("" none)
        long connect_timeout_ms = 10'000;
        long total_timeout_ms = 30'000;
        std::size_t max_body = 64 * 1024;
    };

    // The built-in rules (no extra certificates). A separate constructor rather than a default
    // argument, which a nested struct with member initialisers cannot be inside its class.
    HttpClient();
    explicit HttpClient(Options options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    using Fields = std::vector<std::pair<std::string, std::string>>;

    // Starts a POST of `fields`, in their order, as application/x-www-form-urlencoded UTF-8
    // (every name and value escaped by libcurl). A refused address (bad scheme, plain http to
    // a non-loopback host) comes back already done and failed.
    std::shared_ptr<const HttpResponse> post_form(const std::string& url, const Fields& fields);
    // Starts a plain GET.
    std::shared_ptr<const HttpResponse> get(const std::string& url);

    // Moves every transfer on without waiting; marks the ones that ended.
    void poll();
    // Transfers still running.
    std::size_t pending() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The app's one client, polled by the frame loop (headless and windowed alike). Set by the app
// at start-up from the settings; tests set their own.
HttpClient& http_client();
void set_http_client(HttpClient* client);

}  // namespace brimwell::net
