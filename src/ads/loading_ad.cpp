/*
 * Runs the timed count of a waiting prompt as a routine that starts when the component is enabled
 * and is stopped by name when it is disabled.
 */
#include "ads/loading_ad.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"

namespace brimwell {

void LoadingAd::on_enable() {
    startTime = 15;
    start_routine("loadAd", loadAd());
}

void LoadingAd::on_disable() {
    // Destruction disables first, so this also ends the count of a destroyed prompt.
    stop_routines("loadAd");
}

Routine LoadingAd::loadAd() {
    float elapsed = 0;
    while (elapsed < startTime) {
        elapsed += engine().clock().delta_time;
        // With 15 seconds to count, 3 elapsed seconds give 20: the bar gets 0.2 and the text reads
        // "20%". The cast drops the fraction, so 99.9 still shows "99%".
        const float percentage = elapsed * 100 / startTime;
        if (loading) loading->set_value(percentage / 100);
        if (PERCENTAGE) PERCENTAGE->set_text(std::to_string(static_cast<int>(percentage)) + "%");
        co_await next_frame();
    }
    game_object().set_active(false);
}

void register_loading_ad(Registry& r) {
    r.add<LoadingAd>("LoadingAd")
        .field("loading", &LoadingAd::loading, "UiProgressBar")
        .field("PERCENTAGE", &LoadingAd::PERCENTAGE, "UiLabel");
}

}  // namespace brimwell
