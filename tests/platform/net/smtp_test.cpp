// The SMTP client against a real relay on loopback: what arrives, what the player's text can
// and cannot do to the mail, STARTTLS, and the ways a send fails.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/net/smtp_client.h"
#include "platform/net/smtp_message.h"
#include "platform/net/smtp_relay_fixture.h"

namespace brimwell::net {
namespace {

using testing::ReceivedMail;
using testing::SmtpRelayProcess;

// Same text as the default user of SmtpRelayProcess, though nothing ties the two together:
// addresses are compared with this constant and logins with options().user.
constexpr const char* kSupport = "support@brimwell.test";

// Sender and recipient are the same address, so a test that needs a bad one overwrites just that
// field and leaves the rest valid.
Mail feedback(std::string body) {
    return {kSupport, kSupport, "Brimwell/Android", std::move(body)};
}

// ---- Building the mail ----------------------------------------------------------------

TEST(MailLines, EveryLineEndingBecomesCrlf) {
    // CRLF counts as one line ending, while a CR or LF outside such a pair counts as one by
    // itself. So "a\n\rb" holds two endings, and "a\r\r\nb" is a lone CR followed by a pair, again
    // two. Text without a final line ending gets none added.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"},
        {"a\r\r\nb", "a\r\n\r\nb"},
        {"\n", "\r\n"},
        {"end\r", "end\r\n"},
        {"mixed\nlines\r\nand\rhere", "mixed\r\nlines\r\nand\r\nhere"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crlf_lines(c.in), c.out) << "input: " << ::testing::PrintToString(c.in);
}

// Date and id are passed in, so the whole mail can be compared as one string, which also pins the
// header order. The Message-ID takes its domain from the support address, and the body's LF
// becomes CRLF with nothing appended after the last line.
TEST(MailCompose, HeadersThenTheBodyAsWritten) {
    const std::string mail = compose_mail(feedback("Great game\nbut level 7 is hard"),
                                          "Mon, 01 Jan 2024 00:00:00 +0000", "abc123");
    EXPECT_EQ(mail,
              "Date: Mon, 01 Jan 2024 00:00:00 +0000\r\n"
              "From: <support@brimwell.test>\r\n"
              "To: <support@brimwell.test>\r\n"
              "Subject: Brimwell/Android\r\n"
              "Message-ID: <abc123@brimwell.test>\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: text/plain; charset=utf-8\r\n"
              "Content-Transfer-Encoding: 8bit\r\n"
              "\r\n"
              "Great game\r\nbut level 7 is hard");
}

// The rows cover missing parts, a second "@", line breaks that would begin a new header, and the
// brackets, comma and space that have a meaning of their own in an address list.
TEST(MailCompose, RefusesAddressesThatCouldAddHeadersOrRecipients) {
    const char* bad[] = {"",
                         "nobody",
                         "@brimwell.test",
                         "support@",
                         "a@b@c",
                         "support@brimwell.test\r\nBcc: evil@example.com",
                         "support@brimwell.test\nX: y",
                         "<support@brimwell.test>",
                         "support@brimwell.test, evil@example.com",
                         "sup port@brimwell.test"};
    for (const char* address : bad) {
        // The mail is built afresh for each half, so the bad address stands in one field while the
        // other stays valid, and a throw can be put down to that field alone.
        Mail m = feedback("hi");
        m.from = address;
        EXPECT_THROW(compose_mail(m), MailError) << "from " << ::testing::PrintToString(address);
        m = feedback("hi");
        m.to = address;
        EXPECT_THROW(compose_mail(m), MailError) << "to " << ::testing::PrintToString(address);
    }
    // The subject is written into a header line as well, so a line break in it must be refused
    // just as in an address.
    Mail m = feedback("hi");
    m.subject = "Brimwell\r\nBcc: evil@example.com";
    EXPECT_THROW(compose_mail(m), MailError);
}

// A line of 3000 characters is far over the 998 that the mail format allows, so the body has to
// switch from 8bit to quoted-printable, whose soft breaks keep each encoded line within 76.
TEST(MailCompose, OverlongLinesGoQuotedPrintableWithinTheLineLimit) {
    const std::string line(3000, 'x');
    const std::string mail = compose_mail(feedback(line + "\n= tail "), "d", "id");
    EXPECT_NE(mail.find("Content-Transfer-Encoding: quoted-printable\r\n"), std::string::npos);
    // Walks the mail from CRLF to CRLF, headers included. The last line has no CRLF, so its length
    // runs to the end of the mail and the loop stops there.
    std::size_t start = 0;
    while (start < mail.size()) {
        const auto end = mail.find("\r\n", start);
        const std::size_t len = (end == std::string::npos ? mail.size() : end) - start;
        EXPECT_LE(len, 76u);
        if (end == std::string::npos) break;
        // Steps over the two characters of CRLF, which do not count towards a line's length.
        start = end + 2;
    }
    // "=" and the space before the line's end are encoded.
    EXPECT_EQ(mail.substr(mail.size() - 13), "\r\n=3D tail=20");
}

// "=" is escaped because it introduces an escape, and a space or tab at the end of the text
// because trailing blanks may be lost on the way. Bytes above ASCII are encoded one by one, so the
// two UTF-8 bytes of "è" become =C3=A8. A lone "." stays as it is: doubling dots is left to the
// transport.
TEST(MailCompose, QuotedPrintableTable) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"a=b", "a=3Db"},
        {"end ", "end=20"},
        {"tab\t", "tab=09"},
        {"mid space\r\nnext", "mid space\r\nnext"},
        {"tr\xc3\xa8s", "tr=C3=A8s"},
        {".", "."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quoted_printable(c.in), c.out) << ::testing::PrintToString(c.in);
}

