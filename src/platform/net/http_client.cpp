/*
 * Runs HTTP requests side by side on one libcurl multi handle, moved on only by poll(). get() and
 * post_form() both go through start(), which loads libcurl, checks the address, sets up an easy
 * handle and stores it with its Transfer in a map. poll() lets libcurl work, then hands each ended
 * handle to finish(), which fills the response and frees the handle. The caller and the Transfer
 * share that response, so the result appears in the pointer the caller already holds. No lock
 * guards the map or the handles, so one thread must make all the calls.
 */
#include "platform/net/http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "platform/log/log.h"
#include "platform/net/curl_calls.h"

namespace brimwell::net {
namespace {

std::string lower(std::string text) {
    // The unsigned char parameter matters: a negative char passed to tolower is undefined
    // behaviour.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "localhost", 127.0.0.0/8 or ::1 (as libcurl gives an IPv6 host: in brackets).
bool is_loopback_host(const std::string& host) {
    if (lower(host) == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        const std::string inner = host.substr(1, host.size() - 2);
        return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

// What the address check found: why `url` may not be fetched ("" when it may: https, or http
// to a loopback host), and whether its host is a loopback one.
struct AddressCheck {
    std::string refused;
    bool loopback = false;
};

// Needs libcurl loaded, as loaded_curl() dereferences the table; start() calls ready() first for
// that reason.
AddressCheck check_address(const std::string& url) {
    CURLU* parsed = loaded_curl().url();
    if (parsed == nullptr) return {"out of memory"};
    AddressCheck check;
    char* scheme = nullptr;
    char* host = nullptr;
    // With no flags libcurl guesses no scheme, so "example.org/a" is refused rather than taken as
    // http.
    if (loaded_curl().url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        check.refused = "not a valid address";
    } else if (loaded_curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
               loaded_curl().url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        check.refused = "an address without a scheme or a host";
    } else {
        check.loopback = is_loopback_host(host);
        if (lower(scheme) == "http") {
            if (!check.loopback) check.refused = "plain http is only allowed to a loopback host";
        } else if (lower(scheme) != "https") {
            check.refused = std::string("scheme \"") + scheme + "\" is not https";
        }
    }
    // libcurl allocated these strings, so its own free releases them; either is still null if an
    // earlier step failed. The refusal text holds its own copy of the scheme by now.
    loaded_curl().free(scheme);
    loaded_curl().free(host);
    loaded_curl().url_cleanup(parsed);
    return check;
}

}  // namespace

struct HttpClient::Impl {
    // One transfer in flight.
    struct Transfer {
        std::shared_ptr<HttpResponse> response;
        // Gathered here and moved to the response only on success, so a failed request never shows
        // part of a body.
        std::string body;
        std::string post;  // the form, which libcurl reads while the transfer runs
        // Lets finish() tell the size limit from other write errors.
        bool too_large = false;
        std::size_t max_body = 0;
        char error[CURL_ERROR_SIZE] = {};
    };

    Options options;
    std::string ca_path;  // the system's folder of trusted certificates, used beside ca_file
    CURLM* multi = nullptr;
    // Keyed by the easy handle, which is what libcurl's end message carries. libcurl keeps raw
    // pointers into each Transfer, so these stay on the heap at a fixed address while the map
    // changes.
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;

    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // The limit is inclusive, and a chunk that would pass it is dropped whole: with 65536
        // allowed and 65000 held, 536 more bytes fit but 1000 do not.
        if (t->body.size() + n > t->max_body) {
            t->too_large = true;
            return 0;  // ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }

    // libcurl and the transfers' handle, made for the first request (nothing else needs them).
    bool ready(std::string& error) {
        // Must come before any loaded_curl(), which would dereference a null table.
        if (curl_calls() == nullptr) {
            error = curl_load_error();
            return false;
        }
        if (multi != nullptr) return true;
        multi = loaded_curl().multi_init();
        if (multi == nullptr) {
            error = "libcurl could not make a transfer handle";
            return false;
        }
        // Setting a CA file replaces libcurl's default bundle, so only then is the system folder
        // needed as well.
        if (!options.ca_file.empty()) {
            // The folder libcurl was built to trust (Debian: /etc/ssl/certs).
            std::error_code ec;
            if (const curl_version_info_data* v = loaded_curl().version_info(CURLVERSION_NOW);
                v != nullptr && v->capath != nullptr) {
                ca_path = v->capath;
            } else if (std::filesystem::is_directory("/etc/ssl/certs", ec)) {
                ca_path = "/etc/ssl/certs";
            }
        }
        return true;
    }

    // A null `form` means GET; an empty one is still a POST. Failures here return a response that
    // is already done, so callers check every outcome the same way.
    std::shared_ptr<const HttpResponse> start(const std::string& url, const std::string* form) {
        auto response = std::make_shared<HttpResponse>();
        if (std::string error; !ready(error)) {
            response->done = true;
            response->error = "cannot start a request to " + url + ": " + error;
            log::write("http: " + response->error);
            return response;
        }
        const AddressCheck address = check_address(url);
        if (!address.refused.empty()) {
            response->done = true;
            response->error = "refused " + url + ": " + address.refused;
            log::write("http: " + response->error);
            return response;
        }
        CURL* curl = loaded_curl().easy_init();
        if (curl == nullptr) {
            response->done = true;
            response->error = "cannot start a request to " + url;
            return response;
        }
        auto t = std::make_unique<Transfer>();
        t->response = response;
        t->max_body = options.max_body;
        // libcurl copies string options such as this one, so `url` need not outlive the call. The
        // options are variadic, so numbers must be passed as exactly long or curl_off_t.
        loaded_curl().easy_setopt(curl, CURLOPT_URL, url.c_str());
        loaded_curl().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Following a redirect would fetch an address that check_address() never saw; a 302
        // therefore ends as a failure with "HTTP status 302".
        loaded_curl().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        loaded_curl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // A proxy of the environment cannot reach this machine's loopback.
        if (address.loopback) loaded_curl().easy_setopt(curl, CURLOPT_NOPROXY, "*");
        loaded_curl().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        loaded_curl().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.ca_file.empty()) {
            // The private CA in place of the bundle file, and the system's certificates
            // through their folder, so that both are trusted.
            loaded_curl().easy_setopt(curl, CURLOPT_CAINFO, options.ca_file.c_str());
            if (!ca_path.empty()) loaded_curl().easy_setopt(curl, CURLOPT_CAPATH, ca_path.c_str());
        }
        loaded_curl().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms);
        loaded_curl().easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.total_timeout_ms);
        // Stops a reply whose announced length is too large; write() counts the bytes of one that
        // announces none.
        loaded_curl().easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                                  static_cast<curl_off_t>(options.max_body));
        loaded_curl().easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Impl::write);
        loaded_curl().easy_setopt(curl, CURLOPT_WRITEDATA, t.get());
        loaded_curl().easy_setopt(curl, CURLOPT_ERRORBUFFER, t->error);
        if (form != nullptr) {
            // POSTFIELDS is not copied by libcurl, and the caller's form is gone once post_form()
            // returns, so the Transfer keeps its own.
            t->post = *form;
            loaded_curl().easy_setopt(curl, CURLOPT_POST, 1L);
            loaded_curl().easy_setopt(curl, CURLOPT_POSTFIELDS, t->post.c_str());
            loaded_curl().easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                                      static_cast<curl_off_t>(t->post.size()));
        } else {
            loaded_curl().easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        }
        if (loaded_curl().multi_add_handle(multi, curl) != CURLM_OK) {
            loaded_curl().easy_cleanup(curl);
            response->done = true;
            response->error = "cannot start a request to " + url;
            return response;
        }
        // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to libcurl
        // above stay valid.
        transfers.emplace(curl, std::move(t));
        return response;
    }

    void finish(CURL* curl, CURLcode result) {
        const auto it = transfers.find(curl);
        if (it == transfers.end()) return;
        Transfer& t = *it->second;
        HttpResponse& r = *t.response;
        loaded_curl().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        // Tested first because a body stopped by write() reaches here as a plain write error,
        // which would hide the real cause.
        if (t.too_large || result == CURLE_FILESIZE_EXCEEDED) {
            r.error = "reply body larger than " + std::to_string(options.max_body) + " bytes";
        } else if (result != CURLE_OK) {
            // The buffer holds the detail of this failure; the general text for the code stands in
            // when it is empty.
            r.error = t.error[0] != '\0' ? t.error : loaded_curl().easy_strerror(result);
        } else if (r.status < 200 || r.status > 299) {
            r.error = "HTTP status " + std::to_string(r.status);
        } else {
            r.ok = true;
            r.body = std::move(t.body);
        }
        r.done = true;
        // The handle leaves the multi handle before it is freed, and the Transfer goes last
        // because libcurl holds pointers into it and `t` refers to it.
        loaded_curl().multi_remove_handle(multi, curl);
        loaded_curl().easy_cleanup(curl);
        transfers.erase(it);
    }
};

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    if (!impl_->options.ca_file.empty()) {
        std::error_code ec;
        // Only warns: the client is still made, and a missing file counts as not regular without
        // throwing.
        if (!std::filesystem::is_regular_file(impl_->options.ca_file, ec))
            log::write("http: the CA file " + impl_->options.ca_file +
                       " cannot be read; requests to services it vouches for will fail");
    }
}

