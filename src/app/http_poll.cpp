/*
 * Advances the one shared HTTP client once in each engine frame.
 */
#include "app/http_poll.h"

#include "platform/net/http_client.h"

namespace brimwell {

void HttpPoll::begin_frame(Engine&) {
    net::http_client().poll();
}

}  // namespace brimwell
