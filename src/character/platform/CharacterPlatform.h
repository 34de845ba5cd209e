#pragma once

#include <optional>
#include <string>
#include <vector>

#include "character/net/CharacterCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/net/protocol/Protocol.h"
#include "platform/net/protocol/Value.h"
#include "platform/physics/PhysicsTypes.h"

namespace hh {

class PlayerController;

// What a ground cast found: the body of the collider that was hit (null for a collider without
// a body).
struct GroundHit {
    GameObject* body = nullptr;
};

// The engine parts one character drives: its rigid body, colliders and joints, audio sources,
// animation players, interface widgets, touches and its networked object. The character's game
// logic talks only to this, so it never sees a physics, window or network library. Every
// setter changes state only when the value differs. Parts that are missing on the object make
// reads return neutral values and writes do nothing.
class CharacterPlatform {
  public:
    explicit CharacterPlatform(PlayerController& character) : character_(character) {}

    // Network.
    bool connected() const;
    bool isMine() const;
    int ownerActorNumber() const;
    std::string ownerUserId() const;
    std::string ownerNickName() const;
    std::string localNickName() const;
    // A player property of this character's owner or of the local player; nothing when absent.
    std::optional<net::Value> ownerProperty(const std::string& key) const;
    std::optional<net::Value> localProperty(const std::string& key) const;
    // A call of the character's (CharacterCalls.h) with its arguments; a call that is not on
    // the character's list, or other arguments than the call takes, do not compile.
    template <const auto& Call, class... Args>
    void call(net::RpcTarget target, const Args&... args) {
        static_assert(CharacterCalls::kList.lists(Call.name), "not a call of the character's");
        rpc(std::string(Call.name), target, remoteCallArguments(Call, args...));
    }
    // A buffered call that stands for the body's current state: it takes the place of the
    // same call sent before, so a late joiner replays the latest one and the cache stays small.
    template <const auto& Call, class... Args>
    void callLatest(net::RpcTarget target, const Args&... args) {
        static_assert(CharacterCalls::kList.lists(Call.name), "not a call of the character's");
        rpc(std::string(Call.name), target, remoteCallArguments(Call, args...), true);
    }
    int roundTripMs() const;
    // Streams of this networked object: on sends when the data changes, off sends nothing.
    void setSynchronisation(bool on);

    // Body.
    bool hasBody() const;
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    BodyType bodyType() const;
    void setBodyType(BodyType kind);
    float gravityScale() const;
    void setGravityScale(float scale);
    Vec2 bodyPosition() const;
    void moveBodyTo(Vec2 position);
    // In levels marked Multiplayer: the box collider with the level's friction, not the polygon.
    void useBoxCollider(const PhysicsMaterial2D& friction);
    std::optional<GroundHit> boxCast(Vec2 origin, Vec2 size, Vec2 direction, float distance,
                                     int layerMask) const;
    // The connected bodies of the character's relative joints, in order.
    std::vector<GameObject*> relativeJointPartners() const;
    bool hasRelativeJoints() const;

    // Colliders on child objects (the hammer's hit zone, the ice block).
    bool colliderEnabled(GameObject* object) const;
    void setColliderEnabled(GameObject* object, bool enabled);
    // The hook line's edge collider becomes solid, offset by minus the grandparent's position.
    void prepareHookLineCollider(GameObject* hookLine);

    // Audio: the character's own source, the hammer's source (walking loop), or any object's.
    void playOneShot(const std::string& clip);
    bool audioPlaying() const;
    // Plays the source's own clip (a loop keeps playing until stopped).
    void playAudioOn(GameObject* object);
    void playOneShotOn(GameObject* object, const std::string& clip);
    void stopAudioOn(GameObject* object);
    void startWalkLoop(const std::string& clip);
    void stopWalkLoop();
    bool walkLoopPlaying() const;

    // Animation players and animators on objects.
    void playAnimation(GameObject* object, const std::string& clip);
    void stopAnimation(GameObject* object);
    bool animationPlaying(GameObject* object) const;
    bool animationPlaying(GameObject* object, const std::string& clip) const;
    void playAnimatorState(GameObject* object, const std::string& state);

    // Interface widgets.
    void setImageFill(GameObject* object, float fill);
    float imageFill(GameObject* object) const;
    bool hasImage(GameObject* object) const;
    void setImageColor(GameObject* object, Color c);
    void setImageMaterial(GameObject* object, const std::string& material);
    void setUiText(GameObject* object, const std::string& text);
    std::optional<Vec2> anchoredPosition(GameObject* object) const;
    void setAnchoredPosition(GameObject* object, Vec2 position);

    // Touches of this frame, in screen pixels.
    int touchCount() const;
    // The movement of the only finger since the last frame when exactly one finger moves.
    std::optional<Vec2> singleFingerMove() const;

  private:
    void rpc(const std::string& name, net::RpcTarget target, net::Value::Array args,
             bool replaceCached = false);

    PlayerController& character_;
};

}  // namespace hh
