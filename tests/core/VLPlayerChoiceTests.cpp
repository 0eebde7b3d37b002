// "PlayerBusName": which player the program drives.
#include "VLTestPlatform.h"
#include "core/VLPlayerChoice.h"

#include <gtest/gtest.h>

namespace
{

TEST(PlayerChoice, TheSettingChoosesTheEmbeddedPlayerOrOneOnTheBus)
{
    const struct {
        const char* value;
        bool embedded;
    } cases[] = {
        {"", true},
        {"embedded", true},
        {"  embedded ", true},
        {"auto", false},
        {"org.mpris.MediaPlayer2.rhythmbox", false},
        {"org.mpris.MediaPlayer2.mpv.instance42", false},
        {"rhythmbox", true}, // not an MPRIS name: the embedded player, with a log line
        {"org.freedesktop.Notifications", true},
    };
    VLTestPlatform test;
    for (const auto& c : cases) {
        test.defaults.setObject(VLPlayerChoice::kSettingKey, QString::fromLatin1(c.value));
        EXPECT_EQ(VLPlayerChoice::choosesEmbeddedPlayer(test.defaults), c.embedded) << c.value;
    }
}

} // namespace
