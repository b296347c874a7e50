/*
 * Connects the ad service's link interface to the real platform: requests go to the shared HTTP
 * client, device details come from the host layer and replies go to the reply parser.
 */
#include "ads/ad_service_link.h"

namespace brimwell {
namespace {

class PlatformLink : public AdServiceLink {
  public:
    std::shared_ptr<const net::HttpResponse> post_form(
        const std::string& url, const net::HttpClient::Fields& fields) override {
        // The client is looked up at each call, so the one installed at that moment is used.
        return net::http_client().post_form(url, fields);
    }
    std::shared_ptr<const net::HttpResponse> get(const std::string& url) override {
        return net::http_client().get(url);
    }
    host::DeviceDetails read_device_details() override { return host::read_device_details(); }
    void apply_reply(AdKind kind, std::string_view body, std::vector<std::int32_t>& list,
                     std::int32_t& fulladType) override {
        apply_ad_reply(kind, body, list, fulladType);
    }
};

}  // namespace

std::unique_ptr<AdServiceLink> make_platform_ad_service_link() {
    return std::make_unique<PlatformLink>();
}

}  // namespace brimwell
