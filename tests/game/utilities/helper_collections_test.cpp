// Shuffles, random picks, enumeration draws and parsing, and number sorts of Helper.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "engine/core/random.hpp"
#include "game/utilities/helper.hpp"

/// Reaches Helper's own generator (the class names this struct its friend).
struct HelperRngAccess {
    // Returns a reference, so seeding or drawing here changes the generator Shuffle itself uses.
    // The struct stays outside the unnamed namespace, where the same name would be a different
    // type without friend access.
    static HelperRng& Rng() { return HelperCollections::Rng(); }
};

namespace {

// The only value is 4, not 0, so a value cannot be mistaken for a position in the list of members.
enum class Lone : std::int32_t { Only = 4 };
PENNANTIA_ENUM(Lone, Only)

// Declared out of numeric order, with a value that is large when read as unsigned.
enum class Signed : std::int32_t { One = 1, Minus = -1, Zero = 0 };
PENNANTIA_ENUM(Signed, One, Minus, Zero)

using Axis = Helper::Axis;

// Each element equals its index, so after a shuffle the list reads directly as a permutation. With
// n = 0 the result is empty.
std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

/// True when following p from position 0 visits every position before coming back.
bool IsSingleCycle(const std::vector<int>& p) {
    // Follows p from 0 and counts steps until 0 returns. {1, 2, 0} goes 0, 1, 2, 0 in three steps
    // and passes; {1, 0, 2} is back after two and fails. The step limit ends a walk that never
    // meets 0. The list must not be empty, because p[0] is read before any test.
    std::size_t steps = 0;
    int at = 0;
    do {
        at = p[static_cast<std::size_t>(at)];
        ++steps;
    } while (at != 0 && steps <= p.size());
    return steps == p.size();
}

TEST(HelperShuffleTest, ShortListsAreLeftAloneAndDrawNothing) {
    for (int n : {0, 1}) {
        HelperRngAccess::Rng().Seed(1234);
        std::vector<int> list = Iota(n);
        Helper::Shuffle(list);
        EXPECT_EQ(list, Iota(n));
        HelperRng fresh(1234);
        // Had Shuffle drawn a number, the shared generator would already be one step on and would
        // almost surely differ from a fresh one with the same seed.
        EXPECT_EQ(HelperRngAccess::Rng().NextBelow(1000000), fresh.NextBelow(1000000))
            << "a list of " << n << " drew from the generator";
    }
}

// Three elements have 3! = 6 orders. With even odds each is expected about 100 times in 600 runs,
// so missing one by chance is practically impossible.
TEST(HelperShuffleTest, EveryOrderingTurnsUpIncludingTheOriginal) {
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> list = Iota(3);
        Helper::Shuffle(list);
        seen.insert(list);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_TRUE(seen.count(Iota(3)));
}

TEST(HelperShuffleTest, ShuffleLeavesTheEngineSequenceAloneAndFYShuffleFollowsIt) {
    engine::Random::seed(99);
    // The first number after seed 99 is the reference. The seed is set again before Shuffle, so
    // any draw by Shuffle from this generator would shift the number read afterwards.
    const int first = engine::Random::range(0, 1 << 30);
    engine::Random::seed(99);
    std::vector<int> list = Iota(10);
    Helper::Shuffle(list);
    EXPECT_EQ(engine::Random::range(0, 1 << 30), first) << "Shuffle used the engine generator";

    // The engine generator alone decides FYShuffle: the same seed, the same permutation.
    std::vector<int> a = Iota(10);
    std::vector<int> b = Iota(10);
    engine::Random::seed(7);
    Helper::FYShuffle(a);
    engine::Random::seed(7);
    Helper::FYShuffle(b);
    EXPECT_EQ(a, b);
}

// One cycle through all positions means no element stays in place, a stronger rule than being a
// permutation. Sizes start at 2, the first where anything can move.
TEST(HelperShuffleTest, FYShuffleAlwaysMakesOneCycle) {
    for (int n = 2; n <= 9; ++n) {
        for (int run = 0; run < 200; ++run) {
            std::vector<int> list = Iota(n);
            Helper::FYShuffle(list);
            ASSERT_TRUE(IsSingleCycle(list)) << "n = " << n << ", run " << run;
        }
    }
}

// Of the six orders of three elements, only two are single cycles. The other four, the original
// and the three plain swaps, leave at least one element in place and must not appear.
TEST(HelperShuffleTest, FYShuffleOfTwoSwapsAndOfThreeGivesOnlyTheRotations) {
    std::vector<int> two = {0, 1};
    Helper::FYShuffle(two);
    EXPECT_EQ(two, (std::vector<int>{1, 0}));

    std::set<std::vector<int>> seen;
    for (int i = 0; i < 200; ++i) {
        std::vector<int> three = Iota(3);
        Helper::FYShuffle(three);
        seen.insert(three);
    }
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{1, 2, 0}, {2, 0, 1}}));

    // With fewer than two elements there is nothing to exchange, so both lists must come back as
    // they were.
    std::vector<int> empty;
    std::vector<int> one = {5};
    Helper::FYShuffle(empty);
    Helper::FYShuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, (std::vector<int>{5}));
}

