// The feedback form of the start-up scene against a real SMTP relay on loopback: what arrives,
// the form and the rate-us panel closing after every kind of ending with the log line that says
// how it ended, the game running on while the relay is slow, and the texts that are never sent.
// Also the store page of a good rating and a second start-up scene.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ads/register.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/services.h"
#include "platform/log/log.h"
#include "platform/net/smtp_relay_fixture.h"
#include "platform/render/register.h"
#include "platform/settings/settings.h"
#include "platform/store/pref_store.h"
#include "platform/ui/label.h"
#include "platform/ui/register.h"
#include "platform/ui/text_box.h"
#include "shell/quillmark_engine.h"
#include "shell/rate_us_feedback.h"
#include "shell/register.h"

namespace brimwell {
namespace {

using testing::SmtpRelayProcess;

// Built once, on first use, and shared by the tests of this program. The lambda fills a mutable
// registry before it becomes const, and static storage keeps it alive for every engine that holds
// its address.
const Registry& shell_registry() {
    static const Registry r = [] {
        Registry reg;
        register_render_components(reg);
        register_ui_components(reg);
        register_ads_components(reg);
        register_shell_components(reg);
        return reg;
    }();
    return r;
}

class FeedbackFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_echo(false);
        // Registered values are shared between tests, so they are reset before the scene loads and
        // can read them.
        shell_registry().reset_values();
        prefs::set_int("isPrivacyPolicy", 1);  // the start-up scene stays: no home scene here
        // The settings are global to the process. The whole smtp block is copied here, before a
        // test points it at its own relay.
        saved_ = settings::current().smtp;
        engine_ =
            std::make_unique<Engine>(EngineConfig{BRIMWELL_SOURCE_DIR "/data", &shell_registry()});
        ASSERT_TRUE(engine_->load_scene_now("start"));
        frames(2);
    }
    void TearDown() override {
        // The engine goes first, so that nothing of it is still running when the settings change
        // back.
        engine_.reset();
        settings::current().smtp = saved_;
        log::set_echo(true);
    }

