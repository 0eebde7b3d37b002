// The lyrics over the album row, float-on-top, the desktop-art switch, the about box, the
// preferences window, the links and the desktop file's actions; on the manual clock.
#include "VLBrowserFixture.h"
#include "VLMainInterface.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "controls/VLPopUpButton.h"
#include "controls/VLWindowButton.h"
#include "core/VLMainController.h"
#include "displays/VLDesktopWindow.h"
#include "player/VLPlayer.h"
#include "player/VLPlayerTrack.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "preferences/VLPrefsWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>

namespace
{
using VLExtrasTest = VLBrowserFixture;
} // namespace

// Opens the lyrics over a running search and checks both directions: what the panel hides must
// come back when it closes, with the search text unchanged.
TEST_F(VLExtrasTest, TheLyricsCoverTheRowAndHideTheSearchTitleUntilTheyClose)
{
    launch();
    VLMainController& c = controller();
    play();
    c.mainWin->show();
    // The search has to exist before the lyrics open: it is what puts up the title field and the
    // snapback button that the panel must hide and later restore.
    type(QStringLiteral("neon"));
    ASSERT_FALSE(c.windowTitleField->isHidden());
    ASSERT_FALSE(c.lyricsView->toPlainText().isEmpty()) << "the demo's first track has lyrics";

    c.toggleLyrics();
    ASSERT_TRUE(c.isLyricsShown());
    // The panel is reached as the parent of the scroll view. Being a child of the album row with
    // the row's own rectangle, it lies over the albums.
    QWidget* panel = c.scrollView->parentWidget();
    EXPECT_EQ(panel->parentWidget(), c.imageFlowView);
    EXPECT_EQ(panel->geometry(), c.imageFlowView->rect());
    EXPECT_TRUE(panel->isVisibleTo(c.imageFlowView));
    EXPECT_TRUE(c.windowTitleField->isHidden());
    EXPECT_TRUE(c.snapback->isHidden());
    EXPECT_TRUE(c.isListViewHidden());
    const QString artist = iTunes->currentTrack()->artist();
    EXPECT_EQ(c.mainWin->windowTitle(),
              QStringLiteral("%1 - %2").arg(artist, iTunes->currentTrack()->name()));
    // Typing does not search while the lyrics are up.
    type(QStringLiteral("x"));
    EXPECT_EQ(c.searchString(), QStringLiteral("neon"));

    c.toggleLyrics();
    EXPECT_FALSE(c.isLyricsShown());
    EXPECT_FALSE(panel->isVisibleTo(c.imageFlowView));
    EXPECT_FALSE(c.windowTitleField->isHidden());
    EXPECT_FALSE(c.snapback->isHidden());
    EXPECT_TRUE(c.mainWin->windowTitle().isEmpty());
    // The block on typing must end with the panel, or the browser would go on ignoring the
    // keyboard with nothing left to close.
    EXPECT_FALSE(c.isInputBlocked());
}

TEST_F(VLExtrasTest, NoLyricsOpenNoPanelAndEscapePutsTheLyricsAway)
{
    launch();
    VLMainController& c = controller();
    c.mainWin->orderBack();
    // Nothing plays: no lyrics, as for a track without them (the lyrics button is hidden).
    ASSERT_TRUE(c.lyricsView->toPlainText().isEmpty());
    // With an empty lyrics text the call must change nothing. Input blocked without a panel on
    // screen would leave the user no visible reason for dead keys.
    c.toggleLyrics();
    EXPECT_FALSE(c.isLyricsShown());
    EXPECT_FALSE(c.isInputBlocked());

    play();
    type(QStringLiteral("neon"));
    c.toggleLyrics();
    ASSERT_TRUE(c.isLyricsShown());
    // The keys reach the lyrics' scroll view and go on up to the row under it.
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // Both halves of the keystroke are sent, because the press may already close the panel. If
        // the rest then counted as an Escape for the search, "neon" would be gone in the check
        // below.
        QKeyEvent escape(type, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QCoreApplication::sendEvent(c.scrollView, &escape);
    }
    EXPECT_FALSE(c.isLyricsShown());
    EXPECT_EQ(c.searchString(), QStringLiteral("neon")) << "that Escape only closed the lyrics";
    EXPECT_FALSE(c.isInputBlocked());
    // Typing goes on where it stopped: "neon" and "x" give "neonx", so the search was kept and
    // input is open again.
    type(QStringLiteral("x"));
    EXPECT_EQ(c.searchString(), QStringLiteral("neonx"));
}

