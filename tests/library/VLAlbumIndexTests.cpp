/*
 * Checks how tracks are grouped into albums, how albums are ordered, and how an album's texts are
 * searched. The tests build records straight from key and value maps and pass them to
 * VLDataManager's static functions, so they need no library file and no manager object. The only
 * state they share is the track ID counter, which runs on from test to test; expected values that
 * contain an ID must therefore be worked out from it.
 */
#include "library/VLDataManager.h"
#include "library/VLDiacritics.h"

#include <gtest/gtest.h>
#include <random>

using Key = VLTrackRecord::Key;

namespace
{

// Gives each track its own ID, and with it a default location unlike that of the other tracks.
int gNextID = 1;

// A track with a location unless `location` is false; `fields` maps file keys to values.
VLTrackRef makeTrack(QVariantMap fields, bool location = true)
{
    const int id = gNextID++;
    fields.insert(QStringLiteral("Track ID"), id);
    // A location given in `fields` stays, even when `location` is false.
    if (location && !fields.contains(QStringLiteral("Location")))
        fields.insert(QStringLiteral("Location"),
                      QStringLiteral("file://localhost/Music/%1.mp3").arg(id));
    return VLTrackRecord::fromVariantMap(fields);
}

QVariantMap albumBy(const QString& album, const QString& artist)
{
    return {{QStringLiteral("Album"), album}, {QStringLiteral("Artist"), artist}};
}

} // namespace

TEST(VLAlbumIndex, GroupsByArtistAndAlbumWithoutDiacriticsOrCase)
{
    // A braced list is evaluated from left to right, so the IDs rise in the order written here.
    const VLImageFlowItemList items = VLDataManager::buildIndex({
        makeTrack(albumBy(QStringLiteral("Café"), QStringLiteral("Björk"))),
        makeTrack(albumBy(QStringLiteral("Cafe"), QStringLiteral("Bjork"))),
        makeTrack(albumBy(QStringLiteral("CAFE"), QStringLiteral("björk"))),
        makeTrack(albumBy(QStringLiteral("Straße"), QStringLiteral("X"))),
        makeTrack(albumBy(QStringLiteral("STRASSE"), QStringLiteral("x"))),
    });
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->tracks().size(), 3);
    EXPECT_EQ(items[0]->imageTitle(), QStringLiteral("Café")) << "as on the first track met";
    EXPECT_EQ(items[0]->imageSubtitle(), QStringLiteral("Björk"));
    // The album's UID is the path of its first track's location. Five tracks were made, so that
    // track's ID is gNextID - 5: had the counter started at 1, it would now be 6 and the path
    // /Music/1.mp3.
    EXPECT_EQ(items[0]->imageUID(), QStringLiteral("/Music/%1.mp3").arg(gNextID - 5));
    // Lower-casing would keep "straße" and "strasse" apart; upper-casing turns both into STRASSE.
    EXPECT_EQ(items[1]->tracks().size(), 2) << "full upper-casing: ß becomes SS";
}

