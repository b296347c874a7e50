// The ad service's reply to one of the three configuration posts, turned into a priority list of
// network ids (and, for interstitials, the interstitial form). A pure function of the body: the
// engine calls it only for a request that succeeded.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brimwell {

enum class AdKind { banner, interstitial, rewarded };

// Applies a successful reply's body to the kind's list (and `fulladType` for interstitials),
// exactly as the reply grammar says: "6#3#4" for banners and rewarded videos, "3#6~1" for
// interstitials. A body that does not parse changes what the grammar says it changes and no
// more; nothing is thrown or logged.
void apply_ad_reply(AdKind kind, std::string_view body, std::vector<std::int32_t>& list,
                    std::int32_t& fulladType);

}  // namespace brimwell