TEST_F(VLExtrasTest, ATrackChangeClosesTheLyricsAndSnowLeopardKeepsThemOff)
{
    launch();
    VLMainController& c = controller();
    play();
    c.toggleLyrics();
    ASSERT_TRUE(c.isLyricsShown());
    // isVisibleTo asks whether the menu would show if the window did, so the check holds whether
    // or not the browser is up.
    ASSERT_FALSE(c.popup->isVisibleTo(c.mainWin));
    c.nextTrack();
    EXPECT_FALSE(c.isLyricsShown());
    EXPECT_TRUE(c.popup->isVisibleTo(c.mainWin)) << "no search: the playlist menu comes back";

    services.defaults.setBool(QStringLiteral("SnowLeopard"), true);
    c.toggleLyrics();
    EXPECT_FALSE(c.isLyricsShown());
}

TEST_F(VLExtrasTest, FloatOnTopExplainsItselfUntilSuppressedAndShowsTheBrowser)
{
    launch();
    VLMainController& c = controller();
    c.mainWin->hide();
    // The answer is queued first because toggleFloater asks for it during the call. Its second
    // value is the wish to suppress the alert: false here, so switching on later explains itself
    // again.
    services.alerts.answerNextAlert({0, false});
    c.toggleFloater();
    EXPECT_TRUE(c.isFloating());
    ASSERT_EQ(services.alerts.alertsShown().size(), 1u);
    EXPECT_EQ(services.alerts.alertsShown()[0].title, QStringLiteral("Float On Top"));
    EXPECT_EQ(services.alerts.alertsShown()[0].text,
              QStringLiteral("The browser stays in front of the other windows, and its albums "
                             "follow the library as it changes."));
    EXPECT_TRUE(c.mainWin->isVisible());
    c.toggleFloater();
    EXPECT_FALSE(c.isFloating());
    EXPECT_EQ(services.alerts.alertsShown().size(), 1u) << "switching off says nothing";

    // This time the answer asks for suppression. The three calls switch on with the second alert,
    // off in silence, and on again without an alert. The count therefore stays at 2, and the odd
    // number of calls leaves FloatOnTop true.
    services.alerts.answerNextAlert({0, true});
    c.toggleFloater();
    c.toggleFloater();
    c.toggleFloater();
    EXPECT_EQ(services.alerts.alertsShown().size(), 2u) << "suppressed after the second";
    EXPECT_TRUE(services.defaults.boolForKey(QStringLiteral("FloatAlertSuppress")));
    EXPECT_TRUE(services.defaults.boolForKey(QStringLiteral("FloatOnTop")))
        << "kept for the next start";
}

TEST_F(VLExtrasTest, TheDeskArtSwitchShowsThePlayingTrackAtOnceAndHidesIt)
{
    launch();
    VLMainController& c = controller();
    c.toggleDeskArt(true);
    EXPECT_FALSE(c.deskWin->isVisible()) << "nothing plays";
    play();
    // Switched off again so that the window is known to be hidden while a track plays. Its
    // appearance below can then come only from deskArtSwitch.
    c.toggleDeskArt(false);
    ASSERT_FALSE(c.deskWin->isVisible());
    c.deskArtSwitch(true);
    services.clock.advance(1.0);
    EXPECT_TRUE(c.deskWin->isVisible());
    c.toggleDeskArt(false);
    EXPECT_FALSE(c.deskWin->isVisible());
}

