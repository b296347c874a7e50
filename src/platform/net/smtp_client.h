// Hands a mail to an SMTP relay over libcurl, with a login. A relay that offers STARTTLS gets
// the login and the mail only inside TLS, with a certificate the system (or ca_file) trusts; a
// relay that offers it and then refuses it gets nothing more. A relay that offers no TLS at all
// gets plain SMTP only when the relay's settings allow it (allow_plain), since the login would
// cross the network readable. A relay that answers with something other than SMTP replies is
// given up on at once instead of after the time-out. The password is never logged.
//
// send_mail blocks until the relay took the mail or the send failed. MailSend runs one send on
// a thread of its own, so that the game goes on while a slow relay answers; the game polls it.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/net/smtp_message.h"

namespace brimwell::net {

struct SmtpRelay {
    std::string host;
    int port = 3535;
    std::string user;
    std::string password;  // never logged
    // Longest the whole send may take, connecting included.
    long timeout_ms = 1'000'000;
    // A PEM file of certificates to trust for the relay besides the system's ("" none).
    std::string ca_file;
    // A relay that offers no STARTTLS gets the login and the mail in clear only when true.
    bool allow_plain = false;
};

// Most a relay may send before the send gives up on it: SMTP replies are a few short lines
// each, so this much means the peer is not speaking SMTP.
inline constexpr std::size_t kMaxRelayReplyBytes = 64 * 1024;

struct SendResult {
    bool ok = false;
    // Why the send failed: what libcurl says, with the relay's last reply where it gave one.
    std::string error;
};

// Builds the mail (compose_mail) and hands it to the relay: MAIL FROM the sender, RCPT TO the
// one recipient. Never throws; a bad address, a missing host, a refused login, an unreachable
// or silent relay all come back as a failed result. Safe to call on any thread.
SendResult send_mail(const SmtpRelay& relay, const Mail& mail);

// One send running on its own thread. Destroying it before the send ends cancels the send
// (within about a second) and waits for the thread.
class MailSend {
  public:
    // Called on the send's own thread when the send has ended, before done() turns true; it
    // must only do what is safe on any thread (write the log, say).
    using Finished = std::function<void(const SendResult&)>;

    MailSend(SmtpRelay relay, Mail mail, Finished finished = {});
    ~MailSend();
    MailSend(const MailSend&) = delete;
    MailSend& operator=(const MailSend&) = delete;

    // The send has ended, one way or the other.
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Its result; only meaningful once done() is true.
    const SendResult& result() const { return result_; }

  private:
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    SendResult result_;
    std::thread thread_;
};

}  // namespace brimwell::net
