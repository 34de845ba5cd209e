// Custom looks between players: the owner's painted file shown on every copy, late joiners
// included; other players' pieces checked before anything changes.
#include <string>
#include <vector>

#include "SimFixture.h"
#include "character/look/CustomLookPart.h"
#include "platform/image/Base64.h"
#include "platform/image/LookCodec.h"
#include "platform/image/Png.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"

namespace hh::test {
namespace {

class CustomLooksInRoom : public SimFixture {
  protected:
    static Image painted(Color32 c, int w = 240, int h = 200) {
        Image image(w, h, c);
        image.fillRect(0, 0, w / 2, h / 2, {255, 255, 255, 255});
        return image;
    }
    void writeLook(int player, const std::string& name, const Image& image) {
        auto png = encodePng(image);
        ASSERT_TRUE(
            session_->world(player).dataFolder().write(name, std::string(png.begin(), png.end())));
    }
    static std::shared_ptr<Sprite> bodySprite(PlayerController* pc) {
        return pc && pc->my_sprite.get() ? pc->my_sprite->sprite() : nullptr;
    }
    // The picture a copy shows, at the pixel near the middle of its lower-left quarter.
    static Color32 shownColour(PlayerController* pc) {
        auto sprite = bodySprite(pc);
        if (!sprite || !sprite->texture) return {};
        const Image& img = sprite->texture->image();
        return img.pixel(img.width() / 4, img.height() / 4);
    }
    // Two different pictures of one size whose encoded texts share their first 500 characters:
    // a text chunk placed after the header makes the first 375 bytes the same.
    static std::string withLongPrefix(const Image& image) {
        std::vector<uint8_t> png = encodePng(image);
        std::vector<uint8_t> chunk = {'t', 'E', 'X', 't', 'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
        chunk.resize(4 + 400, 'x');
        uint32_t crc = 0xffffffffu;
        for (uint8_t b : chunk) {
            crc ^= b;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xffffffffu;
        std::vector<uint8_t> out(png.begin(), png.begin() + 33);  // signature and header
        uint32_t len = static_cast<uint32_t>(chunk.size() - 4);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(len >> (24 - 8 * i)));
        out.insert(out.end(), chunk.begin(), chunk.end());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(crc >> (24 - 8 * i)));
        out.insert(out.end(), png.begin() + 33, png.end());
        return base64Encode(out);
    }
    static CustomLookPart& part(PlayerController* pc) {
        return *pc->gameObject().getComponent<CustomLookPart>();
    }
};

TEST_F(CustomLooksInRoom, EveryPlayerAndALateJoinerSeeThePaintedLookOnBothBodies) {
    begin(2);
    call("Dakaifenshen", 1);  // the viewer's clone handlers exist; the owner's clone is closed
    steps(5);
    writeLook(0, "My_Skin42.png", painted({200, 30, 40, 255}));
    PlayerController& owner = own(0);
    ASSERT_NE(owner.gameObject().getComponent<CustomLookPart>(), nullptr);
    owner.loadcustomcharacterfromsaving("My_Skin42.png");
    ASSERT_FALSE(owner.splitstring.empty());
    EXPECT_EQ((owner.My_CustomSkin.size() + 499) / 500, owner.splitstring.size());
    // The owner sees its file's own size, the clone the same sprite.
    ASSERT_NE(bodySprite(&owner), nullptr);
    EXPECT_EQ(bodySprite(&owner)->texture->width(), 240);
    EXPECT_EQ(owner.Active_sprite, owner.Second_player->Active_sprite);
    EXPECT_EQ(owner.Dizz_sprite, owner.Active_sprite);
    steps(10);

    std::string error;
    ASSERT_TRUE(session_->joinLatePlayer(error)) << error;
    steps(10);
    for (int viewer : {1, 2}) {
        for (bool main : {true, false}) {
            PlayerController* seen = remote(viewer, 0, main);
            ASSERT_NE(seen, nullptr) << viewer;
            auto sprite = bodySprite(seen);
            ASSERT_NE(sprite, nullptr) << viewer << main;
            ASSERT_NE(sprite->texture, nullptr);
            // Everyone else sees the 120 x 100 copy enlarged to 360 x 300.
            EXPECT_EQ(sprite->texture->width(), 360) << viewer << main;
            EXPECT_EQ(sprite->texture->height(), 300) << viewer << main;
            EXPECT_EQ(sprite->pivot.y, 0.3f);
            Color32 c = shownColour(seen);
            EXPECT_EQ(c.r, 255) << viewer << main;
            const Image& img = sprite->texture->image();
            Color32 red = img.pixel(img.width() * 3 / 4, img.height() * 3 / 4);
            EXPECT_EQ(red.r, 200) << viewer << main;
            EXPECT_EQ(red.g, 30) << viewer << main;
        }
        EXPECT_EQ(remote(viewer, 0)->splitstring, owner.splitstring) << viewer;
    }
    // Another player's own character keeps its template look.
    EXPECT_EQ(remote(2, 1)->Active_sprite, own(1).Active_sprite);
}

TEST_F(CustomLooksInRoom, ARefusedOrRepeatedLookKeepsTheCurrentOne) {
    begin(2);
    steps(5);
    PlayerController* seen = remote(1, 0);
    ASSERT_NE(seen, nullptr);
    std::string first = base64Encode(encodePng(painted({10, 200, 10, 255}, 120, 100)));
    std::vector<std::string> pieces = looks::SplitString(first);
    ASSERT_TRUE(part(seen).receiveBody(*seen, pieces));
    std::string shown = seen->Active_sprite;
    ASSERT_EQ(shownColour(seen).r, 255);

    struct Case {
        const char* name;
        std::vector<std::string> pieces;
    } refused[] = {
        {"bad Base64", {"####"}},
        {"too many pieces", std::vector<std::string>(300, "AAAA")},
        {"a piece too long", {std::string(501, 'A')}},
        {"a truncated PNG", looks::SplitString(first.substr(0, first.size() / 2 / 4 * 4))},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(part(seen).receiveBody(*seen, c.pieces)) << c.name;
        EXPECT_EQ(seen->Active_sprite, shown) << c.name;
        EXPECT_EQ(seen->splitstring, pieces) << c.name;
    }
    EXPECT_TRUE(session_->world(1).log().contains("custom look refused"));

    // The same look again, and another look whose first piece is the same, are not applied.
    EXPECT_FALSE(part(seen).receiveBody(*seen, pieces));
    EXPECT_EQ(seen->Active_sprite, shown);
    auto a = looks::SplitString(withLongPrefix(painted({1, 2, 3, 255}, 120, 100)));
    auto b = looks::SplitString(withLongPrefix(painted({250, 2, 3, 255}, 120, 100)));
    ASSERT_EQ(a.front(), b.front());
    ASSERT_NE(a, b);
    ASSERT_TRUE(looks::Base64ToTexture2d(b));  // a valid look in its own right
    ASSERT_TRUE(part(seen).receiveBody(*seen, a));
    std::string firstOfTwo = seen->Active_sprite;
    EXPECT_FALSE(part(seen).receiveBody(*seen, b));
    EXPECT_EQ(seen->Active_sprite, firstOfTwo);
    EXPECT_EQ(seen->splitstring, a);
    pieces = a;
    shown = firstOfTwo;

    // A different one replaces it; the clone follows the main body.
    std::vector<std::string> other =
        looks::SplitString(base64Encode(encodePng(painted({0, 0, 255, 255}, 120, 100))));
    ASSERT_NE(other.front(), pieces.front());
    EXPECT_TRUE(part(seen).receiveBody(*seen, other));
    EXPECT_NE(seen->Active_sprite, shown);
    EXPECT_EQ(seen->Second_player->Active_sprite, seen->Active_sprite);
}

}  // namespace
}  // namespace hh::test