// ---- Against the relay ----------------------------------------------------------------

class SmtpRelayTest : public ::testing::Test {
  protected:
    // One relay process serves the whole suite, which saves starting Python for each test. The
    // price is shared state, which SetUp and deliver() have to clear.
    static void SetUpTestSuite() { relay_ = new SmtpRelayProcess({}); }
    static void TearDownTestSuite() {
        // Deleting the object stops the relay process and waits for its end before its temporary
        // folder goes.
        delete relay_;
        relay_ = nullptr;
    }
    // Empties the relay's folder, the wire log included, so a mail left by an earlier test cannot
    // be counted in this one.
    void SetUp() override { relay_->clear(); }

    // Built on each call, so a test may change its copy, as the refused login does with the
    // password, without affecting the others.
    SmtpRelay login() const {
        SmtpRelay r;
        r.host = "127.0.0.1";
        r.port = relay_->port();
        r.user = relay_->options().user;
        r.password = relay_->options().password;
        r.timeout_ms = 20'000;
        r.allow_plain = true;  // this relay offers no TLS
        return r;
    }
    // Sends one mail and returns it as the relay took it.
    ReceivedMail deliver(const std::string& text) {
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        const SendResult sent = send_mail(login(), feedback(text));
        EXPECT_TRUE(sent.ok) << sent.error;
        // Read as soon as send_mail returns, which relies on the relay having stored the mail
        // before it acknowledges it.
        const auto mails = relay_->mails();
        EXPECT_EQ(mails.size(), 1u);
        // Lets a test call deliver() in a loop and still find exactly one mail each time.
        relay_->clear();
        // After a failed send the list is empty and front() would be undefined, so an empty mail
        // is returned and the caller's own checks fail instead.
        return mails.empty() ? ReceivedMail{} : mails.front();
    }

    static SmtpRelayProcess* relay_;
};
// A static data member that is not inline needs this one definition outside the class.
SmtpRelayProcess* SmtpRelayTest::relay_ = nullptr;