// The browser steps aside for either window and returns when the last of them closes, but only if
// it was up before the first one opened.
TEST_F(VLExtrasTest, TheAboutBoxAndThePreferencesTakeThePlaceOfTheBrowserUntilTheyClose)
{
    launch();
    VLMainController& c = controller();
    QWidget& about = interface->aboutPanel();
    QWidget& prefs = interface->preferencesWindow();
    c.mainWin->orderBack();
    c.toggleAboutPanel();
    EXPECT_FALSE(c.mainWin->isVisible());
    EXPECT_TRUE(about.isVisible());
    const auto* license = about.findChild<QLabel*>(QStringLiteral("aboutLicense"));
    ASSERT_NE(license, nullptr);
    EXPECT_TRUE(license->text().contains(QStringLiteral("MIT licence")));
    about.close();
    // The manual clock has to move before the browser is looked for, so that work put off by the
    // close can run.
    services.clock.advance(0.5);
    EXPECT_TRUE(c.mainWin->isVisible()) << "with no tray the browser would be lost";

    // The preferences over the about box: the browser comes back with the last of them.
    c.togglePrefsPanel();
    EXPECT_FALSE(c.mainWin->isVisible());
    EXPECT_TRUE(prefs.isVisible());
    // The about box opens while the browser is already hidden, so the browser's state at this
    // moment must not be taken as the one to restore. Closing the preferences leaves the about box
    // open, and the browser has to wait for it.
    c.toggleAboutPanel();
    prefs.close();
    services.clock.advance(0.5);
    EXPECT_FALSE(c.mainWin->isVisible());
    about.close();
    services.clock.advance(0.5);
    EXPECT_TRUE(c.mainWin->isVisible());

    // A browser that was not up stays away.
    c.mainWin->orderOut();
    c.togglePrefsPanel();
    prefs.close();
    services.clock.advance(0.5);
    // The same opening and closing as before, but the browser was put away beforehand, so nothing
    // is to be restored.
    EXPECT_FALSE(c.mainWin->isVisible());
}

TEST_F(VLExtrasTest, EscapeAndCtrlWCloseTheWindowsOfTheirOwn)
{
    launch();
    // Finds the action a window carries for a key, or null if it has none. The context is compared
    // too: a window shortcut works whichever child has the focus, without reaching into the
    // program's other windows.
    const auto closeKey = [](QWidget& window, const QKeySequence& keys) -> QAction* {
        for (QAction* action : window.actions())
            if (action->shortcut() == keys && action->shortcutContext() == Qt::WindowShortcut)
                return action;
        return nullptr;
    };
    for (QWidget* window :
         {&interface->preferencesWindow(), &interface->aboutPanel(), controller().logWin}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        for (const QKeySequence keys :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            // Shown anew for each key, since the key before has closed the window and each must
            // work by itself.
            window->show();
            QAction* close = closeKey(*window, keys);
            ASSERT_NE(close, nullptr) << keys.toString().toStdString();
            // Triggering the action needs no active window or keyboard focus, which a test run may
            // lack.
            close->trigger();
            EXPECT_FALSE(window->isVisible()) << keys.toString().toStdString();
        }
    }
}

