// Scripted ad networks for tests and scenarios: every call the game makes on networks U, F and
// A is recorded in order ("U.load u_rewarded"), and each answer is what the test set, delivered
// at the next poll. Answers are set by name (`set("network_u.load", "fail")`):
//
//   network_u.ready, network_f.ready, network_a.ready   true / false (default false): whether
//       an initialisation (configuration, for A) completes
//   network_a.zones      the zones A reports configured: "all" (default) or "none" (an empty list)
//   network_X.load       fill (default), fail, none (no answer); for A also fail2 (the failure
//                        event again a poll later)
//   network_u.show       complete (default), skip, fail, none
//   network_f.show       close+destroy (default), destroy (activity destroyed, no close), close,
//                        throw, none
//   network_a.show       reward (default), reward2 (the reward event again a poll later), none
//   network_X.banner     fill (default), fail
//   social.login         false (default) / true: the answer to the social sign-in
//
// Network U's placements are "u_banner", "u_interstitial" and "u_rewarded".
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/ad_platform.h"
#include "platform/adsdk/answer_queue.h"
#include "platform/adsdk/log_analytics.h"

namespace brimwell::adsdk {

class ScriptedAds : public AdPlatform {
  public:
    ScriptedAds();
    ~ScriptedAds() override;

    // Sets one answer; false for an unknown name or value.
    bool set(std::string_view name, std::string_view value);
    std::string answer(const std::string& name) const { return answers_.at(name); }
    // Every call so far, oldest first.
    const std::vector<std::string>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }
    void record(std::string call) { calls_.push_back(std::move(call)); }
    AnswerQueue& queue() { return queue_; }

    // Network A's events, raised by hand at the next poll (for tests of stray events).
    void raise_a_failed(const std::string& zone_id);
    void raise_a_reward(const std::string& zone_id);

    NetworkU& network_u() override;
    NetworkF& network_f() override;
    NetworkA& network_a() override;
    Analytics& analytics() override { return analytics_; }
    void authenticate(std::function<void(bool)> answer) override;
    void poll(float dt) override;

    struct U;
    struct F;
    struct A;

  private:
    std::map<std::string, std::string> answers_;
    std::vector<std::string> calls_;
    AnswerQueue queue_;
    LogAnalytics analytics_;
    std::unique_ptr<U> u_;
    std::unique_ptr<F> f_;
    std::unique_ptr<A> a_;
};

}  // namespace brimwell::adsdk
