/*
 * Builds the text of one mail from a Mail. compose_mail checks the addresses and the subject
 * first, because they go into header lines unescaped, then brings the body's line endings to CRLF
 * and measures its lines to choose between sending it as it is and encoding it. The longer
 * overload depends on its arguments alone; the short one adds the clock and the random id.
 */
#include "platform/net/smtp_message.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <random>

namespace brimwell::net {

void check_address(std::string_view address, std::string_view role) {
    const std::string name(role);
    if (address.empty()) throw MailError(name + " address is empty");
    for (const char c : address) {
        // Where char is signed, a UTF-8 byte of 0x80 or more would be negative and fail the test
        // below; as unsigned it passes.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x21 || u == 0x7f || c == '<' || c == '>' || c == ',') {
            throw MailError(name + " address \"" + std::string(address) +
                            "\" holds a space, a control character, a comma or angle brackets");
        }
    }
    // Exactly one "@" with text on both sides: "a@b" passes, while "a", "@b", "a@" and "a@b@c"
    // throw.
    const auto at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string_view::npos) {
        throw MailError(name + " address \"" + std::string(address) +
                        "\" is not of the form name@host");
    }
}

std::string crlf_lines(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // Takes the LF of a CRLF pair along, so the pair counts as one break; "\n\r" gives
            // two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

bool lines_fit(std::string_view crlf_text) {
    std::size_t start = 0;
    // After a final CRLF, start equals the size; that last line is empty and ends the loop.
    while (start <= crlf_text.size()) {
        const auto end = crlf_text.find("\r\n", start);
        const std::size_t len = (end == std::string_view::npos ? crlf_text.size() : end) - start;
        if (len > kMaxLineOctets) return false;
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    return true;
}

void append_hex(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '=';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// One line of text (no CRLF) in quoted-printable form, cut with soft breaks.
void encode_line(std::string& out, std::string_view line) {
    constexpr std::size_t kWidth = 76;  // characters per encoded line, soft break included
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        // White space at the end of a line falls through to the hex branch, so a final space
        // becomes "=20".
        const bool last = i + 1 == line.size();
        std::string piece;
        if ((c == ' ' || c == '\t') && !last) {
            piece = static_cast<char>(c);
        } else if (c >= 33 && c <= 126 && c != '=') {
            piece = static_cast<char>(c);
        } else {
            append_hex(piece, c);
        }
        // Keep room for the "=" of a soft break unless this is the line's last piece.
        const std::size_t room = last ? kWidth : kWidth - 1;
        // Pieces move to the next line whole, so an "=XX" is never split. At column 73, "=C3"
        // would reach 76: too far in mid-line, where 75 is the limit, but allowed as the last
        // piece.
        if (column + piece.size() > room) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    }
}

std::string rfc5322_now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Fixed English names, since those of strftime follow the locale.
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                         "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday],
                  utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text;
}

std::string random_id() {
    std::random_device device;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Eight zero-padded hex digits and the terminator; four parts give 32 characters.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id += part;
    }
    return id;
}

}  // namespace

// Splits at the line breaks itself, because encode_line would turn them into "=0D=0A". Text that
// ends in CRLF yields one last empty line, which adds nothing.
std::string quoted_printable(std::string_view crlf_text) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const auto end = crlf_text.find("\r\n", start);
        encode_line(
            out, crlf_text.substr(
                     start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        out += "\r\n";
        start = end + 2;
    }
    return out;
}

std::string compose_mail(const Mail& mail, std::string_view date, std::string_view message_id) {
    check_address(mail.from, "the sender");
    check_address(mail.to, "the recipient");
    // A break here would end the Subject line and let the rest pass as further headers.
    if (mail.subject.find_first_of("\r\n") != std::string::npos) {
        throw MailError("the subject holds a line break");
    }
    const std::string body = crlf_lines(mail.body);
    // Measured on the converted body, as lines_fit sees only CRLF as a break; text with bare LFs
    // would count as one long line.
    const bool plain = lines_fit(body);
    // check_address has made sure of the "@" and of a host after it, so find cannot miss.
    const std::string domain = mail.from.substr(mail.from.find('@') + 1);

    std::string out;
    out += "Date: " + std::string(date) + "\r\n";
    out += "From: <" + mail.from + ">\r\n";
    out += "To: <" + mail.to + ">\r\n";
    out += "Subject: " + mail.subject + "\r\n";
    out += "Message-ID: <" + std::string(message_id) + "@" + domain + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\n";
    out +=
        std::string("Content-Transfer-Encoding: ") + (plain ? "8bit" : "quoted-printable") + "\r\n";
    // The empty line ends the headers; what follows is body.
    out += "\r\n";
    out += plain ? body : quoted_printable(body);
    return out;
}

std::string compose_mail(const Mail& mail) {
    return compose_mail(mail, rfc5322_now(), random_id());
}

}  // namespace brimwell::net
