#include "platform/net/smtp_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/net/curl_calls.h"

namespace brimwell::net {
namespace {

struct Upload {
    std::string text;
    std::size_t at = 0;
};

std::size_t read_upload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto& up = *static_cast<Upload*>(user);
    const std::size_t n = std::min(size * count, up.text.size() - up.at);
    std::memcpy(buffer, up.text.data() + up.at, n);
    up.at += n;
    return n;
}

// What one transfer heard from the relay, seen through libcurl's trace of the conversation.
struct Conversation {
    const std::atomic<bool>* cancel = nullptr;
    bool starttls_offered = false;  // an EHLO reply line named STARTTLS
    bool replied = false;           // at least one line that is an SMTP reply
    bool garbage = false;           // a line that is no SMTP reply, or far too much of them
    std::size_t reply_bytes = 0;
};

// An SMTP reply line: three digits, then a space, a hyphen or the line's end.
bool is_reply_line(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.size() < 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9') return false;
    }
    return line.size() == 3 || line[3] == ' ' || line[3] == '-';
}

bool names_starttls(std::string_view line) {
    // "250-STARTTLS" or "250 STARTTLS", in any capitals.
    if (line.size() < 12) return false;
    static constexpr std::string_view kWord = "STARTTLS";
    for (std::size_t i = 0; i < kWord.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(line[4 + i])) != kWord[i]) return false;
    }
    return line.size() == 12 || line[12] == '\r' || line[12] == '\n' || line[12] == ' ';
}

// libcurl hands over each line the relay sent (HEADER_IN) and its own notes (TEXT), among
// them the one it writes when a "line" runs on without an end.
int on_trace(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
    auto& talk = *static_cast<Conversation*>(user);
    const std::string_view text(data, size);
    if (type == CURLINFO_HEADER_IN) {
        talk.reply_bytes += size;
        if (!is_reply_line(text)) {
            talk.garbage = true;
        } else {
            talk.replied = true;
            if (text.compare(0, 3, "250") == 0 && names_starttls(text))
                talk.starttls_offered = true;
        }
        if (talk.reply_bytes > kMaxRelayReplyBytes) talk.garbage = true;
    } else if (type == CURLINFO_TEXT && text.find("Excessive server response line") == 0) {
        talk.garbage = true;
    }
    return 0;
}

// libcurl calls this about once a second even while it waits, and after each read, so a
// cancel or a relay talking garbage ends the send soon.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& talk = *static_cast<const Conversation*>(user);
    if (talk.garbage) return 1;
    return talk.cancel != nullptr && talk.cancel->load() ? 1 : 0;
}

// A relay host goes into the address libcurl connects to, so it may hold only what a host
// name or an address holds; anything else could change the address.
bool host_is_plain(const std::string& host) {
    if (host.empty()) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '.' || c == '-' || c == ':';
    });
}

struct CurlList {
    curl_slist* list = nullptr;
    ~CurlList() { loaded_curl().slist_free_all(list); }
};

// One send's fixed parts, shared by its attempts.
struct Transfer {
    const SmtpRelay& relay;
    const Mail& mail;
    std::string url;
    const std::string& text;
    Conversation talk{};
};

struct Attempt {
    CURLcode code = CURLE_OK;
    std::string error;  // libcurl's own words, "" when it had none
    long reply = 0;     // the relay's last reply code, 0 when none came
    Conversation talk;
};

