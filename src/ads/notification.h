// A notification of the ad engine: a list of callbacks that handlers add themselves to and
// remove themselves from. Raising it with no handler does nothing. A handler that throws is
// logged ("Error" and its text) and the others still run, so that the ad operation raising it
// never throws into the game (a level won goes on to its coins whatever an ad prompt does).
#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/log.h"

namespace brimwell {

class Notification {
  public:
    using Token = int;

    Token add(std::function<void()> handler) {
        handlers_.emplace_back(++last_, std::move(handler));
        return last_;
    }
    void remove(Token token) {
        std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
    }
    // Calls every handler added before the call; a handler may remove itself or others.
    void raise() const {
        const auto copy = handlers_;
        for (const auto& [token, handler] : copy) {
            const bool still_there =
                std::any_of(handlers_.begin(), handlers_.end(),
                            [t = token](const auto& h) { return h.first == t; });
            if (!still_there) continue;
            try {
                handler();
            } catch (const std::exception& e) {
                log::write(std::string("Error ") + e.what());
            } catch (...) {
                log::write("Error unknown exception in an ad notification handler");
            }
        }
    }
    std::size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

  private:
    std::vector<std::pair<Token, std::function<void()>>> handlers_;
    Token last_ = 0;
};

}  // namespace brimwell