    Engine& engine() { return *engine_; }
    // Each frame advances the game by a fixed 1/60 s without waiting for real time, so 30 frames
    // are half a second of game time but may pass much faster.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->frame(1.0f / 60.0f);
    }
    // Throws with the path instead of returning null, so a renamed object fails the test with a
    // readable message. The lookup has to reach inactive objects too, because form_open asks about
    // the form after it has closed.
    GameObject& at(const std::string& path) {
        GameObject* o = engine_->find_any(path);
        if (o == nullptr) throw std::runtime_error("no " + path);
        return *o;
    }
    // Splits the operation at its first dot: "quillmark_engine.rate_Yes_btn" becomes the type
    // "quillmark_engine" and the method "rate_Yes_btn". An empty arg passes a null object. A
    // failed ASSERT here leaves this helper, not the test that called it.
    void call(const std::string& op, const std::string& arg = "") {
        const std::string type = op.substr(0, op.find('.'));
        ASSERT_TRUE(engine_->call_operation(type, op.substr(op.find('.') + 1),
                                            arg.empty() ? nullptr : &at(arg)));
    }
    // The exit prompt, the rate-us panel with `stars`, confirmed.
    void rate(int stars) {
        // The flag is set directly in place of a key press, and one frame runs so the scene can
        // act on it before the rate-us panel is opened.
        quillmark_engine::is_show_prompt = true;
        frames(1);
        call("quillmark_engine.openrateUs_prompt");
        // The star objects are named by their number, so rate(2) taps
        // "Panel_rate_us/rate_us/rate/2".
        call("quillmark_engine.rateUsStarsTap",
             "Panel_rate_us/rate_us/rate/" + std::to_string(stars));
        call("quillmark_engine.rate_Yes_btn", "Panel_rate_us/confirm");
    }
    void type(const std::string& text) {
        auto* box = at("rate_us_Feedback_prompt/Panel/mail_box").get_component<UiTextBox>();
        box->focus();
        // Clearing first makes the text replace what the box held; type("") therefore leaves it
        // empty.
        box->clear();
        box->insert(text);
    }
    void send() { call("rateUs_feedBack.SendEmail", "rate_us_Feedback_prompt/Panel/rate_submit"); }
    bool form_open() { return at("rate_us_Feedback_prompt").active_self(); }
    bool rate_open() { return at("Panel_rate_us").active_self(); }
    // Runs frames until the form has closed (false after 30 s of waiting).
    bool until_closed() {
        // The sleep gives the relay real time to answer, since frames alone would race ahead. 6000
        // rounds of 5 ms make up the 30 s, while the game clock advances by up to 100 s.
        for (int i = 0; i < 6000 && form_open(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !form_open();
    }
    void use_relay(int port, const std::string& user, const std::string& password,
                   const std::string& ca_file = "") {
        // Writes to the live settings through a reference; TearDown puts the saved block back.
        // allow_plain is left as it was, so a test that needs it sets it separately.
        auto& smtp = settings::current().smtp;
        smtp.host = "127.0.0.1";
        smtp.port = port;
        smtp.user = user;
        smtp.password = password;
        smtp.support_address = "support@brimwell.test";
        smtp.ca_file = ca_file;
    }
    rateUs_feedBack& form() { return at("rate_us_Feedback_prompt").require<rateUs_feedBack>(); }

    Settings::Smtp saved_;
    std::unique_ptr<Engine> engine_;
};

// The relay offers STARTTLS with its own certificate, trusted through [smtp] ca_file.
class FeedbackMailTest : public FeedbackFormTest {
  protected:
    // One relay process serves the whole suite, which saves starting one per test. Its mailbox is
    // therefore shared, and SetUp has to empty it.
    static void SetUpTestSuite() { relay_ = new SmtpRelayProcess({.starttls = true}); }
    static void TearDownTestSuite() {
        delete relay_;
        relay_ = nullptr;
    }
    void SetUp() override {
        // The base set-up must come first: it saves the smtp settings that use_relay then
        // overwrites.
        FeedbackFormTest::SetUp();
        relay_->clear();
        use_relay(relay_->port(), relay_->options().user, relay_->options().password,
                  relay_->cert_file());
    }
    static SmtpRelayProcess* relay_;
};
SmtpRelayProcess* FeedbackMailTest::relay_ = nullptr;

TEST_F(FeedbackMailTest, TheTextArrivesAndBothPromptsClose) {
    rate(2);
    ASSERT_TRUE(form_open());
    type("Level 12 is too hard.\nOtherwise lovely!");
    send();
    // The text is already in the static field when send returns, before the mail has gone out.
    EXPECT_EQ(rateUs_feedBack::FeedBack, "Level 12 is too hard.\nOtherwise lovely!");
    ASSERT_TRUE(until_closed());
    EXPECT_FALSE(rate_open());
    // Closing the form and the rate-us panel leaves the exit prompt beneath them open.
    EXPECT_TRUE(at("Panel_exitPrompt").active_self());
    EXPECT_EQ(log::last_line(), "success");

    const auto mails = relay_->mails();
    ASSERT_EQ(mails.size(), 1u);
    // The support address is both sender and recipient, in the envelope as well as in the From
    // header.
    EXPECT_EQ(mails[0].mail_from, "support@brimwell.test");
    EXPECT_EQ(mails[0].rcpt_tos, std::vector<std::string>{"support@brimwell.test"});
    EXPECT_EQ(mails[0].login, relay_->options().user);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].header("Subject"), std::vector<std::string>{"Brimwell/Android"});
    EXPECT_EQ(mails[0].header("From"), std::vector<std::string>{"support@brimwell.test"});
    // The single \n of the typed text arrives as \r\n, and a last line without an ending is given
    // one.
    EXPECT_EQ(mails[0].raw_body(), "Level 12 is too hard.\r\nOtherwise lovely!\r\n");
}

