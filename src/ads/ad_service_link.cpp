/*
 * Keeps the one link used for talking to the ad service, and falls back to a link that fails each
 * request when none is installed.
 */
#include "ads/ad_service_link.h"

namespace brimwell {
namespace {

// No link installed: requests end at once as failed, the details are empty.
class NoLink : public AdServiceLink {
  public:
    std::shared_ptr<const net::HttpResponse> post_form(const std::string&,
                                                       const net::HttpClient::Fields&) override {
        return failed();
    }
    std::shared_ptr<const net::HttpResponse> get(const std::string&) override { return failed(); }
    host::DeviceDetails read_device_details() override { return {}; }
    // The list and the interstitial form stay untouched.
    void apply_reply(AdKind, std::string_view, std::vector<std::int32_t>&, std::int32_t&) override {
    }

  private:
    static std::shared_ptr<const net::HttpResponse> failed() {
        auto r = std::make_shared<net::HttpResponse>();
        // Already done when returned, so a caller waiting for `done` goes on at once and finds the
        // error.
        r->done = true;
        r->error = "no HTTP client in this build";
        return r;
    }
};

AdServiceLink* installed = nullptr;

}  // namespace

namespace ad_service {

void install(AdServiceLink* link) {
    installed = link;
}

AdServiceLink& current() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static NoLink none;
    return installed != nullptr ? *installed : none;
}

}  // namespace ad_service

}  // namespace brimwell