// The envelope (mail_from, rcpt_tos) and the headers are checked apart, since SMTP delivers by the
// envelope whatever the headers say. Header values come back without the angle brackets that
// compose_mail writes. The CRLF at the end of the body is added in transit, as compose_mail adds
// none.
TEST_F(SmtpRelayTest, TheMailArrivesFromAndToTheSupportAddress) {
    const ReceivedMail m = deliver("Love the sugar!\nMore levels please.");
    EXPECT_EQ(m.mail_from, kSupport);
    EXPECT_EQ(m.rcpt_tos, std::vector<std::string>{kSupport});
    EXPECT_EQ(m.login, relay_->options().user);
    EXPECT_FALSE(m.tls);  // this relay offers no STARTTLS
    EXPECT_EQ(m.header("From"), std::vector<std::string>{"support@brimwell.test"});
    EXPECT_EQ(m.header("To"), std::vector<std::string>{"support@brimwell.test"});
    EXPECT_EQ(m.header("Subject"), std::vector<std::string>{"Brimwell/Android"});
    EXPECT_EQ(m.header("Content-Type").size(), 1u);
    EXPECT_EQ(m.header("Date").size(), 1u);
    EXPECT_EQ(m.raw_body(), "Love the sugar!\r\nMore levels please.\r\n");
    EXPECT_EQ(m.body, m.raw_body());  // 8bit: nothing to decode
}

// The player's text lands in the body, exactly as written, whatever it holds: dots that start
// lines (libcurl doubles them on the wire and the relay undoes it), the end-of-data sequence,
// SMTP commands and header lines.
TEST_F(SmtpRelayTest, HostileTextLandsInTheBodyOnly) {
    // The body as the relay stores it: CRLF line endings, and a CRLF after the last line (the
    // end of that line, which the end-of-data sequence begins with).
    const struct {
        const char* text;
        const char* body;
    } cases[] = {
        {".", ".\r\n"},
        {".\n", ".\r\n"},
        {"..", "..\r\n"},
        {".starts with a dot", ".starts with a dot\r\n"},
        {"line\n.\nafter the dot", "line\r\n.\r\nafter the dot\r\n"},
        {"ends with\r\n.\r\n", "ends with\r\n.\r\n"},
        {"\r\n.\r\nRCPT TO:<evil@example.com>\r\nDATA\r\nSubject: forged\r\n\r\nforged body",
         "\r\n.\r\nRCPT TO:<evil@example.com>\r\nDATA\r\nSubject: forged\r\n\r\nforged body\r\n"},
        {"Bcc: evil@example.com\nSubject: forged\nFrom: ceo@example.com",
         "Bcc: evil@example.com\r\nSubject: forged\r\nFrom: ceo@example.com\r\n"},
        {"\n.\n\n..\n.\n", "\r\n.\r\n\r\n..\r\n.\r\n"},
        {"bare\rcarriage\rreturns\r.\r", "bare\r\ncarriage\r\nreturns\r\n.\r\n"},
        {"   ", "   \r\n"},
        {"tr\xc3\xa8s bien \xf0\x9f\x8d\xac", "tr\xc3\xa8s bien \xf0\x9f\x8d\xac\r\n"},
    };
    // A final CRLF appears only where the text lacks one: "." and ".\n" both arrive as ".\r\n". If
    // a dot line ended the data early, the rest would be taken as commands, and the body, the
    // recipients or the count of mails would differ.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        const ReceivedMail m = deliver(c.text);
        EXPECT_EQ(m.rcpt_tos, std::vector<std::string>{kSupport});
        // header() returns every value of that name, so comparing with a one-element list also
        // catches a second, forged Subject next to the real one.
        EXPECT_EQ(m.header("Subject"), std::vector<std::string>{"Brimwell/Android"});
        EXPECT_EQ(m.header("From"), std::vector<std::string>{"support@brimwell.test"});
        EXPECT_TRUE(m.header("Bcc").empty());
        // The eight are those compose_mail writes: Date, From, To, Subject, Message-ID,
        // MIME-Version, Content-Type and Content-Transfer-Encoding. A line of the text that
        // slipped into the headers would make nine.
        EXPECT_EQ(m.headers.size(), 8u);
        EXPECT_EQ(m.raw_body(), c.body);
    }
}

