// What the desktop's and the scripted networks share: a network-F ad object's handlers and the
// queued answers that reach them (never after a dispose, except the activity-destroyed one), and
// network A's subscriptions, each raised at the next poll.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/adsdk/answer_queue.h"
#include "platform/adsdk/network_a.h"
#include "platform/adsdk/network_f.h"

namespace brimwell::adsdk {

class FObject : public FBannerView, public FInterstitial, public FRewardedVideo {
  public:
    explicit FObject(AnswerQueue& queue) : queue_(queue) {}
    ~FObject() override {
        *alive_ = false;
        *exists_ = false;
    }

    void set_handlers(std::function<void()> loaded,
                      std::function<void(const std::string&)> failed) override {
        loaded_ = std::move(loaded);
        failed_ = std::move(failed);
    }
    void set_handlers(std::function<void()> loaded, std::function<void(const std::string&)> failed,
                      std::function<void()> closed) override {
        set_handlers(std::move(loaded), std::move(failed));
        closed_ = std::move(closed);
    }
    void set_handlers(std::function<void()> loaded, std::function<void(const std::string&)> failed,
                      std::function<void()> closed,
                      std::function<void()> activity_destroyed) override {
        set_handlers(std::move(loaded), std::move(failed), std::move(closed));
        destroyed_ = std::move(activity_destroyed);
    }

  protected:
    bool disposed() const { return !*alive_; }
    void mark_disposed() { *alive_ = false; }
    // Queue the loaded, closed or activity-destroyed handler, or the failed one with `error`.
    void answer_loaded() { answer(&loaded_, alive_); }
    void answer_closed() { answer(&closed_, alive_); }
    void answer_destroyed() { answer(&destroyed_, exists_); }
    void answer_failed(std::string error) {
        queue_.later([gate = alive_, handler = &failed_, error = std::move(error)] {
            if (!*gate || !*handler) return;
            auto h = *handler;  // the handler may release this object
            h(error);
        });
    }
    // A shared flag that reads false once the object is gone, for answers queued elsewhere.
    std::shared_ptr<bool> exists() const { return exists_; }

  private:
    void answer(std::function<void()>* handler, const std::shared_ptr<bool>& gate) {
        queue_.later([gate, handler] {
            if (!*gate || !*handler) return;
            auto h = *handler;  // the handler may release this object
            h();
        });
    }

    AnswerQueue& queue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);   // not disposed
    std::shared_ptr<bool> exists_ = std::make_shared<bool>(true);  // not destroyed
    std::function<void()> loaded_, closed_, destroyed_;
    std::function<void(const std::string&)> failed_;
};

// Network A's subscriptions; an event reaches every one still subscribed when it is delivered.
class ASubscribers {
  public:
    explicit ASubscribers(AnswerQueue& queue) : queue_(queue) {}

    NetworkA::Subscription add(AEvents events) {
        subscribers_[++last_] = std::move(events);
        return last_;
    }
    void remove(NetworkA::Subscription s) { subscribers_.erase(s); }

    template <class Pick, class... Args>
    void raise(Pick pick, Args... args) {
        queue_.later([this, pick, args...] {
            auto copy = subscribers_;
            for (auto& [id, events] : copy) {
                if (subscribers_.count(id) == 0) continue;
                if (auto& handler = events.*pick) handler(args...);
            }
        });
    }

  private:
    AnswerQueue& queue_;
    std::map<NetworkA::Subscription, AEvents> subscribers_;
    NetworkA::Subscription last_ = 0;
};

}  // namespace brimwell::adsdk
