// The feedback form of a low rating (the feedback prompt's own script): the player's text goes
// by mail to the support mailbox, and the form and the rate-us panel close once the send has
// ended. The mail goes on a thread of its own, so the game keeps running while a slow relay
// answers; the result is only written to the log ("success", or "Error" and the reason).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace brimwell {

class GameObject;
namespace net {
class MailSend;
}

class rateUs_feedBack : public Component {
  public:
    rateUs_feedBack();
    ~rateUs_feedBack() override;

    // The feedback as last read from the form; emptied each time the form is shown.
    static inline std::string FeedBack;

    // The untouched text box's text; it is never sent.
    static constexpr const char* kPlaceholder = "Press here to Write";
    // The subject of every feedback mail.
    static constexpr const char* kSubject = "Brimwell/Android";

    // The rate-us panel, closed together with the form.
    Handle<GameObject> rate_us_prompt_new;
    // Longest a send may take, connecting included, in milliseconds.
    long timeout_ms = 1'000'000;

    // The send button (g): mails the text of "Panel/mail_box/Label", or shows the button's
    // hint "feedBackText" anew when there is nothing to send.
    void SendEmail(GameObject& g);
    // A send is on its way.
    bool sending() const { return sending_ != nullptr; }

  protected:
    void on_enable() override;
    void update() override;

  private:
    void finish_send();

    std::unique_ptr<net::MailSend> sending_;
    int showing_ = 0;          // times the form has been shown
    int sent_in_showing_ = 0;  // the showing the running send began in
};

class Registry;

void register_rate_us_feedback(Registry& registry);

}  // namespace brimwell