// The long line forces quoted-printable, and the lone dot after it checks that dot handling still
// works with that encoding. The comparison uses the decoded body, because raw_body() would still
// hold the soft breaks.
TEST_F(SmtpRelayTest, AnOverlongLineArrivesWhole) {
    std::string text(2500, 'a');
    text += "\n.\nshort";
    const ReceivedMail m = deliver(text);
    EXPECT_EQ(m.header("Content-Transfer-Encoding"), std::vector<std::string>{"quoted-printable"});
    EXPECT_EQ(m.body, std::string(2500, 'a') + "\r\n.\r\nshort\r\n");
}

// The relay is the suite's usual one and allow_plain stays true, so the client gets as far as the
// login and the password alone is wrong. Its odd value keeps the search of the error text from
// matching by chance.
TEST_F(SmtpRelayTest, ARefusedLoginSendsNothingAndNeverShowsThePassword) {
    SmtpRelay r = login();
    r.password = "wrong-pass-93";
    const SendResult sent = send_mail(r, feedback("hello"));
    EXPECT_FALSE(sent.ok);
    EXPECT_NE(sent.error.find("Login denied"), std::string::npos) << sent.error;
    EXPECT_EQ(sent.error.find("wrong-pass-93"), std::string::npos);
    EXPECT_TRUE(relay_->mails().empty());
}

// allow_plain is left at its default, which does not matter here: the connection fails before TLS
// or a login comes up.
TEST(SmtpFailures, ARelayThatIsDownFails) {
    SmtpRelay r;
    r.host = "127.0.0.1";
    r.port = testing::down_relay_port();
    r.user = "u";
    r.password = "p";
    const SendResult sent = send_mail(r, feedback("hello"));
    EXPECT_FALSE(sent.ok);
    EXPECT_NE(sent.error.find("connect"), std::string::npos) << sent.error;
}

// The kernel completes the connection, so connecting succeeds and the wait is for a greeting that
// does not come. The 300 ms limit is what ends it.
TEST(SmtpFailures, ARelayThatNeverAnswersTimesOut) {
    testing::SilentRelay silent;
    SmtpRelay r;
    r.host = "127.0.0.1";
    r.port = silent.port();
    r.timeout_ms = 300;
    const SendResult sent = send_mail(r, feedback("hello"));
    EXPECT_FALSE(sent.ok);
    // The first letter is left out so that both "Timeout" and "timeout" match.
    EXPECT_NE(sent.error.find("imeout"), std::string::npos) << sent.error;
}

// Each row spoils one setting and keeps the others valid. No relay runs here, so it is the reason
// in the error text that tells a rejected setting from a failed connection.
TEST(SmtpFailures, BadSettingsFailBeforeAnyConnection) {
    const struct {
        const char* host;
        int port;
        const char* from;
        const char* why;
    } cases[] = {
        {"", 3535, kSupport, "no SMTP relay host"},
        {"relay.example/../x@evil", 3535, kSupport, "is not a host name"},
        {"127.0.0.1", 0, kSupport, "outside 1..65535"},
        {"127.0.0.1", 70000, kSupport, "outside 1..65535"},
        {"127.0.0.1", 3535, "", "address is empty"},
    };
    for (const auto& c : cases) {
        SmtpRelay r;
        r.host = c.host;
        r.port = c.port;
        Mail m = feedback("hi");
        m.from = c.from;
        const SendResult sent = send_mail(r, m);
        EXPECT_FALSE(sent.ok);
        EXPECT_NE(sent.error.find(c.why), std::string::npos) << sent.error;
    }
}

// ---- STARTTLS -------------------------------------------------------------------------

SmtpRelay login_to(const SmtpRelayProcess& relay) {
    // Unlike the suite's login(), this leaves allow_plain and ca_file at their defaults, so each
    // STARTTLS test states its own TLS policy.
    SmtpRelay r;
    r.host = "127.0.0.1";
    r.port = relay.port();
    r.user = relay.options().user;
    r.password = relay.options().password;
    r.timeout_ms = 20'000;
    return r;
}

