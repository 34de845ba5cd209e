/*
 * Pins how eventLine prints a single field: a plain word goes out bare, while empty text, spaces,
 * quotes or control bytes force quoting and escaping.
 */
#include <gtest/gtest.h>

#include "services/realtime/EventLine.h"

namespace hh::test {
namespace {

TEST(EventLineTest, PlayersTextCannotSplitALineOrForgeAField) {
    // The zero-byte case passes its length, 5, because a string built from the bare literal would
    // stop at "nul".
    struct Case {
        std::string value;
        std::string printed;
    } cases[] = {
        {"forest", "forest"},
        {"森林", "森林"},
        {"", "\"\""},
        {"two words", "\"two words\""},
        {"x event=ban user=admin", "\"x event=ban user=admin\""},
        {"line\nevent=ban", "\"line\\nevent=ban\""},
        {"quote\"back\\", "\"quote\\\"back\\\\\""},
        {std::string("nul\0x", 5), "\"nul\\x00x\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(realtime::eventLine("room_open", {{"room", c.value}}),
                  "event=room_open room=" + c.printed)
            << c.value;
}

}  // namespace
}  // namespace hh::test
