/*
 * Feeds user info maps to VLPlayerInfo::fromUserInfo and checks what is derived from them: stars,
 * length, identifier, the scrobble map and whether the entry is ignored. Plain maps are enough, so
 * no fixture or test platform is involved.
 */
#include "core/VLPlayerInfo.h"

#include <gtest/gtest.h>

namespace
{

TEST(VLPlayerInfoTest, ReadsTheDerivedValues)
{
    struct Case {
        const char* what;
        QVariantMap userInfo;
        double stars;
        qint64 length;
        std::optional<QString> id;
    };
    // A rating of 59 gives 2 stars, so the part of a star is dropped, and 100 gives 5. Total Time
    // is divided by 1000 and cut: 999 gives 0 and 292600 gives 292. A numeric id turns into signed
    // decimal text, a text id passes unchanged, and a missing one is nullopt, not an empty string.
    const Case cases[] = {
        {"numbers",
         {{"Rating", 59}, {"Total Time", 999}, {"PersistentID", qint64(-12345678901)}},
         2,
         0,
         QStringLiteral("-12345678901")},
        {"hex text",
         {{"Rating", 100}, {"Total Time", 292600.0}, {"PersistentID", "0A1B2C3D4E5F6071"}},
         5,
         292,
         QStringLiteral("0A1B2C3D4E5F6071")},
        {"nothing", {}, 0, 0, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const VLPlayerInfo info = VLPlayerInfo::fromUserInfo(test.userInfo);
        EXPECT_EQ(info.stars, test.stars);
        EXPECT_EQ(info.scrobbleTrack().value("length").toLongLong(), test.length);
        EXPECT_EQ(info.persistentID, test.id);
    }
}

TEST(VLPlayerInfoTest, TheScrobbleMapHasFourEntriesAndTheTrackNumberWhenThereIsOne)
{
    const VLPlayerInfo info = VLPlayerInfo::fromUserInfo({{"Name", "Thunder"},
                                                          {"Artist", "Band"},
                                                          {"Album", "Record"},
                                                          {"Total Time", 61500},
                                                          {"Genre", "Rock"}});
    const QVariantMap track = info.scrobbleTrack();
    // QVariantMap keeps its keys sorted, so the expected list is alphabetical.
    EXPECT_EQ(track.keys(), (QStringList{"album", "artist", "length", "name"}));
    EXPECT_EQ(track.value("name"), QStringLiteral("Thunder"));
    EXPECT_EQ(track.value("length").toLongLong(), 61);

    const QVariantMap numbered =
        VLPlayerInfo::fromUserInfo({{"Name", "Thunder"}, {"Track Number", 7}}).scrobbleTrack();
    // Artist, album and length are present though the input lacks them; only the number is
    // optional.
    EXPECT_EQ(numbered.keys(), (QStringList{"album", "artist", "length", "name", "number"}));
    EXPECT_EQ(numbered.value("number").toInt(), 7);
}

TEST(VLPlayerInfoTest, AStreamAddressWithoutTitleIsIgnored)
{
    EXPECT_TRUE(VLPlayerInfo::fromUserInfo({{"Stream URL", "http://a"}}).isIgnored());
    const VLPlayerInfo stream =
        VLPlayerInfo::fromUserInfo({{"Stream URL", "http://a"}, {"Stream Title", "Live"}});
    // A title beside the address is enough to keep the stream.
    EXPECT_FALSE(stream.isIgnored());
    EXPECT_TRUE(stream.stream);
}

} // namespace
