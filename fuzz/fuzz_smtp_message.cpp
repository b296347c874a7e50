// The mail builder on any feedback text: always exactly one mail with the fixed headers, the
// text only in the body, every line ended by CRLF and within the line limit.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/net/smtp_message.h"

using namespace brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const net::Mail mail{"support@brimwell.test", "support@brimwell.test", "Brimwell/Android",
                         text};
    const std::string out = net::compose_mail(mail, "Thu, 24 Dec 2026 12:00:00 +0000", "fuzz");

    const std::string head =
        "Date: Thu, 24 Dec 2026 12:00:00 +0000\r\n"
        "From: <support@brimwell.test>\r\n"
        "To: <support@brimwell.test>\r\n"
        "Subject: Brimwell/Android\r\n"
        "Message-ID: <fuzz@brimwell.test>\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: text/plain; charset=utf-8\r\n"
        "Content-Transfer-Encoding: ";
    fuzz::require(out.compare(0, head.size(), head) == 0, "the fixed headers come first");
    const std::size_t blank = out.find("\r\n\r\n");
    fuzz::require(blank != std::string::npos, "a blank line ends the headers");
    const std::string encoding = out.substr(head.size(), blank - head.size());
    fuzz::require(encoding == "8bit" || encoding == "quoted-printable",
                  "the headers are the fixed ones and no more");
    const std::string body = out.substr(blank + 4);

    // Every CR is followed by LF and every LF preceded by CR, in the whole mail.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\r') fuzz::require(i + 1 < out.size() && out[i + 1] == '\n', "CR alone");
        if (out[i] == '\n') fuzz::require(i > 0 && out[i - 1] == '\r', "LF alone");
    }
    std::size_t start = 0;
    while (start <= out.size()) {
        const std::size_t end = out.find("\r\n", start);
        const std::size_t len = (end == std::string::npos ? out.size() : end) - start;
        fuzz::require(len <= net::kMaxLineOctets, "a line within the limit");
        if (end == std::string::npos) break;
        start = end + 2;
    }
    if (encoding == "8bit") {
        fuzz::require(body == net::crlf_lines(text), "the body is the text as written");
    } else {
        for (const char c : body) {
            const auto u = static_cast<unsigned char>(c);
            fuzz::require(u == '\r' || u == '\n' || u == '\t' || (u >= 32 && u < 127),
                          "a quoted-printable body is printable ASCII, tabs and line breaks");
        }
    }
    return 0;
}