TEST_F(VLExtrasTest, TheLastFmPaneEndsAtItsStatusLineOnTheGroupsOwnBackground)
{
    launch();
    // The cast is to a reference, so a window of another class throws here instead of giving a
    // null pointer to use further down.
    auto& window = dynamic_cast<VLPrefsWindow&>(interface->preferencesWindow());
    window.resize(520, 500);
    window.show();
    window.paneButton(3)->click();
    // The pane was chosen by position. Checking its label stops the test if the order of the panes
    // changes, before it measures the wrong one.
    ASSERT_EQ(window.paneButton(3)->text(), QStringLiteral("Last.fm"));
    QGroupBox* group = nullptr;
    // findChildren also goes through the panes that are not showing, so visibility picks the group
    // of the open one.
    for (QGroupBox* box : window.findChildren<QGroupBox*>())
        if (box->title() == QStringLiteral("Scrobbling") && box->isVisible())
            group = box;
    ASSERT_NE(group, nullptr);
    QPushButton* showLog = nullptr;
    for (QPushButton* button : group->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Show Log"))
            showLog = button;
    ASSERT_NE(showLog, nullptr);
    // The button may sit in nested widgets, so its corner is mapped into the group before the two
    // are compared. For a group 300 high and a button whose bottom is at 280, the gap is 20 and
    // passes.
    const QRect logButton(showLog->mapTo(group, QPoint(0, 0)), showLog->size());
    EXPECT_LE(group->height() - logButton.bottom(), 24) << "no empty band under the status line";

    // The status line is no strip of another shade: beside its button it shows what the group
    // shows beside the switch above.
    const QImage shown = group->grab().toImage();
    const QCheckBox* submit = group->findChild<QCheckBox*>();
    ASSERT_NE(submit, nullptr);
    // Both samples lie in one column, two pixels left of the button and so clear of its frame.
    // Only the height differs: the status line's and the switch's.
    const int x = logButton.left() - 2;
    const int switchY = submit->mapTo(group, submit->rect().center()).y();
    EXPECT_EQ(shown.pixel(x, logButton.center().y()), shown.pixel(x, switchY));
}

TEST_F(VLExtrasTest, TheLinksOpenTheirPagesByTag)
{
    launch();
    VLMainController& c = controller();
    struct Case {
        int tag;
        const char* path;
    };
    // Tags 3 and 7 share a page. Path and host ending are compared apart, which leaves the scheme
    // and any subdomain open.
    for (const Case& link : {Case{2, "/dashboard"}, Case{3, "/join"}, Case{7, "/join"}}) {
        c.openURL(link.tag);
        const QUrl opened = services.workspace.openedURLs().back();
        EXPECT_EQ(opened.path(), QString::fromLatin1(link.path)) << link.tag;
        EXPECT_TRUE(opened.host().endsWith(QStringLiteral("last.fm"))) << link.tag;
    }
    c.openURL(0);
    c.openURL(1);
    const auto& urls = services.workspace.openedURLs();
    // The pages of tags 0 and 1 are not spelled out, only required to differ. The last two entries
    // are theirs because nothing else is opened in between.
    EXPECT_NE(urls[urls.size() - 2], urls.back());
    EXPECT_EQ(urls.back().scheme(), QStringLiteral("https"));
}

TEST_F(VLExtrasTest, TheDesktopFilesActionsRunOnTheRunningProgram)
{
    launch();
    VLMainController& c = controller();
    // Hidden first, so that its being visible near the end can be put down to ShowBrowser.
    c.mainWin->hide();
    play();
    c.runDesktopAction(QStringLiteral("PlayPause"));
    EXPECT_FALSE(c.player()->isPlaying());
    c.runDesktopAction(QStringLiteral("PlayPause"));
    ASSERT_TRUE(c.player()->isPlaying());
    const QString first = iTunes->currentTrack()->name();
    c.runDesktopAction(QStringLiteral("NextTrack"));
    EXPECT_NE(iTunes->currentTrack()->name(), first);
    c.runDesktopAction(QStringLiteral("PrevTrack"));
    // Only the hot keys' actions and ShowBrowser run; other commands do not.
    c.runDesktopAction(QStringLiteral("StopNoShow"));
    c.runDesktopAction(QStringLiteral("Bogus"));
    // Had StopNoShow run, the player would have stopped. Playback and the hidden browser together
    // show that both refused names did nothing.
    EXPECT_TRUE(c.player()->isPlaying());
    EXPECT_FALSE(c.mainWin->isVisible());
    c.runDesktopAction(QStringLiteral("ShowBrowser"));
    services.clock.advance(1.0);
    EXPECT_TRUE(c.mainWin->isVisible());
    c.runDesktopAction(QStringLiteral("Stop"));
    EXPECT_TRUE(c.player()->isStopped());
}
