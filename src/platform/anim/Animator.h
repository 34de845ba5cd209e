#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hh {

// A small state machine of clips. Content lists states as "name:clip", transitions as
// "from->to:condition" ("*" for any state; conditions "p==1", "p!=0", "p>2", "p<2", "flag",
// "!flag"), and names the default state. Conditions are checked every frame before sampling;
// a state entered plays its clip from the start. Integer and bool parameters, an overall speed
// and the component's enabled flag are what the game uses.
class Animator : public Component {
    HH_COMPONENT(Animator)
  public:
    void play(std::string_view state, float normalizedTime = 0);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    void setInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value) { ints_[std::string(name)] = value ? 1 : 0; }
    bool getBool(std::string_view name) const { return getInteger(name) != 0; }
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }

    void advance(float deltaTime);
    void onEnable() override;
    void onDisable() override;
    void awake() override;
    void visitFields(FieldVisitor& v) override;

  private:
    struct Transition {
        std::string from, to, param, op;
        int value = 0;
    };
    bool holds(const Transition& t) const;
    void parse();

    std::vector<std::string> stateSpecs_, transitionSpecs_;
    std::string defaultState_;
    std::map<std::string, std::string, std::less<>> clipOf_;
    std::vector<Transition> transitions_;
    std::map<std::string, int, std::less<>> ints_;
    std::string current_;
    float time_ = 0;
    float speed_ = 1;
};

}  // namespace hh
