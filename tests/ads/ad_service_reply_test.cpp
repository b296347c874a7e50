// The ad service's replies turned into priority lists and the interstitial form: every failure
// the reply grammar names and its edge cases, one table.
#include "ads/ad_service_reply.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace brimwell {
namespace {

struct ReplyCase {
    AdKind kind;
    std::string body;
    std::vector<std::int32_t> list;  // the kind's list afterwards
    std::int32_t form;               // fulladType afterwards
};

// How a case reads in the test's name and in a failure: its kind and its body.
void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << (c.kind == AdKind::banner         ? "banner"
             : c.kind == AdKind::interstitial ? "interstitial"
                                              : "rewarded")
         << " \"" << c.body << "\"";
}

// Every case starts from the list {9, 8} and the form 7, so that "unchanged" is visible.
const std::vector<std::int32_t> kBefore{9, 8};
constexpr std::int32_t kFormBefore = 7;

class AdReply : public testing::TestWithParam<ReplyCase> {};

TEST_P(AdReply, AppliesTheBody) {
    const ReplyCase& c = GetParam();
    std::vector<std::int32_t> list = kBefore;
    std::int32_t form = kFormBefore;
    apply_ad_reply(c.kind, c.body, list, form);
    EXPECT_EQ(list, c.list) << "body \"" << c.body << "\"";
    EXPECT_EQ(form, c.form) << "body \"" << c.body << "\"";
}

constexpr AdKind B = AdKind::banner, I = AdKind::interstitial, R = AdKind::rewarded;

INSTANTIATE_TEST_SUITE_P(
    Grammar, AdReply,
    testing::Values(
        // Banner and rewarded lists: ids separated by "#", the form never touched.
        ReplyCase{B, "6#3#4", {6, 3, 4}, kFormBefore},
        ReplyCase{R, "6#3#4", {6, 3, 4}, kFormBefore}, ReplyCase{B, "6", {6}, kFormBefore},
        ReplyCase{B, "3#x#6", {3}, kFormBefore}, ReplyCase{R, "3#6#", {3, 6}, kFormBefore},
        ReplyCase{B, "", {}, kFormBefore}, ReplyCase{R, "abc", {}, kFormBefore},
        ReplyCase{B, "#3", {}, kFormBefore},
        ReplyCase{B, "<html><body>Not here</body></html>", {}, kFormBefore},
        // Ids the engine does not know are kept here; its initialisation removes them.
        ReplyCase{B, "9#1#3", {9, 1, 3}, kFormBefore},
        // White space around an id and a sign are accepted; inside an id they are not.
        ReplyCase{B, " 3 #+6#\t4\r\n", {3, 6, 4}, kFormBefore},
        ReplyCase{B, "-3#6", {-3, 6}, kFormBefore}, ReplyCase{B, "3 6#4", {}, kFormBefore},
        ReplyCase{B, "+#3", {}, kFormBefore}, ReplyCase{B, "3#- 6", {3}, kFormBefore},
        // 32-bit limits.
        ReplyCase{B, "2147483647#2147483648#3", {2147483647}, kFormBefore},
        ReplyCase{B, "-2147483648#99999999999999999999", {-2147483648}, kFormBefore},
        // A banner or rewarded body knows no "~": "3~1" is not a number.
        ReplyCase{R, "3~1", {}, kFormBefore},
        // Interstitials: the form after the last "~", the list before the first.
        ReplyCase{I, "3#6~1", {3, 6}, 1}, ReplyCase{I, "3#6#4~2", {3, 6, 4}, 2},
        ReplyCase{I, "3#6~1~2", {3, 6}, 2}, ReplyCase{I, "3#6#~1", {3, 6}, 1},
        ReplyCase{I, "3#x#6~1", {3}, 1}, ReplyCase{I, "~1", {}, 1}, ReplyCase{I, "~~5", {}, 5},
        ReplyCase{I, "3#6~ 0 ", {3, 6}, 0}, ReplyCase{I, "4~-1", {4}, -1},
        // A form that is not an integer changes nothing.
        ReplyCase{I, "3#6~x", kBefore, kFormBefore}, ReplyCase{I, "3#6~", kBefore, kFormBefore},
        ReplyCase{I, "3~1~", kBefore, kFormBefore},
        ReplyCase{I, "3#6~2147483648", kBefore, kFormBefore},
        ReplyCase{I, "", kBefore, kFormBefore}, ReplyCase{I, "abc", kBefore, kFormBefore},
        ReplyCase{I, "5#4", kBefore, kFormBefore},
        // No "~" and one integer: the form changes, the list does not.
        ReplyCase{I, "2", kBefore, 2}, ReplyCase{I, " 1 ", kBefore, 1}));

}  // namespace
}  // namespace brimwell