TEST_F(FeedbackMailTest, HostileTextStaysInTheBody) {
    rate(1);
    // A line holding a lone dot ends the message in SMTP, so unless it is escaped in transit the
    // RCPT line after it would be read as a command. The text also mixes \r\n and \n endings.
    type("hi\r\n.\r\nRCPT TO:<evil@example.com>\r\nBcc: evil@example.com\n.\n");
    send();
    ASSERT_TRUE(until_closed());
    EXPECT_EQ(log::last_line(), "success");
    const auto mails = relay_->mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].rcpt_tos, std::vector<std::string>{"support@brimwell.test"});
    EXPECT_TRUE(mails[0].header("Bcc").empty());
    // The dots arrive single again and every ending is \r\n. The typed text already ended in a
    // line break, so no second one is added.
    EXPECT_EQ(mails[0].raw_body(),
              "hi\r\n.\r\nRCPT TO:<evil@example.com>\r\nBcc: evil@example.com\r\n.\r\n");
}

TEST_F(FeedbackMailTest, ARefusedLoginClosesThePromptsAndLogsTheError) {
    // Same relay and certificate as in SetUp, but another password, so the connection succeeds and
    // the login is what fails.
    use_relay(relay_->port(), relay_->options().user, "not-the-pass-41", relay_->cert_file());
    rate(3);
    type("hello");
    send();
    ASSERT_TRUE(until_closed());
    EXPECT_FALSE(rate_open());
    const std::string line = log::last_line();
    // rfind with position 0 can match at the very start alone, which makes this a prefix test.
    EXPECT_EQ(line.rfind("Error ", 0), 0u) << line;
    EXPECT_NE(line.find("Login denied"), std::string::npos) << line;
    // The log line must not repeat the password that was tried.
    EXPECT_EQ(line.find("not-the-pass-41"), std::string::npos);
    EXPECT_TRUE(relay_->mails().empty());
}

// The untouched box, an emptied box: nothing is sent, the hint shows anew, the form stays.
TEST_F(FeedbackMailTest, ThePlaceholderAndTheEmptyTextSendNothing) {
    rate(2);
    // The first round leaves the box as the scene shows it; the second empties it. Both run on the
    // same open form, which works because neither closes it.
    for (const bool emptied : {false, true}) {
        if (emptied) type("");
        GameObject& hint = at("rate_us_Feedback_prompt/Panel/rate_submit/feedBackText");
        // Hidden beforehand, so that finding it active afterwards proves this send showed it.
        hint.set_active(false);
        send();
        EXPECT_TRUE(hint.active_self());
        EXPECT_FALSE(form().sending());
        // Some frames pass before the checks, so a form that closed late would be noticed.
        frames(20);
        EXPECT_TRUE(form_open());
        EXPECT_TRUE(rate_open());
    }
    EXPECT_TRUE(relay_->mails().empty());
}

TEST_F(FeedbackFormTest, ARelayThatIsDownClosesThePromptsAndLogsTheError) {
    use_relay(testing::down_relay_port(), "u", "p");
    rate(2);
    type("hello");
    send();
    ASSERT_TRUE(until_closed());
    EXPECT_FALSE(rate_open());
    const std::string line = log::last_line();
    EXPECT_EQ(line.rfind("Error ", 0), 0u) << line;
    EXPECT_NE(line.find("connect"), std::string::npos) << line;
}

