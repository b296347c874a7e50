/*
 * Joins the configured store base and the package id into an address and hands it to the engine,
 * with an empty address meaning no store.
 */
#include "platform/host/store_page.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/settings/settings.h"

namespace brimwell {

std::string store_page_address(std::string_view base) {
    // A base of slashes alone ends up empty too: "//" gives "".
    while (!base.empty() && base.back() == '/')
        base.remove_suffix(1);
    if (base.empty()) return "";
    return std::string(base) + "/store/apps/details?id=" + std::string(kPackageId);
}

bool open_store_page(Engine& engine) {
    const std::string address = store_page_address(settings::current().store.base_url);
    if (address.empty()) {
        log::write("Error the store page cannot open: the setting store.base_url is empty");
        return false;
    }
    return engine.open_url(address);
}

}  // namespace brimwell