TEST(VLAlbumIndex, ChoosesTheArtistAndAlbumAsTheFileSays)
{
    QVariantMap various = albumBy(QStringLiteral("Hits"), QStringLiteral("X"));
    // "Album Artist" goes before "Artist", so this album is listed under Various and not under X.
    various.insert(QStringLiteral("Album Artist"), QStringLiteral("Various"));
    QVariantMap compilationA = albumBy(QStringLiteral("Now"), QStringLiteral("A"));
    // The presence of the key counts, not its value: this track and the next, by A and B, still
    // share one album with the subtitle "Compilation".
    compilationA.insert(QStringLiteral("Compilation"), false);
    QVariantMap compilationB = albumBy(QStringLiteral("Now"), QStringLiteral("B"));
    compilationB.insert(QStringLiteral("Compilation"), true);
    // A stream takes its title from "Name"; its "Album" is passed over and its subtitle stays
    // empty.
    const QVariantMap stream{{QStringLiteral("Name"), QStringLiteral("Radio One")},
                             {QStringLiteral("Track Type"), QStringLiteral("URL")},
                             {QStringLiteral("Album"), QStringLiteral("ignored")},
                             {QStringLiteral("Location"), QStringLiteral("http://radio/one")}};
    // With no "Artist" key at all, the subtitle becomes the placeholder "Unknown Artist".
    const QVariantMap noArtist{{QStringLiteral("Album"), QStringLiteral("Solo")}};
    const QVariantMap emptyArtist = albumBy(QStringLiteral("Solo"), QString(""));
    QVariantMap disabled = albumBy(QStringLiteral("D"), QStringLiteral("D"));
    // Again the key alone decides: although the value is false, no album D appears in the expected
    // list.
    disabled.insert(QStringLiteral("Disabled"), false);
    QVariantMap video = albumBy(QStringLiteral("V"), QStringLiteral("V"));
    // A track with video makes no album either, so V is missing from the expected list.
    video.insert(QStringLiteral("Has Video"), true);
    const QVariantMap bothEmpty = albumBy(QString(""), QString(""));
    const QVariantMap nothing{{QStringLiteral("Name"), QStringLiteral("loose")}};

    const VLImageFlowItemList items = VLDataManager::buildIndex({
        makeTrack(various),
        makeTrack(compilationA),
        makeTrack(compilationB),
        makeTrack(stream),
        makeTrack(noArtist),
        makeTrack(emptyArtist),
        makeTrack(disabled),
        makeTrack(video),
        makeTrack(bothEmpty),
        makeTrack(nothing),
        // Without a location nothing is made, and the key is not remembered...
        makeTrack(albumBy(QStringLiteral("Late"), QStringLiteral("L")), false),
        makeTrack(albumBy(QStringLiteral("Late"), QStringLiteral("L"))),
        // ...but an existing album takes such a track.
        makeTrack(albumBy(QStringLiteral("Hits"), QStringLiteral("Various")), false),
    });
    QStringList shown;
    for (const auto& item : items)
        shown << item->imageTitle() + u'/' + item->imageSubtitle() + u'/' +
                     QString::number(item->tracks().size());
    // Albums stand in the order in which their first usable track was met, not sorted. Hits counts
    // two tracks because the last one in the input, which has no location, joined it.
    EXPECT_EQ(shown, (QStringList{
                         QStringLiteral("Hits/Various/2"),
                         QStringLiteral("Now/Compilation/2"),
                         QStringLiteral("Radio One//1"),
                         QStringLiteral("Solo/Unknown Artist/1"),
                         QStringLiteral("Solo//1"),
                         QStringLiteral("Late/L/1"),
                     }));
    // Only the path of the stream's address is kept, without the host.
    EXPECT_EQ(items[2]->imageUID(), QStringLiteral("/one"));
}

TEST(VLAlbumIndex, EveryStreamIsAnAlbumOfItsOwnName)
{
    // A stream's album is its name, a text made for the look-up: names of one length, one after
    // the other, are the case where a freed text's place is taken by the next.
    VLTrackList streams;
    // `gNextID` is read before makeTrack raises it, so each address ends in its own track's ID.
    // The second "Radio A" thus has another address than the first and still joins its album,
    // because the name decides.
    for (const char* name : {"Radio A", "Radio B", "Radio C", "Radio A", "Radio D"})
        streams.append(makeTrack(
            {{QStringLiteral("Name"), QString::fromLatin1(name)},
             {QStringLiteral("Track Type"), QStringLiteral("URL")},
             {QStringLiteral("Location"), QStringLiteral("http://radio/%1").arg(gNextID)}}));
    const VLImageFlowItemList items = VLDataManager::buildIndex(streams);
    QStringList titles;
    for (const VLImageFlowItemRef& item : items)
        titles.append(item->imageTitle() + u'/' + QString::number(item->tracks().size()));
    EXPECT_EQ(titles, (QStringList{"Radio A/2", "Radio B/1", "Radio C/1", "Radio D/1"}));
}