// In 400 draws, the odds of missing one of four equally likely elements are (3/4)^400, effectively
// zero. An empty list has no element to return and must throw.
TEST(HelperRandomPickTest, GetRandomReachesEveryElementAndRefusesAnEmptyList) {
    std::vector<int> list = {10, 20, 30, 40};
    std::array<char, 3> array = {'a', 'b', 'c'};
    std::set<int> fromList;
    std::set<char> fromArray;
    for (int i = 0; i < 400; ++i) {
        fromList.insert(Helper::GetRandom(list));
        fromArray.insert(Helper::GetRandom(array));
    }
    EXPECT_EQ(fromList, (std::set<int>{10, 20, 30, 40}));
    EXPECT_EQ(fromArray, (std::set<char>{'a', 'b', 'c'}));

    std::vector<int> empty;
    EXPECT_THROW(Helper::GetRandom(empty), std::out_of_range);
}

// Counts the results of a draw function passed as a plain pointer, so a template instance can be
// given directly. A value gets an entry only once drawn, so size() is the number of distinct
// values seen.
template <class E> std::map<E, int> Draws(E (*draw)(), int times) {
    std::map<E, int> counts;
    for (int i = 0; i < times; ++i)
        ++counts[draw()];
    return counts;
}

// Axis runs from X = 0 to ALL = 6, which makes these the two values skipped. Seven values in 700
// draws give about 100 each, enough for a missing one to mean it cannot be drawn.
TEST(HelperEnumDrawTest, DrawsCoverTheValuesAndSkipTheFirstOrLast) {
    const auto all = Draws<Axis>(&Helper::RandomEnumValue<Axis>, 700);
    EXPECT_EQ(all.size(), 7u);

    const auto skipFirst = Draws<Axis>(&Helper::RandomEnumValueSkipFirst<Axis>, 700);
    EXPECT_EQ(skipFirst.count(Axis::X), 0u);
    EXPECT_EQ(skipFirst.size(), 6u);

    const auto skipLast = Draws<Axis>(&Helper::RandomEnumValueSkipLast<Axis>, 700);
    EXPECT_EQ(skipLast.count(Axis::ALL), 0u);
    EXPECT_EQ(skipLast.size(), 6u);
}

TEST(HelperEnumDrawTest, ValuesAreOrderedAsUnsignedNumbers) {
    // Ascending as unsigned: Zero, One, Minus (0xFFFFFFFF).
    const auto skipFirst = Draws<Signed>(&Helper::RandomEnumValueSkipFirst<Signed>, 200);
    // Zero being absent singles out the unsigned order. Skipping the first in declaration order
    // would drop One, and in signed order Minus.
    EXPECT_EQ(skipFirst.count(Signed::Zero), 0u);
    EXPECT_EQ(skipFirst.size(), 2u);
    const auto skipLast = Draws<Signed>(&Helper::RandomEnumValueSkipLast<Signed>, 200);
    EXPECT_EQ(skipLast.count(Signed::Minus), 0u);
    EXPECT_EQ(skipLast.size(), 2u);
}