// One connection to the relay with the given TLS rule, up to the end of the mail or a failure.
Attempt attempt(const Transfer& t, curl_usessl tls) {
    Attempt out;
    out.talk = t.talk;
    CURL* curl = loaded_curl().easy_init();
    if (curl == nullptr) {
        out.code = CURLE_FAILED_INIT;
        return out;
    }
    Upload upload{t.text, 0};
    const std::string from = "<" + t.mail.from + ">";
    CurlList rcpt;
    rcpt.list = loaded_curl().slist_append(nullptr, ("<" + t.mail.to + ">").c_str());
    char error[CURL_ERROR_SIZE] = {};

    loaded_curl().easy_setopt(curl, CURLOPT_URL, t.url.c_str());
    loaded_curl().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    loaded_curl().easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(tls));
    if (!t.relay.ca_file.empty())
        loaded_curl().easy_setopt(curl, CURLOPT_CAINFO, t.relay.ca_file.c_str());
    if (!t.relay.user.empty()) {
        loaded_curl().easy_setopt(curl, CURLOPT_USERNAME, t.relay.user.c_str());
        loaded_curl().easy_setopt(curl, CURLOPT_PASSWORD, t.relay.password.c_str());
    }
    loaded_curl().easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    loaded_curl().easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt.list);
    loaded_curl().easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    loaded_curl().easy_setopt(curl, CURLOPT_READFUNCTION, read_upload);
    loaded_curl().easy_setopt(curl, CURLOPT_READDATA, &upload);
    loaded_curl().easy_setopt(curl, CURLOPT_INFILESIZE_LARGE,
                              static_cast<curl_off_t>(upload.text.size()));
    loaded_curl().easy_setopt(curl, CURLOPT_TIMEOUT_MS, t.relay.timeout_ms);
    loaded_curl().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, t.relay.timeout_ms);
    loaded_curl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    loaded_curl().easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // The trace goes to on_trace only (never to stderr); it is how the relay's lines are seen.
    loaded_curl().easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    loaded_curl().easy_setopt(curl, CURLOPT_DEBUGFUNCTION, on_trace);
    loaded_curl().easy_setopt(curl, CURLOPT_DEBUGDATA, &out.talk);
    loaded_curl().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    loaded_curl().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    loaded_curl().easy_setopt(curl, CURLOPT_XFERINFODATA, &out.talk);

    out.code = loaded_curl().easy_perform(curl);
    loaded_curl().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.reply);
    loaded_curl().easy_cleanup(curl);
    out.error = error;
    return out;
}

std::string describe(const Attempt& a) {
    if (a.code == CURLE_ABORTED_BY_CALLBACK) {
        if (a.talk.garbage) return "the SMTP relay answered with something that is not SMTP";
        return "the send was cancelled";
    }
    std::string why = loaded_curl().easy_strerror(a.code);
    if (!a.error.empty()) why += ": " + a.error;
    if (a.reply != 0) why += " (the relay's last reply was " + std::to_string(a.reply) + ")";
    return why;
}

SendResult send(const SmtpRelay& relay, const Mail& mail, const std::atomic<bool>* cancel) {
    if (!host_is_plain(relay.host)) {
        return {false, relay.host.empty() ? "no SMTP relay host is set"
                                          : "the SMTP relay host \"" + relay.host +
                                                "\" is not a host name or address"};
    }
    if (relay.port < 1 || relay.port > 65535) {
        return {false, "the SMTP port " + std::to_string(relay.port) + " is outside 1..65535"};
    }
    if (curl_calls() == nullptr) return {false, curl_load_error()};
    Upload upload;
    try {
        upload.text = compose_mail(mail);
    } catch (const MailError& e) {
        return {false, e.what()};
    }

    const std::string host =
        relay.host.find(':') != std::string::npos ? "[" + relay.host + "]" : relay.host;
    Transfer t{relay, mail, "smtp://" + host + ":" + std::to_string(relay.port), upload.text};
    t.talk.cancel = cancel;

    // TLS is required first: a relay that offers STARTTLS either completes it or gets nothing.
    Attempt first = attempt(t, CURLUSESSL_ALL);
    if (first.code == CURLE_OK) return {true, ""};
    if (first.code == CURLE_USE_SSL_FAILED && first.talk.replied && !first.talk.garbage) {
        if (first.talk.starttls_offered) {
            return {false, "the SMTP relay offered STARTTLS and then did not start it (" +
                               first.error + "); nothing was sent in clear"};
        }
        if (!relay.allow_plain) {
            return {false,
                    "the SMTP relay offers no STARTTLS, and the login and the mail are not sent in "
                    "clear; set [smtp] allow_plain = true to send to this relay without TLS"};
        }
        // The settings allow this relay in clear, so the mail goes on a second connection; should
        // that one offer STARTTLS after all, it is used when the relay completes it.
        Attempt plain = attempt(t, CURLUSESSL_TRY);
        if (plain.code == CURLE_OK) return {true, ""};
        return {false, describe(plain)};
    }
    return {false, describe(first)};
}

}  // namespace

SendResult send_mail(const SmtpRelay& relay, const Mail& mail) {
    return send(relay, mail, nullptr);
}

MailSend::MailSend(SmtpRelay relay, Mail mail, Finished finished) {
    curl_calls();  // libcurl loaded and set up on the starting thread, before its transfer runs
    thread_ = std::thread(
        [this, relay = std::move(relay), mail = std::move(mail), finished = std::move(finished)] {
            result_ = send(relay, mail, &cancel_);
            if (finished) finished(result_);
            done_.store(true, std::memory_order_release);
        });
}

MailSend::~MailSend() {
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
}

}  // namespace brimwell::net
