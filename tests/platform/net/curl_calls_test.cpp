// libcurl reached through its table: loaded on first use with every call found, and a library
// that is missing or is not libcurl refused with what failed named.
#include "platform/net/curl_calls.h"

#include <gtest/gtest.h>

namespace brimwell::net {
namespace {

TEST(CurlCalls, LoadedOnFirstUseWithEveryCall) {
    const CurlCalls* calls = curl_calls();
    ASSERT_NE(calls, nullptr) << curl_load_error();
    EXPECT_EQ(curl_load_error(), "");
    EXPECT_EQ(curl_calls(), calls);  // loaded once
    const curl_version_info_data* v = calls->version_info(CURLVERSION_NOW);
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v->features & CURL_VERSION_SSL, 0) << "libcurl without TLS: " << v->version;
    EXPECT_STREQ(calls->easy_strerror(CURLE_OK), "No error");
}

TEST(CurlCalls, ALibraryThatCannotServeIsRefusedByName) {
    struct Case {
        const char* library;
        const char* error;
    };
    const Case cases[] = {
        {"libbrimwell-no-such-library.so.1",
         "libcurl (libbrimwell-no-such-library.so.1) cannot be loaded: "},
        {"libm.so.6", "libcurl (libm.so.6) has no call curl_global_init"},
    };
    for (const Case& c : cases) {
        CurlCalls calls;
        std::string error;
        EXPECT_FALSE(load_curl_calls(c.library, calls, error)) << c.library;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(calls.global_init, nullptr) << c.library << ": the table is left as it was";
    }
    CurlCalls calls;
    std::string error;
    ASSERT_TRUE(load_curl_calls("libcurl.so.4", calls, error)) << error;
    EXPECT_NE(calls.url_cleanup, nullptr);
    EXPECT_EQ(calls.easy_init, curl_calls()->easy_init);
}

}  // namespace
}  // namespace brimwell::net
