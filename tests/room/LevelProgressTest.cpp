/*
 * Checks the stored-progress rules of a level and the order of its ranking without any room or
 * network. The best time and checkpoint tables give each row a fresh World, write its preferences
 * first and then read them back through the progress functions. The ranking needs no World: it
 * maps a list of times to a list of indices.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "room/board/LevelProgress.h"

namespace hh::test {
namespace {

TEST(LevelProgress, BestTimeBelowTwentySecondsIsDiscardedAndOthersAreShownAsTheClockDoes) {
    struct Case {
        std::optional<int> stored;
        std::optional<int> read;
        bool keyKept;
    };
    const Case cases[] = {{std::nullopt, std::nullopt, false},
                          {19, std::nullopt, false},
                          {0, std::nullopt, false},
                          {20, 20, true},
                          {3725, 3725, true}};
    for (const Case& c : cases) {
        World w(WorldOptions::temporary("progress"));
        // Tests for presence, not value, so the stored 0 of the third row really is written.
        if (c.stored) w.prefs().setInt("Playground", *c.stored);
        // Must run before the hasKey check, since the read itself drops a rejected value such as
        // 19.
        EXPECT_EQ(progress::readBestTime(w.prefs(), "Playground"), c.read);
        EXPECT_EQ(w.prefs().hasKey("Playground"), c.keyKept);
    }
    progress::BestTimeText t = progress::bestTimeText(3725);
    // 3725 s is 1 h, 2 min and 5 s. The colons are part of the pieces, which are therefore joined
    // bare, and nothing is zero-padded.
    EXPECT_EQ(t.hour + t.minute + t.second, "1:2:5");
    t = progress::bestTimeText(59);
    EXPECT_EQ(t.hour + t.minute + t.second, "0:0:59");
}

TEST(LevelProgress, OnlyThreeFiniteNumbersUnderBothKeysOfThisLevelAreResumable) {
    struct Case {
        const char* save;
        const char* time;
        bool resumable;
    };
    // 1e39 is finite as text but beyond the range of a float, about 3.4e38, so it is refused like
    // inf.
    const Case cases[] = {
        {"1.5|-2|0", "0|3|17", true},  {nullptr, "0|3|17", false},   {"1.5|-2|0", nullptr, false},
        {"1.5|-2", "0|3|17", false},   {"1|2|3|4", "0|3|17", false}, {"nan|2|0", "0|3|17", false},
        {"1|inf|0", "0|3|17", false},  {"1|2|0", "a|3|17", false},   {"", "", false},
        {"1e39|2|0", "0|3|17", false},
    };
    for (const Case& c : cases) {
        World w(WorldOptions::temporary("progress"));
        if (c.save) w.prefs().setString("ZonesDeadlySave", c.save);
        if (c.time) w.prefs().setString("ZonesDeadlyTime", c.time);
        // Another level's valid save never stands in for this one.
        w.prefs().setString("PlaygroundSave", "1|2|0");
        w.prefs().setString("PlaygroundTime", "0|0|1");
        EXPECT_EQ(progress::hasResumableSave(w.prefs(), "ZonesDeadly"), c.resumable)
            << (c.save ? c.save : "-") << " / " << (c.time ? c.time : "-");
    }
}

TEST(Ranking, AscendingByTimeEqualTimesInArrivalOrderAndNoTimeLast) {
    struct Case {
        std::vector<int> times;
        std::vector<size_t> order;
    };
    // 99999 marks a missing time. In {30, 99999, 30, 25} index 3 leads, the equal 30s keep the
    // order 0, 2, and index 1 comes last.
    const Case cases[] = {
        {{}, {}},
        {{99999}, {0}},
        {{50, 30, 40}, {1, 2, 0}},
        {{30, 99999, 30, 25}, {3, 0, 2, 1}},
        {{99999, 99999, 120}, {2, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(rankByBestTime(c.times), c.order);
}

}  // namespace
}  // namespace hh::test