TEST(VLAlbumIndex, StripsDiacriticsOnlyFromNonAsciiText)
{
    // Tilde, caret and backtick are ASCII and must survive although they look like accents. A
    // separate combining accent is dropped, and characters without accents pass unchanged.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Plain ASCII ~^`"), QStringLiteral("Plain ASCII ~^`")},
        {QStringLiteral("Café Müller"), QStringLiteral("Cafe Muller")},
        {QStringLiteral("Ångström"), QStringLiteral("Angstrom")},
        {QStringLiteral("e\u0301"), QStringLiteral("e")},
        {QStringLiteral("日本"), QStringLiteral("日本")},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(stringByStrippingDiacriticsFromString(input), expected) << input.toStdString();
}

TEST(VLAlbumIndex, SortsWithTheArticleRule)
{
    // Only the title and subtitle are filled in, since the comparisons are meant to depend on
    // nothing else.
    const auto item = [](const char* album, const char* artist) {
        return VLImageFlowItem(QString(), QString::fromUtf8(album), QString::fromUtf8(artist), {});
    };
    // artistSort: The Beatles sorts as Beatles, THE WHO as WHO, Thelonious under T, The as is.
    EXPECT_LT(VLDataManager::artistSort(item("x", "The Beatles"), item("x", "Cream")), 0);
    // WHO comes after Van Halen; with the article kept, T would come before V and the sign would
    // flip.
    EXPECT_GT(VLDataManager::artistSort(item("x", "THE WHO"), item("x", "Van Halen")), 0);
    // "The" counts as an article only when it is a whole word; cut down to "lonious", this name
    // would sort before Sting.
    EXPECT_GT(VLDataManager::artistSort(item("x", "Thelonious Monk"), item("x", "Sting")), 0);
    // A name that is just "The" is not emptied, or it would sort before "Tha".
    EXPECT_GT(VLDataManager::artistSort(item("x", "The"), item("x", "Tha")), 0);
    EXPECT_EQ(VLDataManager::artistSort(item("a", "the x"), item("A", "X")), 0);
    // The title decides, then the subtitle without the article rule, ignoring case.
    EXPECT_LT(VLDataManager::albumSort(item("Same", "abba"), item("same", "The B")), 0);
    // With the article rule "b" would come before "C"; without it T comes after C, hence greater.
    EXPECT_GT(VLDataManager::albumSort(item("Same", "the b"), item("same", "C")), 0);
    EXPECT_LT(VLDataManager::albumSort(item("The Wall", "z"), item("Zoo", "a")), 0);
    // Missing texts compare as their placeholders.
    const VLImageFlowItem unknown(QString(), std::nullopt, std::nullopt, {});
    // "Unknown Album" is one letter longer than "Unknown Albu" and so sorts after it; an empty
    // text would sort before.
    EXPECT_GT(VLDataManager::albumSort(unknown, item("Unknown Albu", "z")), 0);
}

TEST(VLAlbumIndex, RanksGiveTheOrderOfTheComparison)
{
    // The filtered view sorts by the ranks the index gave; they must agree with the comparisons
    // on any subset, ties included.
    std::mt19937 random(7);
    // The words differ by case or article so that some albums merge and others can tie. The `% 7`
    // below must match the number of words, or the index would run past the array.
    const char* words[] = {"The Alpha", "alpha", "Beta", "the beta", "Gamma", "The", "gamma"};
    VLTrackList tracks;
    for (int i = 0; i < 300; ++i) {
        tracks << makeTrack(
            albumBy(QString::fromUtf8(words[random() % 7]) + QString::number(random() % 3),
                    QString::fromUtf8(words[random() % 7])));
    }
    const VLImageFlowItemList items = VLDataManager::buildIndex(tracks);
    // Both orders go through the same check; `byAlbum` picks the rank that belongs to the
    // comparison.
    for (auto compare : {VLDataManager::albumSort, VLDataManager::artistSort}) {
        const bool byAlbum = compare == VLDataManager::albumSort;
        for (const auto& a : items) {
            for (const auto& b : items) {
                const int ra = byAlbum ? a->albumRank() : a->artistRank();
                const int rb = byAlbum ? b->albumRank() : b->artistRank();
                // Every ordered pair is checked, an item with itself included. Items that compare
                // equal must share a rank: ranks 0, 1, 1, 2 would pass for a tie in the middle, 0,
                // 1, 2, 3 would not.
                ASSERT_EQ(compare(*a, *b) < 0, ra < rb);
                ASSERT_EQ(compare(*a, *b) == 0, ra == rb);
            }
        }
    }
}

