/*
 * Builds a small world with a screen and a tagged orthographic camera before each test, and offers
 * helpers that make a two-colour sprite and put it on a new object. Tests add to this world and
 * draw it; the camera pointer refers to a component of that same world.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::test {

// A 200 × 100 pixel screen looking at the origin with 10 pixels per world unit.
class RenderFixture : public ::testing::Test {
  protected:
    RenderFixture() {
        registerRenderComponents(world.componentTypes());
        world.service<Screen>().setSize(200, 100);
        GameObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        // The size is half the view's height: 10 units over 100 pixels make 10 pixels a unit.
        camera->setOrthographicSize(5);
        camera->setBackgroundColor(Color::black());
    }

    // A 2 × 2 unit sprite: left half red, right half blue (or all one colour).
    std::shared_ptr<Sprite> halves(Color32 left = {255, 0, 0, 255},
                                   Color32 right = {0, 0, 255, 255}) {
        // 200 texels at 100 a unit give the two units; the right half is filled from texel 100 on.
        auto tex = std::make_shared<Texture2D>(200, 200, left);
        Image img = tex->image();
        img.fillRect(100, 0, 100, 200, right);
        tex->setImage(img);
        return Sprite::whole(tex);
    }
    SpriteRenderer& spriteAt(const std::string& name, Vec2 pos, std::shared_ptr<Sprite> s,
                             Transform* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.transform().setPosition(pos);
        auto& r = o.addComponent<SpriteRenderer>();
        r.setSprite(std::move(s));
        return r;
    }

    World world{WorldOptions::temporary()};
    Camera* camera = nullptr;
};

}  // namespace hh::test
