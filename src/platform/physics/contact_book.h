// Internal to the physics module. Box2D reports contacts per pair of fixtures from inside its
// step; the game wants one call per entry of one collider into another. The book counts the
// touching fixture pairs of each collider pair and lists a pair as entered when its count leaves
// zero and it has not been reported since it was last apart, so a collider rebuilt under a
// resting grain (it started moving, or changed size) does not enter again, while one that was
// switched off and on (it gets a new id) does. Nothing here calls scripts.
#pragma once

#include <box2d/b2_math.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace brimwell {
class Collider2D;
}

namespace brimwell::physics_detail {

class ContactBook : public b2ContactListener {
  public:
    struct Entered {
        std::uint64_t pair;
        Collider2D* a;
        Collider2D* b;
        b2Vec2 point;  // a point of the first touch (solid contacts only)
    };

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Pairs that entered since the last `settle`, in the order Box2D found them.
    const std::vector<Entered>& entered() const { return entered_; }
    // Whether the pair still touches (a script may have switched a collider off meanwhile).
    bool touching(std::uint64_t pair) const;
    // Forgets the entered list and the pairs that came apart. Call after delivering.
    void settle();
    void clear();

  private:
    // One key per unordered pair of collider ids.
    static std::uint64_t pair_key(const Collider2D& a, const Collider2D& b);

    struct Pair {
        int touching = 0;
        bool reported = false;
    };
    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::vector<std::uint64_t> apart_;
    std::vector<Entered> entered_;
};

}  // namespace brimwell::physics_detail
