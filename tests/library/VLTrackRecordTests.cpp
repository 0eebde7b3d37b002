#include "library/VLTrackRecord.h"

#include <gtest/gtest.h>

// A record keeps the media player's form of a persistent id (sixteen upper-case hex digits) as a
// number and any other form as written; both must read back and match exactly as written.
TEST(VLTrackRecord, PersistentIDsReadBackAndMatchAsWritten)
{
    struct Case {
        const char* written;
        const char16_t* asked;
        bool matches;
    };
    const Case cases[] = {
        {"00A1B2C3D4E5F607", u"00A1B2C3D4E5F607", true},
        {"00A1B2C3D4E5F607", u"00a1b2c3d4e5f607", false},
        {"00A1B2C3D4E5F607", u"00A1B2C3D4E5F60", false},
        {"00A1B2C3D4E5F607", u"00A1B2C3D4E5F6070", false},
        {"00A1B2C3D4E5F607", u"00A1B2C3D4E5F6\u00C97", false},
        {"00a1b2c3d4e5f607", u"00a1b2c3d4e5f607", true},
        {"00a1b2c3d4e5f607", u"00A1B2C3D4E5F607", false},
        {"stream-7", u"stream-7", true},
        {"", u"", true},
    };
    for (const Case& c : cases) {
        VLTrackRecord record;
        record.setText(VLTrackRecord::Key::PersistentID, std::string_view(c.written));
        const QString asked = QString::fromUtf16(c.asked);
        EXPECT_EQ(record.persistentID(), QString::fromUtf8(c.written)) << c.written;
        EXPECT_EQ(record.hasPersistentID(asked), c.matches)
            << c.written << " / " << asked.toStdString();
    }
    EXPECT_FALSE(VLTrackRecord().hasPersistentID(u"00A1B2C3D4E5F607"));
}
