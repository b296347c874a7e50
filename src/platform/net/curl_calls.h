#pragma once

// The libcurl calls the game makes, reached through a table. On the desktop libcurl is loaded
// when the first transfer needs it rather than when the program starts: the library and the
// ones it brings (TLS, Kerberos, LDAP, SSH, HTTP/2...) take about 10 ms to map and link, a third
// of a headless start, and most runs never send anything. Where libcurl is linked into the
// program (the Android build), the table holds the linked calls.

#include <curl/curl.h>

#include <string>

namespace brimwell::net {

struct CurlCalls {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_version_info) version_info = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_escape) easy_escape = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
};

// libcurl's calls, the library loaded and set up (curl_global_init) on the first call, which
// any thread may make; nullptr when it cannot be loaded, with the reason in curl_load_error().
const CurlCalls* curl_calls();

// Why libcurl could not be loaded ("" while it could, or has not been asked for).
std::string curl_load_error();

// Fills `calls` from the shared library `library` (a file name the dynamic loader looks up, or a
// path), without setting it up. False, with `error` naming the library and what failed, when the
// library cannot be opened or lacks a call. Used by curl_calls() and by its tests.
bool load_curl_calls(const char* library, CurlCalls& calls, std::string& error);

}  // namespace brimwell::net
