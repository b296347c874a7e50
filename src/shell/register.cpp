#include "shell/register.h"

#include "platform/engine/registry.h"
#include "shell/quillmark_engine.h"
#include "shell/rate_us_feedback.h"

namespace brimwell {

void register_shell_components(Registry& registry) {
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
    registry.value("quillmark_engine.is_show_prompt", &quillmark_engine::is_show_prompt);
    registry.value("quillmark_engine.is_active_menu", &quillmark_engine::is_active_menu);

    registry.add<rateUs_feedBack>("rateUs_feedBack")
        .field("rate_us_prompt_new", &rateUs_feedBack::rate_us_prompt_new)
        .op("SendEmail", &rateUs_feedBack::SendEmail);
    registry.value("rateUs_feedBack.FeedBack", &rateUs_feedBack::FeedBack);
}

}  // namespace brimwell
