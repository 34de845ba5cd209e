/*
 * Records the keys and touches of one played level, numbered by fixed step so that a replay does
 * not depend on the frame rate. afterFrame() is called once a frame and moves from waiting,
 * through recording, to finished, which it does not leave. save() then writes what was gathered as
 * JSON.
 */
#include "InputRecorder.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "character/model/PlayerController.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/render/Screen.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

using nlohmann::json;

// Touches are stored in this screen size whatever the window's: x 640 in a window 1280 wide
// becomes 960.
constexpr float kReplayWidth = 1920, kReplayHeight = 1080;

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "canceled";
    }
    return "began";
}

}  // namespace

InputRecorder::InputRecorder(std::filesystem::path file, uint64_t seed)
    : file_(std::move(file)), seed_(seed) {}

void InputRecorder::afterFrame(World& world, long stepsBefore) {
    if (finished_) return;
    const std::string& scene = world.scenes().activeName();
    UIManager* board = UIManager::Instance(world);
    // Recording waits for an activated first player. The frame that finds one only sets the zero
    // point, and its own input is not stored.
    if (!started_) {
        PlayerController* main = board ? board->FirstPlayer.get() : nullptr;
        if (!main || !main->activated()) return;
        started_ = true;
        scene_ = scene;
        firstStep_ = world.time().fixedStepCount();
        return;
    }
    // One level per recording: leaving it ends the recording.
    if (scene != scene_ || !board) {
        finished_ = true;
        return;
    }
    // This frame's input acted on the first step the frame ran (or the next one, if it ran none).
    int step = static_cast<int>(stepsBefore + 1 - firstStep_);
    // If firstStep_ is 100 and the next frame runs two steps, its input gets step 1 and lastStep_
    // becomes 2. Had it run none, lastStep_ would be 0 and the following frame's input would get
    // step 1 too.
    lastStep_ = static_cast<int>(world.time().fixedStepCount() - firstStep_);
    const Input& input = world.service<Input>();
    // LeftShift has to stay the last Key, since one with a higher value would not be recorded.
    // Only presses and releases are stored, and a tap within one frame gives down before up.
    for (int k = 0; k <= static_cast<int>(Key::LeftShift); ++k) {
        Key key = static_cast<Key>(k);
        for (bool down : {true, false})
            if (down ? input.getKeyDown(key) : input.getKeyUp(key))
                inputs_.push_back({{"step", step},
                                   {"key", std::string(keyName(key))},
                                   {"phase", down ? "down" : "up"}});
    }
    const Screen& screen = world.service<Screen>();
    // The max keeps a screen of zero size from dividing by zero.
    float sx = kReplayWidth / static_cast<float>(std::max(screen.width(), 1));
    float sy = kReplayHeight / static_cast<float>(std::max(screen.height(), 1));
    for (const Touch& t : input.touches()) {
        // A resting finger changes nothing, so it adds no entry.
        if (t.phase == TouchPhase::Stationary) continue;
        inputs_.push_back({{"step", step},
                           {"touch",
                            {{"finger", t.fingerId},
                             {"phase", phaseName(t.phase)},
                             {"x", std::lround(t.position.x * sx)},
                             {"y", std::lround(t.position.y * sy)}}}});
    }
}

bool InputRecorder::save(std::string& error) const {
    if (!started_) {
        error = "no level was played, nothing recorded";
        return false;
    }
    // One input a line: recordings are shipped with the tests and read in reviews.
    json header = {{"recording", 1}, {"scene", scene_}, {"seed", seed_}, {"steps", lastStep_}};
    std::string text = header.dump();
    // Drops the header's closing brace so the inputs can be added to the same object; the last
    // line of text closes it again. With no inputs the array is empty and still valid JSON.
    text.pop_back();
    text += ",\"inputs\":[";
    for (size_t i = 0; i < inputs_.size(); ++i) text += (i ? ",\n" : "\n") + inputs_[i].dump();
    text += "\n]}\n";
    // The text goes to a neighbouring file, run.json.part for run.json, which is then renamed, so
    // a failed write leaves an earlier recording intact. The inner block closes the stream before
    // the rename.
    std::filesystem::path part = file_;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings out errors the buffer would hide, such as a full disk, and it also fails
        // when the file could not be opened.
        if (!out.flush()) {
            error = "cannot write " + part.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file_, ec);
    if (ec) {
        error = "cannot replace " + file_.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace hh
