// The zone tags in the order they are tested, with what entering, staying in and leaving a zone
// of each does.
#include <array>

#include "character/zones/ZoneReactions.h"

namespace hh::zones {
namespace {

// Each row holds a tag, then its reactions to entering, staying and leaving, in that order. A
// nullptr means the zone does nothing at that moment, so a caller has to test the pointer before
// using it. Where the same function stands in the first two places, as with the fans, staying in
// the zone repeats what entering did. Many movement zones share windExit, so a change to it
// reaches the wind, all the fans and Mobai. A new zone needs just one row here and its functions
// in ZoneReactions.h.
constexpr std::array kRows = {
    // Movement.
    ZoneRow{"Feng", windEnter, windEnter, windExit},
    ZoneRow{"Fengche", fanNormal, fanNormal, windExit},
    ZoneRow{"Fengche_Slow", fanSlow, fanSlow, windExit},
    ZoneRow{"Fengche_Fast", fanFast, fanFast, windExit},
    ZoneRow{"FengcheReverse", fanReverse, fanReverse, windExit},
    ZoneRow{"Fengche_Slow_Reverse", fanSlowReverse, fanSlowReverse, windExit},
    ZoneRow{"Fengche_Fast_Reverse", fanFastReverse, fanFastReverse, windExit},
    ZoneRow{"Fengche_VeryFast_Reverse", fanVeryFastReverse, fanVeryFastReverse, windExit},
    ZoneRow{"Mushroom_Up", mushroomUp, nullptr, nullptr},
    ZoneRow{"Mushroom_Right", mushroomRight, nullptr, mushroomExit},
    ZoneRow{"Mushroom_Left", mushroomLeft, nullptr, mushroomExit},
    ZoneRow{"Mushroom", mushroomAlongUp, nullptr, mushroomExit},
    ZoneRow{"Wheel", carEnter, carStay, carExit},
    ZoneRow{"Speedup", seatEnter, seatEnter, seatExit},
    ZoneRow{"Mobai", bicycle, bicycle, windExit},
    ZoneRow{"Gravity", gravityEnter, nullptr, gravityExit},
    ZoneRow{"RandomPosition", randomPosition, nullptr, nullptr},
    ZoneRow{"InfiniteJump", infiniteJumpEnter, nullptr, jumpZoneExit},
    ZoneRow{"NoJump", noJumpEnter, nullptr, jumpZoneExit},
    ZoneRow{"Frequency", frequencyEnter, nullptr, frequencyExit},
    ZoneRow{"Zhadantouzhiqu", bombAreaEnter, nullptr, bombAreaExit},
    ZoneRow{"ZiDan", slowMotionEnter, nullptr, slowMotionExit},
    // Hazards and statuses.
    ZoneRow{"Dizz", deepWaterEnter, deepWaterStay, deepWaterExit},
    ZoneRow{"PlayerWater", playerWater, nullptr, nullptr},
    ZoneRow{"Rain", rain, nullptr, nullptr},
    ZoneRow{"Health", healthEnter, healthStay, nullptr},
    ZoneRow{"Fire", fireEnter, fireStay, nullptr},
    ZoneRow{"Elec", elecEnter, elecStay, nullptr},
    ZoneRow{"Ice", iceEnter, iceStay, nullptr},
    ZoneRow{"Dead", deadEnter, deadStay, nullptr},
    ZoneRow{"Deadbody", deadBodyEnter, nullptr, nullptr},
    ZoneRow{"Deadwater", deadWaterEnter, nullptr, nullptr},
    ZoneRow{"Hammer", hammerHit, nullptr, nullptr},
    ZoneRow{"Boom", explosionHit, nullptr, nullptr},
    ZoneRow{"Dilei", mineEnter, nullptr, nullptr},
    // Level flow.
    ZoneRow{"Respawn", respawnEnter, respawnStay, nullptr},
    ZoneRow{"Arrived", finishLine, nullptr, nullptr},
    ZoneRow{"OutGame", outGame, nullptr, nullptr},
    ZoneRow{"Tangguo", candy, nullptr, nullptr},
    ZoneRow{"Toys", toysEnter, toysStay, toysExit},
    ZoneRow{"MoveOBJreturn", nullptr, toyReturnStay, nullptr},
    ZoneRow{"Tuturial1", tutorialMove, nullptr, nullptr},
    ZoneRow{"Tuturial2", tutorialJump, nullptr, nullptr},
    ZoneRow{"Tuturial3", tutorialHook, nullptr, nullptr},
    ZoneRow{"Tuturial4", tutorialHammer, nullptr, nullptr},
    ZoneRow{"Tuturial5", tutorialBlackboard, nullptr, nullptr},
    ZoneRow{"Gaoshi", noticeBoard, nullptr, nullptr},
    ZoneRow{"vote", vote, nullptr, nullptr},
    // Poses, gestures, merging.
    ZoneRow{"CuoForward", poseCuoForward, nullptr, nullptr},
    ZoneRow{"CuoUP", poseCuoUp, nullptr, nullptr},
    ZoneRow{"Pai", posePai, nullptr, nullptr},
    ZoneRow{"Chui", poseChui, nullptr, nullptr},
    ZoneRow{"Arrow", poseArrow, nullptr, nullptr},
    ZoneRow{"Paishou", gesturePat, nullptr, nullptr},
    ZoneRow{"Woshou", gestureHandshake, nullptr, nullptr},
    ZoneRow{"Yongbao", gestureHug, nullptr, nullptr},
    ZoneRow{"Kiss", gestureKiss, nullptr, nullptr},
    ZoneRow{"Heti", merge, nullptr, nullptr},
};

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed. A caller may keep it instead of searching again for the same tag.
const ZoneRow* findZoneRow(std::string_view tag) {
    // Tags are compared whole and with case, so Deadbody doesn't stop at the Dead row, and
    // Mushroom_Up and Mushroom stay apart. Spellings such as Tuturial1 must therefore match the
    // tags in use letter for letter. The first match wins, and a second row with the same tag
    // would not be reached.
    for (const ZoneRow& row : kRows)
        if (row.tag == tag) return &row;
    // An unknown or empty tag ends here, since no row has an empty one. Callers must expect null
    // for objects that are not zones.
    return nullptr;
}

}  // namespace hh::zones
