// Answers an ad network owes the game, held until the next poll so that none arrives inside
// the call that asked for it: SDK callbacks come later, on the main thread.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace brimwell::adsdk {

class AnswerQueue {
  public:
    void later(std::function<void()> answer) { due_.push_back(std::move(answer)); }
    // Runs the answers queued before this call; those they queue wait for the next one.
    void deliver() {
        auto now = std::exchange(due_, {});
        for (auto& answer : now)
            answer();
    }
    bool empty() const { return due_.empty(); }
    void clear() { due_.clear(); }

  private:
    std::vector<std::function<void()>> due_;
};

}  // namespace brimwell::adsdk
