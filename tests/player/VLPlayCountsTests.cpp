// What playing leaves in the library file: play counts and dates, skip counts and dates.
#include "VLPlayerFixture.h"
#include "plist/VLPlistReader.h"

#include <QDateTime>

namespace
{

using Fixture = VLPlayerFixture;

// The record of track `id` in the library file as saved.
VLPlistValue savedRecord(VLEmbeddedPlayer& player, int id)
{
    // Saving comes first because the record is read back from disk, not from the player's memory.
    // The track must exist in the file: neither lookup below is checked for null.
    player.saveLibrary();
    const VLPlistValue root = VLPlistReader::readFile(player.libraryPath().toStdString());
    return *root.find("Tracks")->find(std::to_string(id));
}

int64_t integer(const VLPlistValue& record, const char* key)
{
    // A missing key reads as 0, so a track that never got a count and one with a count of zero
    // look alike.
    const VLPlistValue* value = record.find(key);
    return value ? value->asInteger() : 0;
}

TEST_F(Fixture, ATrackPlayedToItsEndCountsAPlay)
{
    player->launch();
    // Taken before playing starts, in whole seconds, so it is a lower bound for the saved date.
    const int64_t before = QDateTime::currentSecsSinceEpoch();
    play(library.mixList, library.secondAlbum[1]);
    test.clock.advance(61);
    test.clock.advance(61); // and the next one too
    const VLPlistValue record = savedRecord(*player, library.secondAlbum[1]);
    EXPECT_EQ(integer(record, "Play Count"), 1);
    ASSERT_NE(record.find("Play Date UTC"), nullptr);
    EXPECT_GE(record.find("Play Date UTC")->asDate(), before);
    // "Play Date" holds local time counted from 1904, while "Play Date UTC" is read as seconds
    // since 1970. Adding 2082844800, which is 24107 days, and the local offset turns the second
    // into the first.
    const int64_t localOffset = QDateTime::currentDateTime().offsetFromUtc();
    EXPECT_NEAR(double(integer(record, "Play Date")),
                double(record.find("Play Date UTC")->asDate() + 2082844800 + localOffset), 1);
    EXPECT_EQ(integer(savedRecord(*player, library.secondAlbum[2]), "Play Count"), 1);
    EXPECT_EQ(integer(record, "Skip Count"), 0);
}

TEST_F(Fixture, NextTrackBetweenTwoAndTwentySecondsCountsASkip)
{
    player->launch();
    struct Case {
        double played;
        int64_t skipsSoFar;
    };
    // The same track is played in each round, so the expected count is a running total and the
    // rows cannot be reordered: 1 s adds nothing, 5 s and 19 s add one each, and 25 s leaves it at
    // 2.
    const Case cases[] = {{1, 0}, {5, 1}, {19, 2}, {25, 2}};
    for (const Case& c : cases) {
        play(library.mixList, library.secondAlbum[0]);
        test.clock.advance(c.played);
        player->nextTrack();
        const VLPlistValue record = savedRecord(*player, library.secondAlbum[0]);
        EXPECT_EQ(integer(record, "Skip Count"), c.skipsSoFar) << "after " << c.played << " s";
        // The date must be absent until the first skip, and it stays once written, also after the
        // 25 s round.
        EXPECT_EQ(record.find("Skip Date") != nullptr, c.skipsSoFar > 0);
        EXPECT_EQ(integer(record, "Play Count"), 0);
    }
}

} // namespace
