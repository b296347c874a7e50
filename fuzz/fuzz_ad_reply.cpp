// The ad service's reply parser on any body, for each kind: it never crashes and never throws.
// The first byte chooses the kind and the list the reply is applied to.
#include <cstdint>
#include <string>
#include <vector>

#include "ads/ad_service_reply.h"

using namespace brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto kind = static_cast<AdKind>(data[0] % 3);
    std::vector<std::int32_t> list = {6, 3, 4};
    if (data[0] & 4) list.clear();
    std::int32_t fulladType = (data[0] & 8) ? 1 : 0;
    apply_ad_reply(kind, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), list,
                   fulladType);
    return 0;
}