TEST(VLImageFlowItem, AnswersItsKeywordsAndCopies)
{
    QVariantMap first = albumBy(QStringLiteral("Blue"), QStringLiteral("Joni"));
    first.insert(QStringLiteral("Name"), QStringLiteral("River"));
    first.insert(QStringLiteral("Genre"), QStringLiteral("Folk"));
    QVariantMap second = first;
    second.insert(QStringLiteral("Name"), QStringLiteral("Carey"));
    second.insert(QStringLiteral("Composer"), QStringLiteral("Mitchell"));
    second.insert(QStringLiteral("Persistent ID"), QStringLiteral("ABC"));
    const auto items = VLDataManager::buildIndex({makeTrack(first), makeTrack(second)});
    ASSERT_EQ(items.size(), 1);
    // Album and artist come once, then each track's name, genre and composer where present.
    // Repeats are kept, which is why "Folk" is there twice.
    EXPECT_EQ(items[0]->keywords(),
              (QStringList{"Blue", "Joni", "River", "Folk", "Carey", "Folk", "Mitchell"}));
    // A track without a persistent ID still takes a place, so the list lines up with tracks().
    EXPECT_EQ(items[0]->persistentTrackIDs(), (QStringList{QString(), "ABC"}));

    // The typed text has to be folded before the call, as the lambda does here.
    const auto search = [&](const char* text) {
        return items[0]->keywordsContain(
            VLImageFlowItem::foldedSearchText(QString::fromUtf8(text)));
    };
    EXPECT_TRUE(search("MITCH"));
    EXPECT_TRUE(search("olk"));
    // "Folk" stands right before "Carey", so keywords joined without a separator would match.
    EXPECT_FALSE(search("lkC")) << "a match never spans two keywords";
    EXPECT_TRUE(search("blué")) << "accents are ignored on both sides";
    EXPECT_FALSE(search("blux"));

    const VLImageFlowItem unknown(QStringLiteral("/x"), std::nullopt, std::nullopt,
                                  items[0]->tracks());
    const VLImageFlowItemRef copy = unknown.copy();
    EXPECT_EQ(copy->title(), QStringLiteral("Unknown Album"));
    EXPECT_EQ(copy->subtitle(), QStringLiteral("Unknown Artist"));
    EXPECT_EQ(copy->tracks(), unknown.tracks());
    // The copy has a track list of its own: emptying it leaves both tracks in the original.
    copy->removeAllTracks();
    EXPECT_EQ(unknown.tracks().size(), 2);
}

TEST(VLImageFlowItem, FindsKeywordsTypedWithoutTheirAccents)
{
    QVariantMap fields = albumBy(QStringLiteral("Sånger"), QStringLiteral("Ólafur"));
    fields.insert(QStringLiteral("Name"), QStringLiteral("Niño"));
    fields.insert(QStringLiteral("Composer"), QStringLiteral("Åhlund"));
    const auto items = VLDataManager::buildIndex({makeTrack(fields)});
    ASSERT_EQ(items.size(), 1);
    struct Case {
        const char* typed;
        bool found;
    };
    // "ahlü" has an accent where the keyword has none and still matches. "ninos" fails because the
    // whole typed text must occur in a keyword; containing the keyword "Niño" is not enough.
    for (const Case& c : {Case{"ahlu", true}, Case{"ÅHLU", true}, Case{"ahlü", true},
                          Case{"sanger", true}, Case{"olafur", true}, Case{"nino", true},
                          Case{"NIÑO", true}, Case{"ahlx", false}, Case{"ninos", false}}) {
        EXPECT_EQ(items[0]->keywordsContain(
                      VLImageFlowItem::foldedSearchText(QString::fromUtf8(c.typed))),
                  c.found)
            << c.typed;
    }
}
