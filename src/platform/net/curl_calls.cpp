#include "platform/net/curl_calls.h"

#include <type_traits>

#ifdef BRIMWELL_CURL_LIBRARY
#include <dlfcn.h>
#endif

namespace brimwell::net {
namespace {

struct Loaded {
    CurlCalls calls;
    std::string error;
    bool ok = false;
};

const Loaded& loaded() {
    // A function's static is made once, the first caller's thread doing the work while any
    // other waits: the library is opened and set up before a transfer of any thread uses it.
    static const Loaded once = [] {
        Loaded l;
#ifdef BRIMWELL_CURL_LIBRARY
        l.ok = load_curl_calls(BRIMWELL_CURL_LIBRARY, l.calls, l.error);
#else
        l.calls = CurlCalls{&curl_global_init,   &curl_version_info,     &curl_easy_init,
                            &curl_easy_setopt,   &curl_easy_perform,     &curl_easy_getinfo,
                            &curl_easy_cleanup,  &curl_easy_strerror,    &curl_easy_escape,
                            &curl_free,          &curl_slist_append,     &curl_slist_free_all,
                            &curl_multi_init,    &curl_multi_add_handle, &curl_multi_remove_handle,
                            &curl_multi_perform, &curl_multi_info_read,  &curl_multi_cleanup,
                            &curl_url,           &curl_url_set,          &curl_url_get,
                            &curl_url_cleanup};
        l.ok = true;
#endif
        if (l.ok) {
            const CURLcode set_up = l.calls.global_init(CURL_GLOBAL_DEFAULT);
            if (set_up != CURLE_OK) {
                l.ok = false;
                l.error =
                    std::string("libcurl could not be set up: ") + l.calls.easy_strerror(set_up);
            }
        }
        return l;
    }();
    return once;
}

}  // namespace

const CurlCalls* curl_calls() {
    const Loaded& l = loaded();
    return l.ok ? &l.calls : nullptr;
}

std::string curl_load_error() {
    return loaded().error;
}

bool load_curl_calls(const char* library, CurlCalls& calls, std::string& error) {
#ifdef BRIMWELL_CURL_LIBRARY
    // Kept open for the rest of the run: libcurl and its TLS library are not made to be unloaded.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = std::string("libcurl (") + library +
                ") cannot be loaded: " + (why != nullptr ? why : "no reason given");
        return false;
    }
    CurlCalls found;
    bool complete = true;
    const auto take = [&](auto& slot, const char* name) {
        if (!complete) return;
        void* symbol = dlsym(handle, name);
        if (symbol == nullptr) {
            error = std::string("libcurl (") + library + ") has no call " + name;
            complete = false;
            return;
        }
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(symbol);
    };
    take(found.global_init, "curl_global_init");
    take(found.version_info, "curl_version_info");
    take(found.easy_init, "curl_easy_init");
    take(found.easy_setopt, "curl_easy_setopt");
    take(found.easy_perform, "curl_easy_perform");
    take(found.easy_getinfo, "curl_easy_getinfo");
    take(found.easy_cleanup, "curl_easy_cleanup");
    take(found.easy_strerror, "curl_easy_strerror");
    take(found.easy_escape, "curl_easy_escape");
    take(found.free, "curl_free");
    take(found.slist_append, "curl_slist_append");
    take(found.slist_free_all, "curl_slist_free_all");
    take(found.multi_init, "curl_multi_init");
    take(found.multi_add_handle, "curl_multi_add_handle");
    take(found.multi_remove_handle, "curl_multi_remove_handle");
    take(found.multi_perform, "curl_multi_perform");
    take(found.multi_info_read, "curl_multi_info_read");
    take(found.multi_cleanup, "curl_multi_cleanup");
    take(found.url, "curl_url");
    take(found.url_set, "curl_url_set");
    take(found.url_get, "curl_url_get");
    take(found.url_cleanup, "curl_url_cleanup");
    if (!complete) {
        dlclose(handle);
        return false;
    }
    calls = found;
    return true;
#else
    (void)library;
    (void)calls;
    error = "libcurl is linked into this program and is not loaded from a library";
    return false;
#endif
}

}  // namespace brimwell::net