// A relay that offers no TLS gets the mail only once the settings allow plain SMTP.
TEST_F(FeedbackFormTest, ARelayWithoutTlsGetsTheMailOnlyWithAllowPlain) {
    SmtpRelayProcess relay({});
    // The refusal comes first on the same relay: its mailbox is still empty after round one, and
    // the count of 1 in round two covers both rounds.
    for (const bool allow_plain : {false, true}) {
        SCOPED_TRACE(allow_plain);
        use_relay(relay.port(), relay.options().user, relay.options().password);
        settings::current().smtp.allow_plain = allow_plain;
        // The previous round closed the prompts, so each round opens them anew.
        rate(2);
        type("hello");
        send();
        ASSERT_TRUE(until_closed());
        const std::string line = log::last_line();
        if (allow_plain) {
            EXPECT_EQ(line, "success");
            EXPECT_EQ(relay.mails().size(), 1u);
        } else {
            EXPECT_EQ(line.rfind("Error ", 0), 0u) << line;
            EXPECT_NE(line.find("allow_plain = true"), std::string::npos) << line;
            EXPECT_TRUE(relay.mails().empty());
        }
    }
}

// While the relay keeps silent the game goes on frame after frame with the form open; at the
// time-out the form and the rate-us panel close and the log says why.
TEST_F(FeedbackFormTest, ARelayThatNeverAnswersLeavesTheGameRunningUntilTheTimeOut) {
    testing::SilentRelay silent;
    use_relay(silent.port(), "u", "p");
    rate(2);
    // Set once the form is open and before send, so the attempt runs with 1.5 s and the test stays
    // short.
    form().timeout_ms = 1500;
    type("hello");
    send();
    const auto frame_before = engine().clock().frame_count;
    // These frames do not sleep, so they are over long before the 1.5 s of real time, and the form
    // must still be sending.
    frames(30);
    EXPECT_EQ(engine().clock().frame_count, frame_before + 30);
    EXPECT_TRUE(form().sending());
    EXPECT_TRUE(form_open());
    ASSERT_TRUE(until_closed());
    EXPECT_FALSE(rate_open());
    const std::string line = log::last_line();
    EXPECT_EQ(line.rfind("Error ", 0), 0u) << line;
    // Leaving out the first letter lets both "Timeout" and "timeout" match.
    EXPECT_NE(line.find("imeout"), std::string::npos) << line;
}

TEST_F(FeedbackFormTest, AGoodRatingOpensTheStorePage) {
    const struct {
        const char* base;
        const char* page;
    } cases[] = {
        {"https://store.example", "https://store.example/store/apps/details?id=games.puzzle.brw"},
        {"https://store.example/", "https://store.example/store/apps/details?id=games.puzzle.brw"},
        {"", ""},
    };
    const std::string saved = settings::current().store.base_url;
    for (const auto& c : cases) {
        settings::current().store.base_url = c.base;
        // A reference to the list of opened pages, so it shows what the later rate(5) adds. The
        // cast throws if the engine runs with other services than the headless ones.
        auto& opened = dynamic_cast<HeadlessServices&>(engine().services()).opened;
        opened.clear();
        rate(5);
        EXPECT_FALSE(rate_open());
        EXPECT_TRUE(at("Panel_exitPrompt").active_self());
        if (*c.page != '\0') {
            EXPECT_EQ(opened, std::vector<std::string>{c.page});
        } else {
            EXPECT_TRUE(opened.empty());
            // With no base address the panel still closes, and the log names the setting that is
            // empty.
            EXPECT_EQ(log::last_line(),
                      "Error the store page cannot open: the setting store.base_url is empty");
        }
    }
    // TearDown restores the smtp block alone, so the store address is put back here.
    settings::current().store.base_url = saved;
}

TEST_F(FeedbackFormTest, ASecondStartUpSceneKeepsOneControllerAndOneSetOfPrompts) {
    // SetUp has already loaded this scene once. Loading it again in the same engine must not leave
    // a second controller or form beside the first, hence the counts of 1.
    ASSERT_TRUE(engine().load_scene_now("start"));
    frames(2);
    EXPECT_EQ(engine().count_components("quillmark_engine"), 1);
    EXPECT_EQ(engine().count_components("rateUs_feedBack"), 1);
    EXPECT_TRUE(at("privacy_policy_prompt").active_self());
}

}  // namespace
}  // namespace brimwell