// The two skips differ for a lone member: leaving out the last still yields it, while leaving out
// the first has nothing to return and throws.
TEST(HelperEnumDrawTest, ASingleMemberCannotBeSkippedFromTheFront) {
    EXPECT_EQ(Helper::RandomEnumValue<Lone>(), Lone::Only);
    EXPECT_EQ(Helper::RandomEnumValueSkipLast<Lone>(), Lone::Only);
    EXPECT_THROW(Helper::RandomEnumValueSkipFirst<Lone>(), std::out_of_range);
}

TEST(HelperToEnumTest, NamesMatchWhateverTheirCaseAndNumbersByValue) {
    const struct {
        const char* text;
        Axis expected;
    } names[] = {
        {"xy", Axis::XY}, {"XY", Axis::XY}, {"All", Axis::ALL}, {"x", Axis::X}, {"yZ", Axis::YZ}};
    for (const auto& c : names)
        EXPECT_EQ(Helper::ToEnum<Axis>(c.text), c.expected) << c.text;
    EXPECT_EQ(Helper::ToEnum<Axis>(6), Axis::ALL);
    EXPECT_EQ(Helper::ToEnum<Axis>(0), Axis::X);
    EXPECT_EQ(Helper::ToEnum<Signed>(-1), Signed::Minus);
    // The number is matched with the member's value 4, not with its position 0, which the next
    // test expects to be refused.
    EXPECT_EQ(Helper::ToEnum<Lone>(4), Lone::Only);
}

// Text is matched as a whole name: spaces are not trimmed, and "6" is refused although the number
// 6 converts to ALL. The value 7 is the first past the end of Axis.
TEST(HelperToEnumTest, UnknownNamesAndNumbersRaise) {
    for (const char* text : {"", "xyz", "X Y", " XY", "6"})
        EXPECT_THROW(Helper::ToEnum<Axis>(text), std::invalid_argument) << "'" << text << "'";
    for (int value : {7, -1, 1000})
        EXPECT_THROW(Helper::ToEnum<Axis>(value), std::invalid_argument) << value;
    EXPECT_THROW(Helper::ToEnum<Lone>(0), std::invalid_argument);
}

TEST(HelperSortTest, SortsIntegersBothWays) {
    const struct {
        std::vector<std::int32_t> list;
        bool ascending;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {{3, 1, 2}, true, {1, 2, 3}},
        {{3, 1, 2}, false, {3, 2, 1}},
        {{5, -2, 5, 0, -2}, true, {-2, -2, 0, 5, 5}},
        {{}, true, {}},
        {{7}, false, {7}},
    };
    // Each case is copied because the sort works in place and the table is const.
    for (auto c : cases) {
        Helper::SortNumberList(c.list, c.ascending);
        EXPECT_EQ(c.list, c.expected);
    }
    std::vector<std::int32_t> byDefault = {2, 3, 1};
    Helper::SortNumberList(byDefault);
    EXPECT_EQ(byDefault, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST(HelperSortTest, FloatSortNeverMovesEqualValuesOrNaNByComparison) {
    // NaN is neither less nor greater than any number, so no comparison gives a reason to move it:
    // {NaN, 3, 1} must become {NaN, 1, 3}.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> list = {nan, 3, 1};
    Helper::SortNumberList(list);
    EXPECT_TRUE(std::isnan(list[0]));
    EXPECT_EQ(list[1], 1);
    EXPECT_EQ(list[2], 3);

    // 0.0f and -0.0f compare equal, so a plain equality check could not reveal a swap; the sign
    // bit can.
    std::vector<float> zeros = {0.0f, -0.0f};
    Helper::SortNumberList(zeros, false);
    EXPECT_FALSE(std::signbit(zeros[0])) << "equal values were swapped";
    EXPECT_TRUE(std::signbit(zeros[1]));

    std::vector<float> down = {0.5f, 2.5f, -1};
    Helper::SortNumberList(down, false);
    EXPECT_EQ(down, (std::vector<float>{2.5f, 0.5f, -1}));
}

} // namespace
