/*
 * Runs one test play inside the editor's own World. start() copies the World settings that play
 * may alter, builds the level under one root, puts the board below it and then tries to bring in
 * the character. If the room is not ready, spawn() returns without effect and update() tries again
 * on later frames until spawned_ is set. stop() takes the character out first, then the root, then
 * puts the copied settings back. The held objects are kept as Ref, so they are looked up afresh
 * through get() before use.
 */
#include "PlaySession.h"

#include "Drawing.h"
#include "PlayLevelBuilder.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "room/board/UIManager.h"
#include "room/entry/LevelEntry.h"

namespace hh::editor {

namespace {

// The realtime client when one was set up for this World; null plays offline.
net::RealtimeClient* realtimeClient(World& world) {
    auto* service = world.findService<RealtimeService>();
    return service && service->configured() ? &service->client() : nullptr;
}

}  // namespace

bool PlaySession::start(Drawing& drawing) {
    // Ending an earlier play first matters for save() below: otherwise it would copy settings
    // already changed by that play and lose the editor's own.
    stop();
    world_ = &drawing.world();
    drawing_ = &drawing;
    // The copy is taken before anything is built. If the build then gives no root, the copy stays
    // in saved_ until the next stop() puts it back.
    save(drawing);
    GameObject* root = buildPlayLevel(drawing);
    if (!root) return false;
    root_ = root;
    GameObject* board =
        world_->templates().instantiateKeepingPose(kBoardTemplate, &root->transform());
    UIManager* manager = board ? board->getComponent<UIManager>() : nullptr;
    if (!manager) {
        world_->log().warning("试玩: 缺少关卡面板 " + std::string(kBoardTemplate));
        stop();
        return false;
    }
    // This comes before spawn(), because the offline path reads the board's StartPoint to place
    // the character.
    if (Transform* start = root->transform().find("StartPoint"))
        manager->StartPoint = &start->gameObject();
    spawn();
    return true;
}

void PlaySession::update() {
    if (running() && !spawned_) spawn();
}

void PlaySession::spawn() {
    net::RealtimeClient* client = realtimeClient(*world_);
    if (client && client->isConnected()) {
        // The character runs its whole step only in a room: wait until the local room stands.
        if (!client->inRoom() || client->holdingTraffic()) return;
        enterLevel(*world_);
        character_ = spawnLocalPair(*world_);
    } else {
        // No room service to be had: an offline copy, which owns itself.
        world_->log().warning("试玩: 没有连接本地房间，离线试玩");
        enterLevel(*world_);
        UIManager* board = UIManager::Instance(*world_);
        Vec3 at = board && board->StartPoint ? board->StartPoint->transform().position() : Vec3{};
        if (board && !board->character.empty())
            character_ = world_->templates().instantiate(board->character.front(), at);
    }
    // Set even when the offline path found no board or no character template, so update() does not
    // repeat the attempt and its warning each frame.
    spawned_ = true;
}

void PlaySession::stop() {
    if (GameObject* pair = character_.get()) {
        net::RealtimeClient* client = realtimeClient(*world_);
        auto* view = pair->getComponent<NetworkView>();
        // Through the room, so the service forgets it too; an offline copy just goes.
        if (!(client && client->inRoom() && view &&
              world_->service<RealtimeService>().destroy(*pair)))
            pair->destroy();
    }
    character_ = nullptr;
    // The root goes before restore(), so the settings are put back after its destruction has been
    // requested.
    if (GameObject* root = root_.get()) root->destroy();
    if (saved_) restore();
    root_ = nullptr;
    saved_.reset();
    spawned_ = false;
}

void PlaySession::save(Drawing& drawing) {
    SavedWorld& s = saved_.emplace();
    if (Camera* camera = drawing.camera()) {
        s.cameraPosition = camera->gameObject().transform().position();
        s.cameraSize = camera->orthographicSize();
    }
    s.fixedDeltaTime = world_->time().fixedDeltaTime();
    s.timeScale = world_->time().timeScale();
    PhysicsWorld& physics = PhysicsWorld::of(*world_);
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) s.collisions[a][b] = physics.layersCollide(a, b);
}

void PlaySession::restore() {
    const SavedWorld& s = *saved_;
    if (Camera* camera = drawing_->camera()) {
        camera->gameObject().transform().setPosition(s.cameraPosition);
        camera->setOrthographicSize(s.cameraSize);
    }
    world_->time().setFixedDeltaTime(s.fixedDeltaTime);
    world_->time().setTimeScale(s.timeScale);
    PhysicsWorld& physics = PhysicsWorld::of(*world_);
    // A pair of layers collides the same way in either order, so b starts at a: 528 calls cover
    // the 1024 saved entries.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) physics.setLayerCollision(a, b, s.collisions[a][b]);
}

}  // namespace hh::editor