HttpClient::~HttpClient() {
    // Whoever still holds a response sees it end, failed, rather than wait for ever.
    for (auto& [curl, t] : impl_->transfers) {
        t->response->done = true;
        t->response->error = "the HTTP client was closed";
        loaded_curl().multi_remove_handle(impl_->multi, curl);
        loaded_curl().easy_cleanup(curl);
    }
    impl_->transfers.clear();
    // Comes after the easy handles are gone. The null test also keeps a client that never sent
    // anything from loading libcurl just to close.
    if (impl_->multi != nullptr) loaded_curl().multi_cleanup(impl_->multi);
}

// Fields {"name", "A b"} and {"x", "1&2"} become "name=A%20b&x=1%262".
std::shared_ptr<const HttpResponse> HttpClient::post_form(const std::string& url,
                                                          const Fields& fields) {
    std::string form;
    // Without libcurl the form stays empty: start() answers that it cannot be loaded.
    for (const auto& [name, value] : fields) {
        if (curl_calls() == nullptr) break;
        char* n = loaded_curl().easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
        char* v = loaded_curl().easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        // Each field adds at least '=', so the form is empty only before the first one.
        if (!form.empty()) form += '&';
        form += n != nullptr ? n : "";
        form += '=';
        form += v != nullptr ? v : "";
        loaded_curl().free(n);
        loaded_curl().free(v);
    }
    return impl_->start(url, &form);
}

std::shared_ptr<const HttpResponse> HttpClient::get(const std::string& url) {
    return impl_->start(url, nullptr);
}

void HttpClient::poll() {
    if (impl_->multi == nullptr || impl_->transfers.empty()) return;
    int running = 0;
    loaded_curl().multi_perform(impl_->multi, &running);
    int left = 0;
    // finish() removes the handle, which ends the message's life, so its values are passed by copy
    // and `msg` is not read again.
    while (CURLMsg* msg = loaded_curl().multi_info_read(impl_->multi, &left)) {
        if (msg->msg == CURLMSG_DONE) impl_->finish(msg->easy_handle, msg->data.result);
    }
}

std::size_t HttpClient::pending() const {
    return impl_->transfers.size();
}

namespace {
// Not owned: whoever sets it keeps the client alive, and must set another or nullptr before
// destroying it.
HttpClient* g_client = nullptr;
}  // namespace

HttpClient& http_client() {
    if (g_client != nullptr) return *g_client;
    // No client set (a test that drives the engine on its own): one with the built-in rules.
    static HttpClient fallback;
    return fallback;
}

void set_http_client(HttpClient* client) {
    g_client = client;
}

}  // namespace brimwell::net
