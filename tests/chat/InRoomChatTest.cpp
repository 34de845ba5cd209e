// The room chat over remote calls: who a line is from, what is shown, and how much of it.
#include <gtest/gtest.h>

#include "chat/InRoomChat.h"
#include "platform/core/World.h"
#include "platform/ui/UiText.h"

namespace hh {
namespace {

struct RoomChat {
    RoomChat() : world(WorldOptions::temporary()) {
        auto& root = world.createObject("RoomChat");
        label = &world.createObject("Label", &root.transform()).addComponent<UiText>();
        chat = &root.addComponent<InRoomChat>();
        chat->lblRoomMessage = label;
    }
    World world;
    UiText* label;
    InRoomChat* chat;
};

TEST(InRoomChat, NamesTheSenderAsTheServerStampedIt) {
    struct Case {
        net::RpcSender sender;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {{3, "小明", "u-1"}, "<color=#EEAD0E>小明:</color> 你好\n"},
        {{3, "", "u-1"}, "<color=#EEAD0E>player u-1:</color> 你好\n"},
        {{0, "", ""}, "<color=#EEAD0E>anonymous:</color> 你好\n"},
        // A name or a line cannot bring markup of its own.
        {{3, "<color=#FF0000>假", "u-1"}, "<color=#EEAD0E>＜color=#FF0000>假:</color> 你好\n"},
    };
    for (const auto& c : cases) {
        RoomChat r;
        r.chat->Chat("你好", c.sender);
        EXPECT_EQ(r.label->text(), c.shown);
    }
}

TEST(InRoomChat, ShowsTheLastEightLinesOldestFirst) {
    RoomChat r;
    for (int i = 1; i <= 9; ++i) r.chat->Chat("第" + std::to_string(i) + "句", {2, "甲", "u"});
    std::string expected;
    for (int i = 2; i <= 9; ++i)
        expected += "<color=#EEAD0E>甲:</color> 第" + std::to_string(i) + "句\n";
    EXPECT_EQ(r.label->text(), expected);
    EXPECT_EQ(r.chat->messages.size(), 9u);
    // A line far longer than anyone types is shown cut.
    r.chat->Chat(std::string(1000, 'x'), {2, "甲", "u"});
    EXPECT_LT(r.chat->messages.back().size(), 200u);
}

}  // namespace
}  // namespace hh
