/*
 * Runs the start-up sequence and the exit, rating and feedback prompts. On waking, the controller
 * settles whether it is the one to stay; on starting, it reads the stored privacy flag and either
 * holds the player on the notice or loads "home", the path that accepting the notice takes later.
 * From then on each GUI pass applies the static is_show_prompt to the panels, so a button handler
 * may only change that flag and leave the panels to the pass. The shared root's visibility is
 * derived afterwards from the notice and the exit prompt.
 */
#include "shell/quillmark_engine.h"

#include <charconv>

#include "ads/ad_engine.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/host/host_bridge.h"
#include "platform/host/store_page.h"
#include "platform/log/log.h"
#include "platform/settings/settings.h"
#include "platform/store/pref_store.h"
#include "progress/array_prefs.h"

namespace brimwell {
namespace {

constexpr const char* kPrivacyKey = "isPrivacyPolicy";
constexpr const char* kStarPath = "Panel_rate_us/rate_us/rate/";

// Null in gives null out, so an unset prompt handle can be passed straight in.
GameObject* top_of(GameObject* o) {
    while (o != nullptr && o->parent() != nullptr)
        o = o->parent();
    return o;
}

// The name of a star read as a decimal integer; false when it is not one.
bool parse_stars(const std::string& name, std::int32_t& out) {
    const char* first = name.data();
    const char* last = name.data() + name.size();
    // The whole name must be consumed: "3a" is refused although out already holds 3, so out counts
    // only when this returns true.
    const auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && first != last;
}

// Goes through inactive first, so that a hint still showing is activated again.
void show_anew(GameObject* hint) {
    if (hint == nullptr) return;
    hint->set_active(false);
    hint->set_active(true);
}

}  // namespace

void quillmark_engine::awake() {
    if (running_ && running_.get() != this) {
        // The run has its controller already: a second copy of the start-up scene would open
        // every prompt twice and the home menu again.
        if (GameObject* root = prompt_root(); root != nullptr && root != top_of(&game_object()))
            engine().destroy(*root);
        // A prompt root in a separate tree has been destroyed just above. Returning here leaves
        // running_ on the first controller.
        engine().destroy(game_object());
        return;
    }
    running_ = game_object().get_handle<quillmark_engine>();
    engine().dont_destroy_on_load(game_object());
    if (GameObject* root = prompt_root()) engine().dont_destroy_on_load(*root);
}

void quillmark_engine::start() {
    is_login = HostBridge::isLogin();
    if (!is_login) HostBridge::onSignInButtonClicked();
    // A missing key means a first run; the stored true then leads into the branch that shows the
    // notice.
    if (!prefs::has_key(kPrivacyKey)) ArrayPrefs::set_flag(kPrivacyKey, true);
    if (ArrayPrefs::get_flag(kPrivacyKey)) {
        if (AdEngine* ads = AdEngine::_instance.get()) ads->HideAds();
        start_routine("Hide", Hide());
        set_shown(privacy_policy_prompt, true);
    } else {
        start_routine("Hide", Hide());
        engine().load_scene("home");
        set_shown(privacy_policy_prompt, false);
    }
    sync_prompt_root();
}

Routine quillmark_engine::Hide() {
    co_await seconds(1);
    HostBridge::hideSplashView();
}

void quillmark_engine::accept_privacy() {
    if (AdEngine* ads = AdEngine::_instance.get()) ads->UnHideAds();
    // Stores false instead of removing the key, because start would take a missing key for a first
    // run and show the notice again.
    ArrayPrefs::set_flag(kPrivacyKey, false);
    start_routine("Hide", Hide());
    engine().load_scene("home");
    set_shown(privacy_policy_prompt, false);
    sync_prompt_root();
}

void quillmark_engine::on_gui() {
    if (is_show_prompt) {
        set_shown(Panel_exitPrompt, true);
    } else {
        // The rating panel and the feedback form close too, so a reopened exit prompt starts
        // without them.
        set_shown(Panel_exitPrompt, false);
        set_shown(Panel_rate_us, false);
        set_shown(rate_us_Feedback_prompt, false);
    }
    sync_prompt_root();
}

void quillmark_engine::exit_yesbtn() {
    is_show_prompt = false;
    is_active_menu = true;
    set_shown(Panel_exitPrompt, false);
    engine().quit();
}

void quillmark_engine::exit_noBtn() {
    is_show_prompt = false;
    is_active_menu = true;
}

void quillmark_engine::openrateUs_prompt() {
    Panel_rate_us->set_active(true);
}

void quillmark_engine::rateUsStarsTap(GameObject& g) {
    // The rating that opened the feedback form cannot change while the form is showing.
    if (feedback_shown()) return;
    std::int32_t stars = 0;
    if (!parse_stars(g.name(), stars)) return;
    starGiven = stars;
    // All five fills go dark first, so that tapping 2 after 5 leaves only stars 1 and 2 lit.
    for (int i = 1; i <= 5; ++i) {
        if (GameObject* star = engine().find(kStarPath + std::to_string(i))) {
            if (GameObject* fill = star->child("fill")) fill->set_active(false);
        }
    }
    for (int i = 1; i <= starGiven; ++i) {
        if (GameObject* star = engine().find(kStarPath + std::to_string(i))) {
            if (GameObject* fill = star->child("fill")) fill->set_active(true);
        }
    }
}

void quillmark_engine::rate_Yes_btn(GameObject& g) {
    if (feedback_shown()) return;
    if (starGiven <= 0) {
        show_anew(g.child("Label2"));
    } else if (starGiven <= 3) {
        rate_us_Feedback_prompt->set_active(true);
    } else {
        open_store_page(engine());
        Panel_rate_us->set_active(false);
    }
}

void quillmark_engine::rate_No_btn() {
    Panel_rate_us->set_active(false);
}

void quillmark_engine::feedBack_close() {
    if (GameObject* hint = rate_us_Feedback_prompt->find_path("Panel/rate_submit/feedBackText")) {
        hint->set_active(false);
    }
    rate_us_Feedback_prompt->set_active(false);
}

bool quillmark_engine::feedback_shown() const {
    const GameObject* f = rate_us_Feedback_prompt.get();
    // Asks about the hierarchy, so a form left on under a hidden panel does not block the stars.
    return f != nullptr && f->active_in_hierarchy();
}

void quillmark_engine::set_shown(const Handle<GameObject>& panel, bool shown) {
    if (GameObject* p = panel.get(); p != nullptr && p->active_self() != shown)
        p->set_active(shown);
}

GameObject* quillmark_engine::prompt_root() const {
    // The first handle that yields an object decides, so one unset prompt still finds the root.
    for (const Handle<GameObject>* h : {&privacy_policy_prompt, &Panel_exitPrompt}) {
        if (GameObject* top = top_of(h->get())) return top;
    }
    return nullptr;
}

void quillmark_engine::sync_prompt_root() {
    GameObject* root = prompt_root();
    // When the prompts share the controller's own tree, hiding its top would switch the controller
    // off as well.
    if (root == nullptr || root == top_of(&game_object())) return;
    // Uses each prompt's own flag: under a hidden root neither would be active in the hierarchy,
    // and the root could not come back.
    const auto shown = [](const Handle<GameObject>& h) {
        const GameObject* o = h.get();
        return o != nullptr && o->active_self();
    };
    const bool wanted = shown(privacy_policy_prompt) || shown(Panel_exitPrompt);
    if (root->active_self() != wanted) root->set_active(wanted);
}

void register_quillmark_engine(Registry& registry) {
    registry.add<quillmark_engine>("quillmark_engine")
        .field("is_login", &quillmark_engine::is_login)
        .field("privacy_policy_prompt", &quillmark_engine::privacy_policy_prompt)
        .field("Panel_exitPrompt", &quillmark_engine::Panel_exitPrompt)
        .field("rate_us_Feedback_prompt", &quillmark_engine::rate_us_Feedback_prompt)
        .field("Panel_rate_us", &quillmark_engine::Panel_rate_us)
        .field("starGiven", &quillmark_engine::starGiven)
        .op("accept_privacy", &quillmark_engine::accept_privacy)
        .op("exit_yesbtn", &quillmark_engine::exit_yesbtn)
        .op("exit_noBtn", &quillmark_engine::exit_noBtn)
        .op("openrateUs_prompt", &quillmark_engine::openrateUs_prompt)
        .op("rateUsStarsTap", &quillmark_engine::rateUsStarsTap)
        .op("rate_Yes_btn", &quillmark_engine::rate_Yes_btn)
        .op("rate_No_btn", &quillmark_engine::rate_No_btn)
        .op("feedBack_close", &quillmark_engine::feedBack_close);
    // Both flags are static, so they are registered as named values and not as fields of a
    // component.
    registry.value("quillmark_engine.is_show_prompt", &quillmark_engine::is_show_prompt);
    registry.value("quillmark_engine.is_active_menu", &quillmark_engine::is_active_menu);
}

}  // namespace brimwell
