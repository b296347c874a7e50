#include "platform/net/smtp_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

namespace brimwell::net {
namespace {

void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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

// libcurl calls this about once a second even while it waits, so a cancel ends the send soon.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel != nullptr && cancel->load() ? 1 : 0;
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
    ~CurlList() { curl_slist_free_all(list); }
};

SendResult send(const SmtpRelay& relay, const Mail& mail, const std::atomic<bool>* cancel) {
    if (!host_is_plain(relay.host)) {
        return {false, relay.host.empty() ? "no SMTP relay host is set"
                                          : "the SMTP relay host \"" + relay.host +
                                                "\" is not a host name or address"};
    }
    if (relay.port < 1 || relay.port > 65535) {
        return {false, "the SMTP port " + std::to_string(relay.port) + " is outside 1..65535"};
    }
    Upload upload;
    try {
        upload.text = compose_mail(mail);
    } catch (const MailError& e) {
        return {false, e.what()};
    }

    init_curl_once();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return {false, "libcurl could not start a transfer"};
    const std::string host =
        relay.host.find(':') != std::string::npos ? "[" + relay.host + "]" : relay.host;
    const std::string url = "smtp://" + host + ":" + std::to_string(relay.port);
    const std::string from = "<" + mail.from + ">";
    CurlList rcpt;
    rcpt.list = curl_slist_append(nullptr, ("<" + mail.to + ">").c_str());
    char error[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    if (!relay.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, relay.ca_file.c_str());
    if (!relay.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, relay.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, relay.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt.list);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_upload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.text.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, relay.timeout_ms);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, relay.timeout_ms);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));

    const CURLcode code = curl_easy_perform(curl);
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK) return {true, ""};

    std::string why =
        code == CURLE_ABORTED_BY_CALLBACK ? "the send was cancelled" : curl_easy_strerror(code);
    if (error[0] != '\0' && code != CURLE_ABORTED_BY_CALLBACK) why += std::string(": ") + error;
    if (reply != 0) why += " (the relay's last reply was " + std::to_string(reply) + ")";
    return {false, why};
}

}  // namespace

SendResult send_mail(const SmtpRelay& relay, const Mail& mail) {
    return send(relay, mail, nullptr);
}

MailSend::MailSend(SmtpRelay relay, Mail mail, Finished finished) {
    init_curl_once();  // on the starting thread, before any transfer thread runs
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
