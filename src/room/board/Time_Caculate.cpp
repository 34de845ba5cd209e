/*
 * Counts the time of a run and writes it, with the stored best time, into text widgets. Each frame
 * shows the clock, adds the frame's time to `timer` and carries full units upward; `Score` holds
 * the same time in seconds. Once `hasarrived` is set, digits and score stand still until restartAt
 * clears it.
 */
#include "Time_Caculate.h"

#include <string>

#include "LevelProgress.h"
#include "UIManager.h"
#include "platform/core/Preferences.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace hh {
namespace {

// A missing object, or one without a text widget, is skipped, so a level may leave some of the
// clock's widgets unset.
void setText(GameObject* object, const std::string& value) {
    if (!object) return;
    if (auto* text = object->getComponent<UiText>()) text->setText(value);
}

void showNumber(GameObject* object, int value) {
    setText(object, std::to_string(value));
}

}  // namespace

Time_Caculate* Time_Caculate::Instance(const World& world) {
    UIManager* board = UIManager::Instance(world);
    // The clock is reached through the current level controller, so it must sit on that same
    // object to be found.
    return board ? board->gameObject().getComponent<Time_Caculate>() : nullptr;
}

void Time_Caculate::frameStep() {
    if (hasarrived) return;
    // Written before the time is added, so the widgets show what the previous step left. Numbers
    // get no leading zero: five seconds reads "5".
    showNumber(Hour.get(), hour);
    showNumber(Minute.get(), minute);
    showNumber(Second.get(), second);
    timer += world().time().deltaTime();
    if (timer >= 1) {
        // The part of the frame beyond the whole second is dropped, as the clock always did.
        ++second;
        timer = 0;
    }
    // The carries go from the smallest unit up, so one step can pass through both: 0:59:59 plus a
    // second becomes 0:60:00, then 1:00:00, with a score of 3600.
    if (second >= 60) {
        ++minute;
        second = 0;
    }
    if (minute >= 60) {
        ++hour;
        minute = 0;
    }
    // Keeps the hours to two digits: 98:59:59 is followed by 0:00:00, and the score drops from
    // 356399 to 0.
    if (hour > 98) hour = 0;
    Score = hour * 3600 + minute * 60 + second;
}

void Time_Caculate::showBestTime(Preferences& prefs, const std::string& scene) {
    if (auto best = progress::readBestTime(prefs, scene)) {
        progress::BestTimeText t = progress::bestTimeText(*best);
        setText(BestHour.get(), t.hour);
        setText(BestMinute.get(), t.minute);
        setText(BestSecond.get(), t.second);
        // Where the finish puts a record's hour, beside the label.
        if (auto* at = BestHour ? BestHour->getComponent<RectTransform>() : nullptr)
            at->setAnchoredPosition({56, 0});
    } else {
        // The message takes the hour's place, and the other two are emptied so that digits shown
        // earlier do not stay beside it.
        setText(BestHour.get(), "暂无成绩");
        setText(BestMinute.get(), "");
        setText(BestSecond.get(), "");
    }
}

void Time_Caculate::restartAt(int h, int m, int s) {
    hasarrived = false;
    hour = h;
    minute = m;
    second = s;
    // Dropping the old fraction makes the first second after a restart a full one. The score is
    // recomputed at once, without waiting for a frame: 0, 2, 5 gives 125.
    timer = 0;
    Score = hour * 3600 + minute * 60 + second;
}

void Time_Caculate::visitFields(FieldVisitor& v) {
    v.field("hour", hour);
    v.field("minute", minute);
    v.field("second", second);
    v.field("timer", timer);
    v.field("hasarrived", hasarrived);
    v.field("Score", Score);
    v.field("Hour", Hour);
    v.field("Minute", Minute);
    v.field("Second", Second);
    v.field("BestHour", BestHour);
    v.field("BestMinute", BestMinute);
    v.field("BestSecond", BestSecond);
}

}  // namespace hh
