/*
 * Turns Box2D's begin and end callbacks into one entry per collider pair. BeginContact counts and
 * lists entries, EndContact counts down and queues pairs that reach zero, and settle later drops
 * those still apart. Until then a pair keeps its reported flag, so a renewed touch is not listed
 * again.
 */
#include "platform/physics/contact_book.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <utility>

#include "platform/physics/collider.h"

namespace brimwell::physics_detail {
namespace {

Collider2D* owner(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

}  // namespace

std::uint64_t ContactBook::pair_key(const Collider2D& a, const Collider2D& b) {
    std::uint32_t x = a.id_, y = b.id_;
    if (x > y) std::swap(x, y);
    // The smaller id goes in the high half: ids 7 and 3 give 3 << 32 | 7 in either order.
    return (static_cast<std::uint64_t>(x) << 32) | y;
}

void ContactBook::BeginContact(b2Contact* contact) {
    Collider2D* a = owner(contact->GetFixtureA());
    Collider2D* b = owner(contact->GetFixtureB());
    if (a == nullptr || b == nullptr || a == b) return;
    const std::uint64_t key = pair_key(*a, *b);
    Pair& p = pairs_[key];
    // Counted even when already reported, to balance the later EndContact.
    ++p.touching;
    if (p.reported) return;
    p.reported = true;
    b2Vec2 point = contact->GetFixtureA()->GetBody()->GetPosition();
    // Sensors have no contact points, so the position of the first fixture's body stands in.
    if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor() &&
        contact->GetManifold()->pointCount > 0) {
        b2WorldManifold m;
        contact->GetWorldManifold(&m);
        point = m.points[0];
    }
    entered_.push_back({key, a, b, point});
}

void ContactBook::EndContact(b2Contact* contact) {
    Collider2D* a = owner(contact->GetFixtureA());
    Collider2D* b = owner(contact->GetFixtureB());
    if (a == nullptr || b == nullptr || a == b) return;
    const std::uint64_t key = pair_key(*a, *b);
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    if (--it->second.touching <= 0) apart_.push_back(key);
}

bool ContactBook::touching(std::uint64_t pair) const {
    auto it = pairs_.find(pair);
    return it != pairs_.end() && it->second.touching > 0;
}

void ContactBook::settle() {
    entered_.clear();
    for (std::uint64_t key : apart_) {
        auto it = pairs_.find(key);
        // Checked again, as the pair may have touched anew since it was queued, or been queued
        // twice.
        if (it != pairs_.end() && it->second.touching <= 0) pairs_.erase(it);
    }
    apart_.clear();
}

void ContactBook::clear() {
    pairs_.clear();
    apart_.clear();
    entered_.clear();
}

}  // namespace brimwell::physics_detail
