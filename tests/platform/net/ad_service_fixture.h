// The real ad service on loopback for the HTTP client's and the ad engine's tests: the HTTPS
// server of ad_service.py, started by the test with a CA and a certificate made for the run,
// trusted through the client's ca_file. The test sets the reply of each path and reads back
// every request the service took (method, path, content type, the form fields in order).
//
//   AdServiceProcess service;
//   service.reply("/sdk/banner.aspx", AdReply::text("6#3#4"));
//   net::HttpClient::Options options;
//   options.ca_file = service.ca_file();
//   net::HttpClient client(options);
//   ... client.post_form(service.url() + "/sdk/banner.aspx", fields) ...
//   service.requests()[0].fields
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/peer_process.h"
#include "support/temp_folder.h"

namespace brimwell::testing {

// How the service answers one path.
struct AdReply {
    std::string body;
    int status = 200;
    double delay = 0;        // seconds before the answer
    bool never = false;      // no answer at all, until the service stops
    std::size_t size = 0;    // > 0: a body of this many "x" in place of `body`
    bool no_length = false;  // no Content-Length: the body ends with the connection
    std::string content_type = "text/plain; charset=utf-8";
    std::string location;  // a Location header (redirects)

    // Chainable settings: AdReply().status_code(302).redirect_to("/x").
    static AdReply text(std::string b) {
        AdReply r;
        r.body = std::move(b);
        return r;
    }
    AdReply& status_code(int s) { return status = s, *this; }
    AdReply& delayed(double seconds) { return delay = seconds, *this; }
    AdReply& never_answered() { return never = true, *this; }
    AdReply& sized(std::size_t n, bool announce_length = true) {
        size = n;
        no_length = !announce_length;
        return *this;
    }
    AdReply& typed(std::string type) { return content_type = std::move(type), *this; }
    AdReply& redirect_to(std::string where) { return location = std::move(where), *this; }
};

// One request as the service took it.
struct AdRequest {
    std::string server;  // "trusted", "untrusted" or "plain": the port it came to
    std::string method, path, query, content_type, body;
    std::vector<std::pair<std::string, std::string>> fields;  // the form, decoded, in order
};

class AdServiceProcess {
  public:
    AdServiceProcess() : dir_("ad-service") {
        clear_replies();
        const std::string line = process_.start(
            {"/usr/bin/python3", BRIMWELL_SOURCE_DIR "/tests/platform/net/ad_service.py", "--dir",
             dir_.path().string()});
        int https = 0, untrusted = 0, plain = 0;
        if (std::sscanf(line.c_str(), "PORTS %d %d %d", &https, &untrusted, &plain) != 3) {
            throw std::runtime_error(
                "the ad service did not start (needs /usr/bin/python3 "
                "and openssl); it said \"" +
                line + "\"");
        }
        url_ = "https://127.0.0.1:" + std::to_string(https);
        untrusted_url_ = "https://127.0.0.1:" + std::to_string(untrusted);
        plain_url_ = "http://127.0.0.1:" + std::to_string(plain);
    }
    ~AdServiceProcess() { process_.stop(); }
    AdServiceProcess(const AdServiceProcess&) = delete;
    AdServiceProcess& operator=(const AdServiceProcess&) = delete;

    // The service's base address, its certificate signed by ca_file().
    const std::string& url() const { return url_; }
    // The same service behind a certificate that no one trusts.
    const std::string& untrusted_url() const { return untrusted_url_; }
    // The same service over plain http.
    const std::string& plain_url() const { return plain_url_; }
    // The private CA that vouches for url().
    std::string ca_file() const { return (dir_ / "ca.pem").string(); }

    // From now on `path` ("*": every path without a reply of its own) is answered with `r`.
    void reply(const std::string& path, const AdReply& r) {
        replies_[path] = {{"body", r.body},
                          {"status", r.status},
                          {"delay", r.delay},
                          {"never", r.never},
                          {"size", r.size},
                          {"no_length", r.no_length},
                          {"content_type", r.content_type},
                          {"location", r.location}};
        write_replies();
    }
    // Every path is answered with 404 again.
    void clear_replies() {
        replies_ = nlohmann::json::object();
        write_replies();
    }

    // Every request taken so far, in the order they arrived.
    std::vector<AdRequest> requests() const {
        std::vector<AdRequest> out;
        std::ifstream in(dir_ / "requests.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded()) continue;  // a line still being written
            AdRequest r;
            r.server = j.at("server").get<std::string>();
            r.method = j.at("method").get<std::string>();
            r.path = j.at("path").get<std::string>();
            r.query = j.at("query").get<std::string>();
            r.content_type = j.at("content_type").get<std::string>();
            r.body = j.at("body").get<std::string>();
            for (const auto& f : j.at("fields"))
                r.fields.emplace_back(f.at(0).get<std::string>(), f.at(1).get<std::string>());
            out.push_back(std::move(r));
        }
        return out;
    }
    // Forgets the requests taken so far.
    void clear_requests() const {
        std::error_code ec;
        std::filesystem::remove(dir_ / "requests.jsonl", ec);
    }

  private:
    void write_replies() const {
        // Written aside and renamed, so the service never reads half a file.
        const auto tmp = dir_ / "replies.json.tmp";
        {
            std::ofstream out(tmp);
            out << replies_.dump();
        }
        std::filesystem::rename(tmp, dir_ / "replies.json");
    }

    TempFolder dir_;
    nlohmann::json replies_ = nlohmann::json::object();
    PeerProcess process_;
    std::string url_, untrusted_url_, plain_url_;
};

}  // namespace brimwell::testing
