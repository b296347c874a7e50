// A plain-text mail as it is handed to an SMTP relay: the header lines, a blank line and the
// body. The body is the writer's text and nothing else: it can never add a header, a recipient
// or an early end to the mail, because every line ending in it becomes CRLF and the relay
// transport (libcurl) doubles a dot that starts a line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace brimwell::net {

// A mail that cannot be built: an address that is empty, lacks an "@" or holds a line break,
// a space or angle brackets. The message says which address and why.
class MailError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Mail {
    std::string from;  // sender address, "name@host"
    std::string to;    // the one recipient, "name@host"
    std::string subject;
    std::string body;  // plain text, UTF-8, any line endings
};

// What a header line of the built mail may hold, checked at build time.
void check_address(std::string_view address, std::string_view role);

// The text with every line ending (CRLF, a bare LF, a bare CR) made CRLF.
std::string crlf_lines(std::string_view text);

// Longest line the mail standard allows, in octets without its CRLF.
inline constexpr std::size_t kMaxLineOctets = 998;

// The body in quoted-printable form (RFC 2045): printable ASCII stays as it is, every other
// octet, "=" and white space before a line break become "=XX", and lines are cut at 76
// characters with soft breaks. Line breaks of `crlf_text` (already CRLF) stay.
std::string quoted_printable(std::string_view crlf_text);

// The whole mail, CRLF throughout: Date, From, To, Subject, Message-ID, MIME-Version and a
// text/plain UTF-8 Content-Type, then the body. The body goes as "8bit" when every line fits
// in kMaxLineOctets, else as quoted-printable (a relay refuses longer lines). `date` is an
// RFC 5322 date and `message_id` the part before "@" of the Message-ID. Throws MailError for a
// bad address or a subject with a line break.
std::string compose_mail(const Mail& mail, std::string_view date, std::string_view message_id);

// The same, dated now (UTC) with a random Message-ID.
std::string compose_mail(const Mail& mail);

}  // namespace brimwell::net
