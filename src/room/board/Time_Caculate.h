#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace hh {

class Preferences;

// The level clock: the time of the current run in hours, minutes and seconds, shown every frame
// and stopped when the run finishes. It sits on the level controller's object.
class Time_Caculate : public Component {
    HH_COMPONENT(Time_Caculate)
  public:
    // The clock of the loaded level, or null outside a level.
    static Time_Caculate* Instance(const World& world);

    void frameStep() override;

    // The best time stored for `scene`, or "暂无成绩" when there is none to believe.
    void showBestTime(Preferences& prefs, const std::string& scene);
    // Runs again from the given time (a resumed checkpoint, or zero for a new run).
    void restartAt(int h, int m, int s);
    void visitFields(FieldVisitor& v) override;

    int hour = 0;
    int minute = 0;
    int second = 0;
    float timer = 0;
    bool hasarrived = false;
    int Score = 0;
    Ref<GameObject> Hour, Minute, Second;
    Ref<GameObject> BestHour, BestMinute, BestSecond;
};

}  // namespace hh
