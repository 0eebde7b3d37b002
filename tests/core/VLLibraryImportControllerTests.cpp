// "Add to Library...": the folder chosen in the open panel is read with a progress window, and
// the music folder is read on the first start only.
#include "VLTestPlatform.h"
#include "core/VLImportProgressWindow.h"
#include "core/VLLibraryImportController.h"
#include "player/embedded/VLEmbeddedPlayer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <chrono>
#include <gtest/gtest.h>

namespace
{

// Runs a real import over a temporary home folder, with the open panel's answer scripted and the
// main thread's share of the work run by hand.
class ImportControllerTest : public ::testing::Test
{
protected:
    // The player is launched only once every member below has been built, because the constructor
    // body runs after their initializers.
    ImportControllerTest() { player.launch(); }

    // A folder of `count` files with a music file's name; TagLib finds no sound in them.
    QString folderOfSilence(const QString& name, int count)
    {
        // The folder lies in the test's own home. Opening each file for writing creates it empty,
        // and the local QFile closes it again at the end of its turn, before any import reads it.
        const QString folder = test.home.path() + u'/' + name;
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i) {
            QFile file(folder + QStringLiteral("/%1.mp3").arg(i));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        return folder;
    }

    // Runs the main thread's queued work in short waits until the import ends. The 20 seconds only
    // bound a hang. A failed assertion here leaves this helper, not the test that called it, so
    // the test goes on to its own checks.
    void waitUntilDone()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (controller.isImporting() && std::chrono::steady_clock::now() < end)
            test.mainThread.waitAndDrain(0.05);
        ASSERT_FALSE(controller.isImporting());
    }

    // Takes the text of the first label in the progress window, so an import must have opened that
    // window before this is called.
    QString windowText() const
    {
        return controller.progressWindow()->findChildren<QLabel*>().value(0)->text();
    }

    // The order of these members matters: the player is built from the platform and the controller
    // from both, and destruction runs the other way, so neither outlives what it refers to.
    VLTestPlatform test;
    VLEmbeddedPlayer player{test.platform(), test.home.dataHome() + "/Vellicor/Library.xml"};
    VLLibraryImportController controller{player, test.platform()};
};

TEST_F(ImportControllerTest, AddToLibraryReadsTheChosenFolderWithAProgressWindow)
{
    const QString folder = folderOfSilence("Chosen", 3);
    // The answer is queued before the call because the panel is asked for within addToLibrary().
    test.alerts.answerNextPanel(folder);
    controller.addToLibrary();
    ASSERT_EQ(test.alerts.panelsShown().size(), 1u);
    EXPECT_TRUE(test.alerts.panelsShown()[0].chooseFolders);
    ASSERT_NE(controller.progressWindow(), nullptr);
    EXPECT_TRUE(controller.progressWindow()->isVisible());
    EXPECT_EQ(controller.progressWindow()->windowTitle(), "Adding to Library");
    waitUntilDone();
    // All three files are empty, so each one counts as looked at and unreadable: 0 added of 3, 3
    // failed.
    EXPECT_EQ(windowText(), "Added 0 of 3 files. 3 could not be read.");
}

TEST_F(ImportControllerTest, TheProgressWindowWearsTheProgramsDarkLook)
{
    test.alerts.answerNextPanel(folderOfSilence("Chosen", 1));
    controller.addToLibrary();
    ASSERT_NE(controller.progressWindow(), nullptr);
    const QImage shown = controller.progressWindow()->grab().toImage();
    // A pixel just inside the corner shows the window's background rather than its label.
    // Lightness runs from 0 to 255, so below 60 is dark, and the label text must be above 180 to
    // stand out.
    EXPECT_LT(QColor(shown.pixel(4, 4)).lightness(), 60);
    const QPalette text = controller.progressWindow()->findChildren<QLabel*>().value(0)->palette();
    EXPECT_GT(text.color(QPalette::WindowText).lightness(), 180);
    // The import is left to finish, so that it does not outlive the fixture's members.
    waitUntilDone();
}

TEST_F(ImportControllerTest, ACancelledPanelStartsNothing)
{
    // An empty optional stands for a panel closed without a choice. No import starts, and no
    // window is made either.
    test.alerts.answerNextPanel(std::nullopt);
    controller.addToLibrary();
    EXPECT_FALSE(controller.isImporting());
    EXPECT_EQ(controller.progressWindow(), nullptr);
}

TEST_F(ImportControllerTest, TheMusicFolderIsReadOnTheFirstStartOnly)
{
    QDir().mkpath(test.home.path() + "/Music");
    QFile(test.home.path() + "/Music/song.ogg").open(QIODevice::WriteOnly);
    struct Case {
        bool firstStart;
        bool reads;
    };
    // Both cases share one controller, and the one that reads comes last, so the window text
    // checked after the loop belongs to it.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        int thens = 0;
        controller.importAtStart(c.firstStart, {}, [&thens] { ++thens; });
        EXPECT_EQ(controller.isImporting(), c.reads);
        // When nothing is read, this returns at once without running queued work, so the callback
        // must already have run inside importAtStart().
        waitUntilDone();
        EXPECT_EQ(thens, 1) << "what follows the import runs once, imported or not";
    }
    // One file takes the singular "file", where three files gave "files".
    EXPECT_EQ(windowText(), "Added 0 of 1 file. 1 could not be read.");
}

} // namespace
