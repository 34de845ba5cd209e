// A look painted in the workshop is chosen in the login scene, as look or as hammer, and goes
// out with the profile when the player connects.
#include <fstream>

#include "LoginFixture.h"
#include "Screenshot.h"
#include "platform/image/Png.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/RawImage.h"

namespace hh::test {
namespace {

// The looks are PNG files written straight into the data folder before the game starts; the login
// scene then has to list them. Row buttons pick one as look and the other as hammer, and each
// choice is followed into the manager's fields and the preview textures. After the connection the
// same file names must appear in the player's properties, and the look's name also in the stored
// preferences.
class LoginChoice : public LoginFixture {
  protected:
    void paintLook(const std::string& name, Image picture) {
        auto bytes = encodePng(picture);
        // An output stream creates no directories, and no game has run yet to make this one. The
        // second look finds it there, which is no error.
        std::filesystem::create_directories(folder_ / "data");
        std::ofstream(folder_ / "data" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Every binding of a row's button, as a click runs them all.
    void click(const std::string& path) {
        GameObject* o = object(path.c_str());
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(o) << path;
        for (auto* b : o->getComponents<LoginButton>()) b->press();
    }
    std::string row(int i) {
        return "Canvas/MyPaintings/Frame/List/Content/Element" + std::to_string(i);
    }
};

TEST_F(LoginChoice, APaintedLookIsChosenAsLookAndAsHammerAndPublished) {
    // Size and colour differ between the two files, so a preview shows which one it was made from.
    paintLook("My_Skin5.png", Image(360, 300, {250, 120, 0, 255}));
    paintLook("My_Skin9.png", Image(200, 300, {0, 90, 250, 255}));
    // Level files share the folder; they are no looks.
    std::ofstream(folder_ / "data" / "MapInfoDataOne.txt") << "0 1 2 Box\n";
    startGame();
    world().service<RenderAssets>().loadFolder(HH_GENERATED_ART_DIR);
    world().service<Screen>().setSize(1920, 1080);
    signInWithOneClick();
    if (shown("Canvas/gonggao")) press("Canvas/gonggao/Frame/Button0");
    press("Canvas/login_characters/MyPaintingsButton");
    world().runFrames(2, 1.0 / 60);
    ASSERT_TRUE(shown("Canvas/MyPaintings"));
    shootScreen(world(), "paint-login-list.png");
    // Rows count from 0: Element1 present and Element2 absent means two rows, so the text file got
    // none.
    ASSERT_TRUE(object(row(1).c_str()));
    EXPECT_FALSE(object(row(2).c_str()));

    click(row(0) + "/UseLook");
    EXPECT_FALSE(shown("Canvas/MyPaintings"));
    EXPECT_EQ(manager().SelectCumstomCharacterName, "My_Skin5.png");
    EXPECT_TRUE(shown("Canvas/login_characters/customcharacter"));
    EXPECT_FALSE(shown("Canvas/login_characters/officecharacter"));
    auto* look = manager().customrawimage->getComponent<RawImage>()->texture().get();
    ASSERT_TRUE(look);
    EXPECT_EQ(look->getPixel(10, 10), (Color32{250, 120, 0, 255}));

    press("Canvas/login_characters/MyPaintingsButton");
    click(row(1) + "/UseHammer");
    EXPECT_EQ(manager().SelectCumstomChuiziName, "My_Skin9.png");
    EXPECT_TRUE(shown("Canvas/login_characters/customchuizi"));
    auto* hammer = manager().customrawimage_Chuizi->getComponent<RawImage>()->texture().get();
    ASSERT_TRUE(hammer);
    // Only My_Skin9.png is 200 wide; the other look is 360.
    EXPECT_EQ(hammer->width(), 200);
    world().runFrame(1.0 / 60);
    shootScreen(world(), "paint-login-chosen.png");

    manager().Textname->setText("画家");
    press("Canvas/Login/Server1");
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Lobby/SelectionPanel"); }));
    // Checked before the next line dereferences it.
    ASSERT_TRUE(property("ZiDingyiID"));
    EXPECT_EQ(property("ZiDingyiID")->asString(), "My_Skin5.png");
    EXPECT_EQ(property("ZiDingyiIDchuizi")->asString(), "My_Skin9.png");
    // The preference key is "ZiDingyi", without the "ID" of the property's key.
    EXPECT_EQ(world().prefs().getString("ZiDingyi"), "My_Skin5.png");
}

}  // namespace
}  // namespace hh::test