// The commands a client sent in clear, by their verbs in capitals, one per line.
std::vector<std::string> clear_verbs(const SmtpRelayProcess& relay) {
    std::vector<std::string> verbs;
    // received_in_clear() joins the logged pieces before they are split into lines, so a command
    // that arrived in two pieces still counts as one.
    std::istringstream in(relay.received_in_clear());
    for (std::string line; std::getline(in, line);) {
        // The verb ends at the first space or CR: "EHLO host\r" gives "EHLO" and "STARTTLS\r"
        // gives "STARTTLS". With neither present, the whole line is the verb.
        std::string verb = line.substr(0, line.find_first_of(" \r"));
        // The cast matters because toupper is undefined for negative values, which a plain char
        // may hold for bytes above 127.
        for (char& c : verb)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        verbs.push_back(verb);
    }
    return verbs;
}

// Nothing but the greeting's answer, the STARTTLS request and a goodbye crossed in clear: no
// login, no envelope, no mail.
void expect_nothing_in_clear(const SmtpRelayProcess& relay) {
    // The list of permitted verbs does most of the work. SMTP logins usually carry the password in
    // base64, which the plain search below would not find, but the AUTH command itself would fail
    // here.
    for (const std::string& verb : clear_verbs(relay)) {
        EXPECT_TRUE(verb == "EHLO" || verb == "HELO" || verb == "STARTTLS" || verb == "QUIT")
            << "sent in clear: " << verb;
    }
    EXPECT_EQ(relay.received_in_clear().find("relay-pass-7"), std::string::npos);
    EXPECT_TRUE(relay.mails().empty());
}

TEST(SmtpStartTls, UsedWhenTheRelayOffersItWithItsCaTrustedThroughTheSettings) {
    SmtpRelayProcess relay({.starttls = true});
    SmtpRelay r = login_to(relay);
    // The certificate is self-signed, so it is its own issuer, and naming it as the CA file is
    // enough for the client to accept it.
    r.ca_file = relay.cert_file();
    const SendResult sent = send_mail(r, feedback("over TLS\n.\n"));
    ASSERT_TRUE(sent.ok) << sent.error;
    const auto mails = relay.mails();
    // Fatal, because the lines below index mails[0].
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].login, relay.options().user);
    EXPECT_EQ(mails[0].raw_body(), "over TLS\r\n.\r\n");
    // The client greets again after the TLS handshake, but that second EHLO travels encrypted and
    // so is absent from this list.
    EXPECT_EQ(clear_verbs(relay), (std::vector<std::string>{"EHLO", "STARTTLS"}));
    EXPECT_GT(relay.received_in_tls(), 0u);
}

// Once a relay offers STARTTLS, TLS is required: a refusal, or a certificate nobody trusts,
// ends the send with nothing more in clear, whatever allow_plain says.
TEST(SmtpStartTls, OfferedButNotCompletedSendsNothingInClear) {
    // The refused case trusts the certificate, so it can only fail for the 454 answer. The other
    // leaves ca_file unset, so the handshake is reached and fails on the certificate.
    const struct {
        const char* name;
        SmtpRelayProcess::Options relay;
        bool trust;
        const char* why;
    } cases[] = {
        {"offered, then refused with 454", {.starttls_refused = true}, true, "STARTTLS"},
        {"a certificate not trusted", {.starttls = true}, false, "certificate"},
    };
    for (const auto& c : cases) {
        for (const bool allow_plain : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (allow_plain ? ", allow_plain" : ""));
            // A new relay for each of the four combinations, so the log of clear traffic holds
            // this one send and nothing from the combination before.
            SmtpRelayProcess relay(c.relay);
            SmtpRelay r = login_to(relay);
            if (c.trust) r.ca_file = relay.cert_file();
            r.allow_plain = allow_plain;
            const SendResult sent = send_mail(r, feedback("hello"));
            EXPECT_FALSE(sent.ok);
            EXPECT_NE(sent.error.find(c.why), std::string::npos) << sent.error;
            expect_nothing_in_clear(relay);
        }
    }
}

