#pragma once

// The libcurl calls the game makes, reached through a table. On the desktop libcurl is loaded
// when the first transfer needs it rather than when the program starts: the library and the
// ones it brings (TLS, Kerberos, LDAP, SSH, HTTP/2...) take about 10 ms to map and link, a third
// of a headless start, and most runs never send anything. Where libcurl is linked into the
// program (the Android build), the table holds the linked calls.

#include <curl/curl.h>

#include <string>

namespace brimwell::net {

// Every call of the table, once: X(name) stands for libcurl's curl_<name>.
#define BRIMWELL_CURL_CALLS(X) \
    X(global_init)             \
    X(version_info)            \
    X(easy_init)               \
    X(easy_setopt)             \
    X(easy_perform)            \
    X(easy_getinfo)            \
    X(easy_cleanup)            \
    X(easy_strerror)           \
    X(easy_escape)             \
    X(free)                    \
    X(slist_append)            \
    X(slist_free_all)          \
    X(multi_init)              \
    X(multi_add_handle)        \
    X(multi_remove_handle)     \
    X(multi_perform)           \
    X(multi_info_read)         \
    X(multi_cleanup)           \
    X(url)                     \
    X(url_set)                 \
    X(url_get)                 \
    X(url_cleanup)

struct CurlCalls {
#define BRIMWELL_CURL_SLOT(name) decltype(&curl_##name) name = nullptr;
    BRIMWELL_CURL_CALLS(BRIMWELL_CURL_SLOT)
#undef BRIMWELL_CURL_SLOT
};

// libcurl's calls, the library loaded and set up (curl_global_init) on the first call, which
// any thread may make; nullptr when it cannot be loaded, with the reason in curl_load_error().
const CurlCalls* curl_calls();

// Why libcurl could not be loaded ("" while it could, or has not been asked for).
std::string curl_load_error();

// The table, for code that has already seen curl_calls() answer.
inline const CurlCalls& loaded_curl() {
    return *curl_calls();
}

// Fills `calls` from the shared library `library` (a file name the dynamic loader looks up, or a
// path), without setting it up. False, with `error` naming the library and what failed, when the
// library cannot be opened or lacks a call. Used by curl_calls() and by its tests.
bool load_curl_calls(const char* library, CurlCalls& calls, std::string& error);

}  // namespace brimwell::net
