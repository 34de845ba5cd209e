/*
 * Sends a character with hand-picked values through the state stream into a second one, then reads
 * the same slots again with one of them turned into the wrong kind.
 */
#include <gtest/gtest.h>

#include "character/model/PlayerController.h"
#include "character/net/CharacterStateStream.h"
#include "platform/core/World.h"

namespace hh::test {
namespace {

TEST(StateStream, TwentySevenValuesTravelInOrderAndNonStringsReadAsNull) {
    World world;
    PlayerController& from = world.createObject("a").addComponent<PlayerController>();
    PlayerController& to = world.createObject("b").addComponent<PlayerController>();
    from.Hammer_Pressed = true;
    from.gouzidian = {1, 2, 3};
    from.gouzhudewutitag_ForKuilei = "Gou";
    from.Mygouzi_Status = Gouzi_Status::Gouzi_GouzhuJuese;
    from.GouOBJID = 7;
    from.GoupersonalOBJIDIsNull = true;
    from.GouOBJ_Anchor = {0.5f, -0.5f};
    from.FenshenDakai = true;
    from.RandomID = "42";
    from.TargetID = "-7";
    from.Is_Actived = true;
    from.My_Character = Player_Status::Ice;
    from.myspeedx = -6;
    from.recovertime = 1.25f;
    from.ice_fill = 0.4f;
    from.Zidan_Time = true;

    net::StreamWriter writer;
    CharacterStateStream::write(from, writer);
    ASSERT_EQ(writer.slots().size(), CharacterStateStream::kSlotCount);
    // Set to the opposite of what is sent, so only the read can make it true.
    to.GoupersonalOBJIDIsNull = false;
    net::StreamReader reader(writer.slots());
    CharacterStateStream::read(to, reader);
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_TRUE(to.Hammer_Pressed);
    EXPECT_TRUE(to.gouzidian == Vec3(1, 2, 3));
    EXPECT_EQ(to.gouzhudewutitag_ForKuilei, "Gou");
    EXPECT_EQ(to.Mygouzi_Status, Gouzi_Status::Gouzi_GouzhuJuese);
    EXPECT_EQ(to.GouOBJID, 7);
    EXPECT_TRUE(to.GoupersonalOBJIDIsNull);
    EXPECT_TRUE(to.GouOBJ_Anchor == Vec2(0.5f, -0.5f));
    EXPECT_TRUE(to.FenshenDakai);
    EXPECT_EQ(to.RandomID, "42");
    EXPECT_EQ(to.TargetID, "-7");
    EXPECT_TRUE(to.Is_Actived);
    EXPECT_EQ(to.My_Character, Player_Status::Ice);
    EXPECT_FLOAT_EQ(to.myspeedx, -6);
    EXPECT_FLOAT_EQ(to.recovertime, 1.25f);
    EXPECT_FLOAT_EQ(to.ice_fill, 0.4f);  // the gauge value lands in ice_fill
    EXPECT_TRUE(to.Zidan_Time);

    // A number where the moving part's name belongs reads as null, and the rest stays in step.
    auto slots = writer.slots();
    // Slot 5 is a fixed position: a field added or widened ahead of it in the record moves the
    // name, and this index has to follow. Changing the kind is what makes the slot a number.
    slots[5].kind = net::StreamSlot::Kind::Int;
    slots[5].i = 3;
    // Tells clearing from keeping. A wrong kind empties the name, unlike a non-finite float, which
    // leaves the old value in place.
    to.moveobjParentname = "old";
    net::StreamReader odd(slots);
    CharacterStateStream::read(to, odd);
    EXPECT_EQ(to.moveobjParentname, "");
    // RandomID sits behind the changed slot, so its arrival shows the odd value used up just one
    // slot.
    EXPECT_EQ(to.RandomID, "42");
}

}  // namespace
}  // namespace hh::test
