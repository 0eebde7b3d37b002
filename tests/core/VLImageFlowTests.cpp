#include "VLBrowserFixture.h"
#include "VLMainInterface.h"
#include "browser/VLArtworkPipeline.h"
#include "browser/VLImageFlowView.h"
#include "core/VLMainController.h"
#include "library/VLDataManager.h"

#include <QImage>

namespace
{

class ImageFlow : public VLBrowserFixture
{
protected:
    void SetUp() override
    {
        VLBrowserFixture::SetUp();
        launch();
        view = controller().imageFlowView;
        view->resize(700, 380);
    }

    QString uidAt(int index)
    {
        return controller().dataManager()->imageFlowItemAtIndex(index)->imageUID();
    }

    // Runs the main thread's part of the artwork worker's work until `done` holds (a real
    // thread: this waits for it, never for time).
    template<typename Done> bool drainUntil(Done done)
    {
        for (int i = 0; i < 100 && !done(); ++i)
            services.mainThread.waitAndDrain(0.1);
        return done();
    }

    VLArtworkPipeline& pipeline() { return view->artworkPipeline(); }

    VLImageFlowView* view = nullptr;
};

// The demo podcast keeps its cover only inside its files, and its tracks are outside the
// library's music list.
TEST_F(ImageFlow, AnAlbumWhoseCoverIsOnlyEmbeddedGetsItOnceTheFlowRests)
{
    selectPlaylist(QStringLiteral("Podcasts"));
    const int podcast = shownAlbum(QStringLiteral("Vellicor Weekly"));
    ASSERT_GE(podcast, 0);
    const QString uid = uidAt(podcast);
    view->setSelectedIndex(podcast);
    view->grab();
    ASSERT_TRUE(drainUntil([&] { return pipeline().isAnIcon(uid); }));
    EXPECT_FALSE(pipeline().didAddIcon(uid).has_value()); // not while the flow moves
    services.clock.advance(3.0);                          // at rest: the lookup runs on the worker
    ASSERT_TRUE(drainUntil([&] { return pipeline().didAddIcon(uid).has_value(); }));
    EXPECT_TRUE(*pipeline().didAddIcon(uid));
    ASSERT_TRUE(drainUntil([&] { return pipeline().hasCover(uid); }));
    // The embedded cover, not the placeholder: the demo podcast's cover is a dark blue.
    const QImage* drawn = pipeline().coverFor(uid, {}).image;
    ASSERT_TRUE(drawn);
    const QColor c = drawn->pixelColor(drawn->width() / 4, drawn->width() / 4);
    EXPECT_GT(c.blue(), c.red() + 20);
}

TEST_F(ImageFlow, CoversArrivingForAlbumsNoLongerShownLandOnTheirOwnAlbums)
{
    const int count = view->numberOfItems();
    ASSERT_GT(count, 6);
    view->grab();                      // asks for the covers around the first album
    view->setSelectedIndex(count - 1); // those are now out of sight
    services.clock.advance(3.0);
    type(QStringLiteral("lantern")); // and the row is read again with fewer albums meanwhile
    drainUntil([] { return false; });
    ASSERT_GT(view->numberOfItems(), 0);
    ASSERT_LT(view->numberOfItems(), count);
    view->grab();
    // Every album drawn has its own picture (colour of its cover file) or the placeholder.
    for (int i = 0; i < view->numberOfItems(); ++i) {
        const VLImageFlowItemRef item = controller().dataManager()->imageFlowItemAtIndex(i);
        const QString uid = item->imageUID();
        drainUntil([&] { return pipeline().isKnown(uid); });
        const QImage own = VLArtworkPipeline::loadCover(item->imageRepresentation(), 64, nullptr);
        const QImage* drawn = pipeline().coverFor(uid, item->imageRepresentation()).image;
        ASSERT_TRUE(drawn);
        EXPECT_EQ(pipeline().isAnIcon(uid), own.isNull()) << uid.toStdString();
        if (own.isNull())
            continue;
        // A pixel a quarter in from the corner: the cover's own colour.
        const QColor expected = own.pixelColor(own.width() / 4, own.height() / 4);
        const QColor got = drawn->pixelColor(drawn->width() / 4, drawn->width() / 4);
        EXPECT_NEAR(got.red(), expected.red(), 30) << item->imageTitle().toStdString();
        EXPECT_NEAR(got.green(), expected.green(), 30) << item->imageTitle().toStdString();
        EXPECT_NEAR(got.blue(), expected.blue(), 30) << item->imageTitle().toStdString();
    }
}

} // namespace
