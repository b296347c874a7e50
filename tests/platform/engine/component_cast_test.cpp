// component_cast answers as dynamic_cast does, for every pair of concrete and asked-for type,
// however often and in whatever order it is asked, with more concrete types than it keeps
// answers for, and from several threads at once.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/engine/component_cast.h"

namespace brimwell {
namespace {

struct Base : Component {};
struct Mid : Base {};
struct Leaf : Mid {};
struct Other : Component {};
template <int N>
struct Many : Component {};

struct Zoo {
    std::vector<std::unique_ptr<Component>> all;
    Zoo() {
        all.push_back(std::make_unique<Base>());
        all.push_back(std::make_unique<Mid>());
        all.push_back(std::make_unique<Leaf>());
        all.push_back(std::make_unique<Other>());
        add_many(std::make_integer_sequence<int, 24>{});  // more than one T keeps answers for
    }
    template <int... N>
    void add_many(std::integer_sequence<int, N...>) {
        (all.push_back(std::make_unique<Many<N>>()), ...);
    }
};

// Every mismatch between component_cast and dynamic_cast, over the zoo in the given order.
template <class T>
int mismatches(const Zoo& zoo, bool backwards) {
    int bad = 0;
    const std::size_t n = zoo.all.size();
    for (std::size_t k = 0; k < n; ++k) {
        Component* c = zoo.all[backwards ? n - 1 - k : k].get();
        if (component_cast<T>(c) != dynamic_cast<T*>(c)) ++bad;
    }
    return bad;
}

int all_mismatches(const Zoo& zoo) {
    int bad = 0;
    for (int round = 0; round < 3; ++round) {
        const bool backwards = round == 1;
        bad += mismatches<Base>(zoo, backwards) + mismatches<Mid>(zoo, backwards) +
               mismatches<Leaf>(zoo, backwards) + mismatches<Other>(zoo, backwards) +
               mismatches<Many<7>>(zoo, backwards);
    }
    return bad;
}

TEST(ComponentCast, AnswersAsDynamicCastForEveryPairAskedAgainAndAgain) {
    const Zoo zoo;
    EXPECT_EQ(all_mismatches(zoo), 0);
    // The answers themselves, on the hierarchy: a Leaf is a Base and a Mid, a Base is neither.
    Component* leaf = zoo.all[2].get();
    Component* base = zoo.all[0].get();
    EXPECT_EQ(component_cast<Base>(leaf), static_cast<Base*>(static_cast<Leaf*>(leaf)));
    EXPECT_NE(component_cast<Mid>(leaf), nullptr);
    EXPECT_EQ(component_cast<Mid>(base), nullptr);
    EXPECT_EQ(component_cast<Other>(leaf), nullptr);
    EXPECT_EQ(component_cast<Leaf>(static_cast<Component*>(nullptr)), nullptr);
    const Component* const_leaf = leaf;
    EXPECT_EQ(component_cast<Leaf>(const_leaf), dynamic_cast<const Leaf*>(const_leaf));
}

TEST(ComponentCast, ThreadsAskingAtOnceGetTheRightAnswers) {
    const Zoo zoo;
    std::vector<int> bad(4, -1);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < bad.size(); ++t) {
        threads.emplace_back([&, t] {
            int sum = 0;
            for (int i = 0; i < 50; ++i)
                sum += all_mismatches(zoo);
            bad[t] = sum;
        });
    }
    for (auto& t : threads)
        t.join();
    for (int b : bad)
        EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace brimwell
