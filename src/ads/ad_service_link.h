// What the ad engine's talk with the ad service goes through: the app's HTTP client, the
// device's details and the reading of a reply. The app installs the platform's link at
// start-up; until one is installed every request fails at once (each ad kind keeps its list)
// and the device details stay empty, so the engine never waits on a missing service.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_service_reply.h"
#include "platform/host/device_details.h"
#include "platform/net/http_client.h"

namespace brimwell {

class AdServiceLink {
  public:
    virtual ~AdServiceLink() = default;
    virtual std::shared_ptr<const net::HttpResponse> post_form(
        const std::string& url, const net::HttpClient::Fields& fields) = 0;
    virtual std::shared_ptr<const net::HttpResponse> get(const std::string& url) = 0;
    virtual host::DeviceDetails read_device_details() = 0;
    // Applies a successful reply's body to the kind's list (and the interstitial form).
    virtual void apply_reply(AdKind kind, std::string_view body, std::vector<std::int32_t>& list,
                             std::int32_t& fulladType) = 0;
};

// The link over the platform's HTTP client (net::http_client()), the device details of
// host::read_device_details() and apply_ad_reply.
std::unique_ptr<AdServiceLink> make_platform_ad_service_link();

namespace ad_service {
// Makes `link` the one the engine uses (the caller keeps it alive; nullptr: none).
void install(AdServiceLink* link);
AdServiceLink& current();
}  // namespace ad_service

}  // namespace brimwell