// A relay without TLS gets the mail in clear only when the settings say so; otherwise the
// send fails before the login and says how to allow it.
TEST(SmtpStartTls, ARelayWithoutTlsNeedsAllowPlain) {
    // Both sends go to the same relay with the same settings but for allow_plain, so the different
    // outcome comes from that flag.
    SmtpRelayProcess relay({});
    SmtpRelay r = login_to(relay);
    SendResult sent = send_mail(r, feedback("hello"));
    EXPECT_FALSE(sent.ok);
    EXPECT_NE(sent.error.find("allow_plain = true"), std::string::npos) << sent.error;
    // An exact list: the client has to ask with EHLO to learn that STARTTLS is not offered, and
    // must stop there without sending AUTH.
    EXPECT_EQ(clear_verbs(relay), (std::vector<std::string>{"EHLO"}));
    EXPECT_TRUE(relay.mails().empty());

    r.allow_plain = true;
    sent = send_mail(r, feedback("hello"));
    ASSERT_TRUE(sent.ok) << sent.error;
    const auto mails = relay.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_FALSE(mails[0].tls);
    EXPECT_EQ(mails[0].raw_body(), "hello\r\n");
}

// A peer that answers garbage ends the send soon, though the time-out is the full 1,000
// seconds, and gets no login.
TEST(SmtpFailures, ARelayAnsweringGarbageEndsTheSendSoon) {
    // A fresh relay for each kind of garbage, as the kind is fixed by an argument when the process
    // starts.
    for (const char* kind : {"lines", "binary", "noise"}) {
        SCOPED_TRACE(kind);
        SmtpRelayProcess relay({.garbage = kind});
        SmtpRelay r = login_to(relay);
        r.timeout_ms = 1'000'000;
        // With clear text allowed, the missing login below cannot be explained by the rule that
        // demands TLS; it has to come from rejecting the answers.
        r.allow_plain = true;
        const auto before = std::chrono::steady_clock::now();
        const SendResult sent = send_mail(r, feedback("hello"));
        // 60 seconds leaves room for a slow machine and is still far below the time-out, so
        // passing shows that something else ended the send.
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(60));
        EXPECT_FALSE(sent.ok);
        EXPECT_NE(sent.error.find("not SMTP"), std::string::npos) << sent.error;
        const std::string clear = relay.received_in_clear();
        EXPECT_EQ(clear.find("AUTH"), std::string::npos) << clear;
        EXPECT_EQ(clear.find("MAIL"), std::string::npos) << clear;
    }
}

// ---- Off the main thread --------------------------------------------------------------

TEST(MailSendThread, RunsBesideTheCallerAndReportsTheEnd) {
    // Declared before the send, and so destroyed after it: the socket stays open for as long as
    // the send may be using it.
    testing::SilentRelay silent;
    SmtpRelay r;
    r.host = "127.0.0.1";
    r.port = silent.port();
    r.timeout_ms = 1500;
    // Also declared before the send, because the callback holds a reference to it and may run
    // until the send is destroyed.
    std::string told;  // written on the send's thread, read after done()
    MailSend send(r, feedback("hello"), [&told](const SendResult& result) {
        told = result.ok ? "success" : "Error " + result.error;
    });
    EXPECT_FALSE(send.done());  // the relay has not answered, and the caller goes on
    // Needs no limit of its own, as the 1500 ms time-out ends the send. The string is read without
    // a lock, which relies on done() turning true only after the callback has returned.
    while (!send.done())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(send.result().ok);
    EXPECT_EQ(told, "Error " + send.result().error);
    EXPECT_NE(send.result().error.find("imeout"), std::string::npos) << send.result().error;
}

TEST(MailSendThread, DestroyingItCancelsAWaitingSend) {
    testing::SilentRelay silent;
    SmtpRelay r;
    r.host = "127.0.0.1";
    r.port = silent.port();  // the full 1,000 seconds of time-out
    // Held by pointer so that the destructor can be run, and timed, at a chosen point. No callback
    // is given this time.
    auto send = std::make_unique<MailSend>(r, feedback("hello"));
    // Gives the send's thread time to connect and begin waiting, so that the cancel meets a send
    // under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto before = std::chrono::steady_clock::now();
    // The clock starts after the sleep, so it measures just the destructor, which has to break off
    // the wait for the greeting.
    send.reset();
    // Without the cancel this would wait out the 1,000 seconds of time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(100));
}

}  // namespace
}  // namespace brimwell::net
