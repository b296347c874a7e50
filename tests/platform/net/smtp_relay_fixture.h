// Real SMTP peers on loopback for the mail tests: the aiosmtpd relay of smtp_relay.py (started
// and stopped by the test, with a login required and, if asked, STARTTLS with a self-signed
// certificate made by openssl at test time), a relay that takes connections and never answers,
// and the port of a relay that is down.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/peer_process.h"
#include "support/spawn_piped.h"
#include "support/temp_folder.h"

extern char** environ;

namespace brimwell::testing {

// A mail as the relay took it.
struct ReceivedMail {
    std::string mail_from;
    std::vector<std::string> rcpt_tos;
    bool tls = false;
    std::string login;
    std::string raw;   // the content after DATA, dots un-doubled, as the relay stored it
    std::string body;  // the body decoded by Python's mail parser
    std::vector<std::pair<std::string, std::string>> headers;

    // Every value of header `name`.
    std::vector<std::string> header(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& [k, v] : headers) {
            if (k == name) out.push_back(v);
        }
        return out;
    }
    // The raw content after the blank line that ends the headers.
    std::string raw_body() const {
        const auto end = raw.find("\r\n\r\n");
        return end == std::string::npos ? "" : raw.substr(end + 4);
    }
};

// Runs a program to its end with its output discarded; its exit status.
inline int run_program(std::vector<std::string> args) {
    std::vector<char*> argv = argv_of(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A self-signed certificate for 127.0.0.1 and localhost, made by openssl into `dir`.
struct SelfSignedCert {
    std::string cert, key;
    explicit SelfSignedCert(const std::filesystem::path& dir)
        : cert((dir / "relay-cert.pem").string()), key((dir / "relay-key.pem").string()) {
        const int rc = run_program({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                    "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
                                    "-out", cert, "-days", "1", "-subj", "/CN=localhost", "-addext",
                                    "subjectAltName=IP:127.0.0.1,DNS:localhost"});
        if (rc != 0) throw std::runtime_error("openssl could not make a certificate");
    }
};

class SmtpRelayProcess {
  public:
    struct Options {
        std::string user = "support@brimwell.test";
        std::string password = "relay-pass-7";
        bool starttls = false;
        // Offers STARTTLS and answers it 454, then would take a login in clear.
        bool starttls_refused = false;
        // "lines", "binary" or "noise": no SMTP at all, only that kind of garbage.
        std::string garbage = "";
    };

    explicit SmtpRelayProcess(Options options) : options_(std::move(options)) {
        mails_ = dir_ / "mails";
        std::filesystem::create_directory(mails_);
        std::vector<std::string> args = {"/usr/bin/python3",
                                         BRIMWELL_SOURCE_DIR "/tests/platform/net/smtp_relay.py",
                                         "--dir",
                                         mails_.string(),
                                         "--user",
                                         options_.user,
                                         "--password",
                                         options_.password};
        if (options_.starttls || options_.starttls_refused) {
            cert_ = std::make_unique<SelfSignedCert>(dir_.path());
            args.insert(args.end(), {"--cert", cert_->cert, "--key", cert_->key});
        }
        if (options_.starttls_refused) args.push_back("--starttls-refused");
        if (!options_.garbage.empty()) args.insert(args.end(), {"--garbage", options_.garbage});
        start(args);
    }
    ~SmtpRelayProcess() { process_.stop(); }
    SmtpRelayProcess(const SmtpRelayProcess&) = delete;
    SmtpRelayProcess& operator=(const SmtpRelayProcess&) = delete;

    int port() const { return port_; }
    const Options& options() const { return options_; }
    // The relay's certificate (STARTTLS relays only).
    std::string cert_file() const { return cert_ ? cert_->cert : ""; }

    // Every mail taken so far, oldest first.
    std::vector<ReceivedMail> mails() const {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(mails_)) {
            if (e.path().extension() == ".json") files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        std::vector<ReceivedMail> out;
        for (const auto& f : files) {
            std::ifstream in(f);
            const auto j = nlohmann::json::parse(in);
            ReceivedMail m;
            m.mail_from = j.at("mail_from").get<std::string>();
            m.rcpt_tos = j.at("rcpt_tos").get<std::vector<std::string>>();
            m.tls = j.at("tls").get<bool>();
            m.login = j.at("login").get<std::string>();
            m.raw = j.at("raw").get<std::string>();
            m.body = j.at("body").get<std::string>();
            for (const auto& h : j.at("headers"))
                m.headers.emplace_back(h.at(0).get<std::string>(), h.at(1).get<std::string>());
            out.push_back(std::move(m));
        }
        return out;
    }
    // Everything clients sent outside TLS so far, in the order it came.
    std::string received_in_clear() const {
        std::string out;
        std::ifstream in(mails_ / "wire.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            if (!j.at("tls").get<bool>()) out += j.at("data").get<std::string>();
        }
        return out;
    }
    // How many bytes clients sent inside TLS so far.
    std::size_t received_in_tls() const {
        std::size_t n = 0;
        std::ifstream in(mails_ / "wire.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            if (j.at("tls").get<bool>()) n += j.at("data").get<std::string>().size();
        }
        return n;
    }
    // Forgets the mails taken so far.
    void clear() const {
        for (const auto& e : std::filesystem::directory_iterator(mails_))
            std::filesystem::remove(e.path());
    }

  private:
    void start(std::vector<std::string> args) {
        const std::string line = process_.start(std::move(args));
        if (line.rfind("PORT ", 0) != 0) {
            throw std::runtime_error(
                "the SMTP relay did not start (is python3-aiosmtpd installed?)");
        }
        port_ = std::stoi(line.substr(5));
    }

    Options options_;
    TempFolder dir_{"relay"};
    std::filesystem::path mails_;
    std::unique_ptr<SelfSignedCert> cert_;
    PeerProcess process_;
    int port_ = 0;
};

// A relay that takes the connection and never says a word: the kernel completes the
// connection into the listen queue, nobody accepts it, no greeting ever comes.
class SilentRelay {
  public:
    SilentRelay() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 8) != 0) {
            throw std::runtime_error("cannot listen on loopback");
        }
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentRelay() { close(fd_); }
    SilentRelay(const SilentRelay&) = delete;
    SilentRelay& operator=(const SilentRelay&) = delete;
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback port that nothing listens on: a relay that is down.
inline int down_relay_port() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

}  // namespace brimwell::testing
