/*
 * Trims the base before testing it, so one made only of slashes also gives "".
 */
#include "menu/store_page.h"

namespace brimwell {

std::string store_page_address(std::string_view base) {
    while (!base.empty() && base.back() == '/')
        base.remove_suffix(1);
    if (base.empty()) return "";
    return std::string(base) + "/store/apps/details?id=" + std::string(kPackageId);
}

}  // namespace brimwell
