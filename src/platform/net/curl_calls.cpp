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
#define BRIMWELL_CURL_LINK_SLOT(name) l.calls.name = &curl_##name;
        BRIMWELL_CURL_CALLS(BRIMWELL_CURL_LINK_SLOT)
#undef BRIMWELL_CURL_LINK_SLOT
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
#define BRIMWELL_CURL_TAKE(name) take(found.name, "curl_" #name);
    BRIMWELL_CURL_CALLS(BRIMWELL_CURL_TAKE)
#undef BRIMWELL_CURL_TAKE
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
