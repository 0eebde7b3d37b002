/*
 * Checks that the preferences window remembers the pane chosen last and its own frame through the
 * user defaults. Both tests let one window go out of scope and then look for its traces, first in
 * the defaults and then in a second window. The home is declared before the objects that use it,
 * so it is destroyed after them.
 */
#include "VLTestHome.h"
#include "defaults/VLUserDefaults.h"
#include "preferences/VLPrefsController.h"
#include "preferences/VLPrefsWindow.h"

#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

void addPanes(VLPrefsWindow& window)
{
    for (const char* title : {"General", "Browser", "Updates"})
        window.addPane(QIcon(), QString::fromLatin1(title), new QLabel(QString::fromLatin1(title)));
}

TEST(VLPrefsWindow, ThePaneChosenLastIsShownAtTheNextStart)
{
    VLTestHome home;
    {
        // This inner scope destroys the window and its defaults, so the second pair below starts
        // from what was stored under the same path.
        VLUserDefaults defaults(VLUserDefaults::standardPath());
        VLPrefsWindow window(defaults);
        addPanes(window);
        window.selectRecentPane();
        // With no choice stored yet, the first pane is expected.
        EXPECT_EQ(window.selectedPane(), 0);
        window.paneButton(2)->click();
        EXPECT_EQ(window.selectedPane(), 2);
        EXPECT_TRUE(window.paneButton(2)->isChecked());
        EXPECT_FALSE(window.paneButton(0)->isChecked());
    }
    VLUserDefaults defaults(VLUserDefaults::standardPath());
    EXPECT_EQ(defaults.integerForKey(VLRecentPrefsPaneKey), 2);
    VLPrefsWindow window(defaults);
    addPanes(window);
    window.selectRecentPane();
    EXPECT_EQ(window.selectedPane(), 2);

    // A pane that no longer exists falls back to the first.
    defaults.setObject(VLRecentPrefsPaneKey, 9);
    window.selectRecentPane();
    EXPECT_EQ(window.selectedPane(), 0);
}

TEST(VLPrefsWindow, TheFrameIsKeptUnderPreferences)
{
    VLTestHome home;
    VLUserDefaults defaults(VLUserDefaults::standardPath());
    {
        VLPrefsWindow window(defaults);
        addPanes(window);
        window.show();
        window.setGeometry(120, 90, 500, 420);
    }
    // The window was destroyed without an explicit close, and its frame must be stored by now. The
    // tests compare the size and leave the position 120, 90 unchecked.
    const std::optional<QRect> saved = defaults.frameForName(QStringLiteral("Preferences"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->size(), QSize(500, 420));
    VLPrefsWindow again(defaults);
    EXPECT_EQ(again.geometry().size(), QSize(500, 420));
}

} // namespace
