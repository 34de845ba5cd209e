#pragma once

namespace hh {

// The clocks of one World. Inside a fixed step, deltaTime() reads the fixed step length and
// time() the fixed-step clock, so step code and frame code can share helpers.
class GameTime {
  public:
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double fixedTime() const { return fixedTime_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float timeScale() const { return timeScale_; }
    double realtimeSinceStartup() const { return realtime_; }
    double timeSinceLevelLoad() const { return time() - levelLoadTime_; }
    long frameCount() const { return frameCount_; }
    long fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }

    void setFixedDeltaTime(float seconds) {
        if (seconds > 0) fixedDeltaTime_ = seconds;
    }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    void setMaximumDeltaTime(float seconds) {
        if (seconds > 0) maximumDeltaTime_ = seconds;
    }

  private:
    friend class World;
    double time_ = 0;
    double fixedTime_ = 0;
    double realtime_ = 0;
    double levelLoadTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    long frameCount_ = 0;
    long fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace hh
