#include "shell/rate_us_feedback.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "platform/net/smtp_client.h"
#include "platform/settings/settings.h"
#include "platform/ui/label.h"

namespace brimwell {

rateUs_feedBack::rateUs_feedBack() = default;
rateUs_feedBack::~rateUs_feedBack() = default;

void rateUs_feedBack::on_enable() {
    FeedBack.clear();
    ++showing_;
    // A send from an earlier showing that has ended by now closes nothing of this one.
    if (sending_ && sending_->done()) sending_.reset();
}

void rateUs_feedBack::SendEmail(GameObject& g) {
    GameObject* box = game_object().find_path("Panel/mail_box/Label");
    if (box == nullptr) throw MissingObject("the feedback form has no Panel/mail_box/Label");
    FeedBack = box->require<UiLabel>().text();
    if (FeedBack.empty() || FeedBack == kPlaceholder) {
        if (GameObject* hint = g.child("feedBackText")) {
            hint->set_active(false);
            hint->set_active(true);
        }
        return;
    }
    if (sending_) return;  // one mail at a time; the form closes when it has gone

    const Settings::Smtp& smtp = settings::current().smtp;
    net::SmtpRelay relay;
    relay.host = smtp.host;
    relay.port = smtp.port;
    relay.user = smtp.user;
    relay.password = smtp.password;
    relay.ca_file = smtp.ca_file;
    relay.allow_plain = smtp.allow_plain;
    relay.timeout_ms = timeout_ms;
    net::Mail mail{smtp.support_address, smtp.support_address, kSubject, FeedBack};
    // The log line is written on the send's own thread as soon as the send ends, even while
    // the form is hidden and this script waits.
    sending_ = std::make_unique<net::MailSend>(
        std::move(relay), std::move(mail), [](const net::SendResult& result) {
            log::write(result.ok ? std::string("success") : "Error " + result.error);
        });
    sent_in_showing_ = showing_;
}

void rateUs_feedBack::update() {
    if (sending_ && sending_->done()) finish_send();
}

void rateUs_feedBack::finish_send() {
    sending_.reset();
    if (sent_in_showing_ != showing_) return;
    if (GameObject* panel = rate_us_prompt_new.get()) panel->set_active(false);
    game_object().set_active(false);
}

void register_rate_us_feedback(Registry& registry) {
    registry.add<rateUs_feedBack>("rateUs_feedBack")
        .field("rate_us_prompt_new", &rateUs_feedBack::rate_us_prompt_new)
        .op("SendEmail", &rateUs_feedBack::SendEmail);
    registry.value("rateUs_feedBack.FeedBack", &rateUs_feedBack::FeedBack);
}

}  // namespace brimwell
