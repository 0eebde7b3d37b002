/*
 * Builds the preferences window and its panes, the update checker, the feedback window with its
 * crash report check, and the scrobbling log window. Helper functions bind a control to a settings
 * key: they load the stored value, then connect, so a change is stored at once with no apply step.
 * Controls with further effects call the preferences controller. buildUpdatesAndFeedback must run
 * before buildPreferencesWindow, which takes pointers to what it makes; the status menu, browser
 * window and scrobble controller must exist by then too. Unique pointers own the windows, Qt
 * parents own the widgets inside them, and the controllers get plain pointers.
 */
#include "VLMainInterface.h"
#include "alerts/VLAlerts.h"
#include "browser/VLBrowserWindow.h"
#include "controls/VLCloseKeys.h"
#include "controls/VLDarkStyle.h"
#include "core/VLMainController.h"
#include "defaults/VLUserDefaults.h"
#include "desktop/VLWindowSystem.h"
#include "displays/VLSkewedImageView.h"
#include "hotkeys/VLPortalHotKeyCenter.h"
#include "hotkeys/VLXcbHotKeyCenter.h"
#include "images/VLImages.h"
#include "log/VLLog.h"
#include "log/VLRunLog.h"
#include "preferences/VLCrashReportCheck.h"
#include "preferences/VLFeedbackWindow.h"
#include "preferences/VLHotKeysPane.h"
#include "preferences/VLLoginItems.h"
#include "preferences/VLPrefsController.h"
#include "preferences/VLPrefsWindow.h"
#include "preferences/VLUpdateChecker.h"
#include "scrobbling/VLLastfmBox.h"
#include "scrobbling/VLLogWindow.h"
#include "scrobbling/VLScrobbleController.h"
#include "workspace/VLWorkspace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <plaudex/Plaudex.h>

namespace
{

// Writes `value` under `key`; a store that cannot be written keeps it for this run.
void store(VLUserDefaults& defaults, const QString& key, const QVariant& value)
{
    // The bound controls call this from their slots, and Qt does not support exceptions that leave
    // a slot. Anything derived from std::exception ends here, so the control goes on showing the
    // new value even if the write failed.
    try {
        defaults.setObject(key, value);
    } catch (const std::exception&) {
        // Kept for this run; written with the next change.
    }
}

// A check box bound to a boolean setting.
QCheckBox* boundCheckBox(const QString& title, const QString& key, VLUserDefaults& defaults)
{
    auto* box = new QCheckBox(title);
    // The value is loaded before the connection is made, so showing it does not write it back. The
    // other bound helpers keep the same order.
    box->setChecked(defaults.boolForKey(key));
    // toggled fires for clicks and for changes made by code, so both are stored. The lambda holds
    // a reference to the defaults, which must outlive the box.
    QObject::connect(box, &QCheckBox::toggled,
                     [&defaults, key](bool on) { store(defaults, key, on); });
    return box;
}

// A whole-number field bound to an integer setting.
QSpinBox* boundSpinBox(const QString& key, int minimum, int maximum, const QString& suffix,
                       VLUserDefaults& defaults)
{
    auto* spin = new QSpinBox;
    // The range has to be set before the value, because setValue clamps to it. With 1 to 600, a
    // stored 0 is shown as 1, and the store keeps its 0 until the field changes.
    spin->setRange(minimum, maximum);
    spin->setSuffix(suffix);
    spin->setValue(int(defaults.integerForKey(key)));
    QObject::connect(spin, &QSpinBox::valueChanged,
                     [&defaults, key](int value) { store(defaults, key, value); });
    return spin;
}

// A number field bound to a real-number setting.
QDoubleSpinBox* boundDoubleSpinBox(const QString& key, double minimum, double maximum, double step,
                                   const QString& suffix, VLUserDefaults& defaults)
{
    auto* spin = new QDoubleSpinBox;
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    // setValue rounds to this precision, so it is set first: a stored 0.24 is shown as 0.2.
    spin->setDecimals(1);
    spin->setSuffix(suffix);
    spin->setValue(defaults.doubleForKey(key));
    QObject::connect(spin, &QDoubleSpinBox::valueChanged,
                     [&defaults, key](double value) { store(defaults, key, value); });
    return spin;
}

// A pop-up menu whose item index is an integer setting.
QComboBox* boundComboBox(const QString& key, const QStringList& items, VLUserDefaults& defaults)
{
    auto* combo = new QComboBox;
    combo->addItems(items);
    // An index out of range is pulled to the nearest item: with three items, a stored 7 selects 2
    // and a stored -3 selects 0. The list must not be empty, or the upper bound would be -1.
    combo->setCurrentIndex(qBound(0, int(defaults.integerForKey(key)), int(items.size()) - 1));
    QObject::connect(combo, &QComboBox::currentIndexChanged,
                     [&defaults, key](int index) { store(defaults, key, index); });
    return combo;
}

// Radio buttons whose checked id (the button's tag) is an integer setting.
QButtonGroup* boundRadioGroup(const QString& key, const QStringList& titles, QLayout* layout,
                              QObject* owner, VLUserDefaults& defaults)
{
    auto* group = new QButtonGroup(owner);
    for (int tag = 0; tag < titles.size(); ++tag) {
        auto* button = new QRadioButton(titles[tag]);
        // The id is given explicitly so that it equals the title's position, which is the number
        // stored. Reordering the titles therefore changes the meaning of values already saved.
        group->addButton(button, tag);
        layout->addWidget(button);
    }
    // button() returns null for an id that no button has, so a stored 9 in a group of four falls
    // back to the first choice. This needs at least one title.
    if (QAbstractButton* chosen = group->button(int(defaults.integerForKey(key))))
        chosen->setChecked(true);
    else
        group->button(0)->setChecked(true);
    // idClicked reports clicks by the user and not setChecked, so the fallback above is shown
    // without being saved.
    QObject::connect(group, &QButtonGroup::idClicked,
                     [&defaults, key](int tag) { store(defaults, key, tag); });
    return group;
}

// A titled group of a pane, with its controls one under the other.
QVBoxLayout* section(QVBoxLayout* pane, const QString& title)
{
    auto* box = new QGroupBox(title);
    // Callers add their controls to this inner layout, which is what the function returns; the box
    // itself gets its parent from the pane's layout.
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(6);
    pane->addWidget(box);
    return layout;
}

// A row of widgets, left-aligned.
QHBoxLayout* row(QVBoxLayout* layout, std::initializer_list<QWidget*> widgets)
{
    auto* line = new QHBoxLayout;
    for (QWidget* widget : widgets)
        line->addWidget(widget);
    // The stretch takes up the spare width, which keeps the widgets together at the left.
    line->addStretch();
    layout->addLayout(line);
    return line;
}

QLabel* note(const QString& text)
{
    auto* label = new QLabel(text);
    // The object name lets a style sheet address these labels as #paneNote.
    label->setObjectName(QStringLiteral("paneNote"));
    label->setWordWrap(true);
    return label;
}

} // namespace

// Valid only after buildPreferencesWindow has created the window, which the interface object goes
// on owning.
QWidget& VLMainInterface::preferencesWindow() const
{
    return *mPrefsWindow;
}

// Creates the objects that the preferences window later refers to. The feedback window is made
// before the crash report check, because the check's callback holds a plain pointer to it.
void VLMainInterface::buildUpdatesAndFeedback()
{
    mUpdateChecker = std::make_unique<VLUpdateChecker>(mPlatform, QStringLiteral(VL_VERSION));
    QObject::connect(mUpdateChecker.get(), &VLUpdateChecker::updateAvailable,
                     [this](const QString& version, const QUrl& page) {
                         VLAlertRequest request;
                         request.style = VLAlertRequest::Style::Informational;
                         request.title = QObject::tr("A new version of Vellicor is available");
                         request.text =
                             QObject::tr("Vellicor %1 is out; you have %2. Install it with your "
                                         "package manager.")
                                 .arg(version, QStringLiteral(VL_VERSION));
                         request.buttons = {QObject::tr("More Info"), QObject::tr("Later")};
                         // The answer is an index into request.buttons, so 0 is More Info and
                         // opens the page, while Later just closes the alert. Changing the order
                         // of the buttons means changing this test.
                         if (mPlatform.alerts.runAlert(request).button == 0)
                             mPlatform.workspace.openURL(page);
                     });
    // The log lines are passed as a function, so they are read when the window asks for them and
    // not at this moment.
    mFeedbackWindow = std::make_unique<VLFeedbackWindow>(
        mPlatform.workspace,
        VLFeedbackReport::Versions{QStringLiteral(VL_VERSION),
                                   QString::fromStdString(Plaudex::libraryVersion())},
        [] { return VLRecentLogLines(); });
    mFeedbackWindow->setStyleSheet(VLDarkStyleSheet());
    // crashedLogPath is evaluated once, here, while the callback runs only when the check has a
    // log to hand over.
    mCrashReportCheck = std::make_unique<VLCrashReportCheck>(
        mPlatform,
        [window = mFeedbackWindow.get()](const QStringList& log) { window->showCrashReport(log); },
        VLRunLog::crashedLogPath());
}

// Creates the window and its controller, fills in the controller's pointers and only then builds
// the panes: the General and Updates panes use mPrefsController, and the Hot Keys pane is given it
// with the hot key center already set.
void VLMainInterface::buildPreferencesWindow()
{
    VLMainController& c = *mController;
    VLUserDefaults& defaults = mPlatform.defaults;
    mPrefsWindow = std::make_unique<VLPrefsWindow>(defaults);
    VLPrefsWindow* window = mPrefsWindow.get();
    window->setStyleSheet(VLDarkStyleSheet());
    VLAddCloseKeys(window);
    // The default size applies only when no frame is stored under this name, so a remembered size
    // is not overridden.
    if (!defaults.frameForName(QStringLiteral("Preferences")))
        window->resize(520, 500);

    mLoginItems = std::make_unique<VLLoginItems>();
    const QString binDir = QCoreApplication::applicationDirPath();
    // The launcher is expected beside the running executable, whatever the working directory: a
    // program in /usr/bin gives /usr/bin/vellicor-launcher. startDetached lets the new process
    // live on after Vellicor quits, and its result tells whether the start worked.
    VLPrefsController::Programs programs{QCoreApplication::applicationFilePath(),
                                         QDir(binDir).filePath(QStringLiteral("vellicor-launcher")),
                                         [](const QString& program, const QStringList& arguments) {
                                             return QProcess::startDetached(program, arguments);
                                         }};
    mPrefsController = std::make_unique<VLPrefsController>(mPlatform, mApplication, *mLoginItems,
                                                           std::move(programs));
    VLPrefsController& p = *mPrefsController;
    p.window = window;
    p.mainWin = mBrowserWindow.get();
    p.statusMenu = mStatusMenu.get();
    p.feedbackWindow = mFeedbackWindow.get();
    p.crashReportCheck = mCrashReportCheck.get();
    // A Wayland desktop sends key presses only to the window in front, whatever the windows'
    // platform: there the desktop's shortcuts portal binds the hot keys.
    if (VLWindowSystem::isWaylandSession())
        mHotKeys = std::make_unique<VLPortalHotKeyCenter>();
    else
        mHotKeys = std::make_unique<VLXcbHotKeyCenter>();
    // Either kind of center is held by the same pointer, so the code from here on does not depend
    // on the type of session.
    p.hotKeyCenter = mHotKeys.get();
    // The lambda refers to the main controller object itself, which must outlive any hot key that
    // can still fire.
    p.performHotkeyAction = [&c](const QString& command) { c.performHotkeyAction(command); };

    window->addPane(VLImages::iconNamed(QStringLiteral("NSApplicationIcon")),
                    QObject::tr("General"), buildGeneralPane());
    window->addPane(VLImages::iconNamed(QStringLiteral("album.png")), QObject::tr("Browser"),
                    buildBrowserPane());
    window->addPane(VLImages::iconNamed(QStringLiteral("artPlaceholder.png")),
                    QObject::tr("Now Playing"), buildNowPlayingPane());
    window->addPane(VLImages::iconNamed(QStringLiteral("urltrack.png")), QObject::tr("Last.fm"),
                    buildLastFmPane());
    window->addPane(VLImages::iconNamed(QStringLiteral("prefsUpdates.png")), QObject::tr("Updates"),
                    buildUpdatesPane());
    window->addPane(VLImages::iconNamed(QStringLiteral("prefsHotKeys.png")),
                    QObject::tr("Hot Keys"), new VLHotKeysPane(p));
    // This follows the last addPane, so the pane to be selected has already been added.
    window->selectRecentPane();
    c.prefsWin = window;
}

QWidget* VLMainInterface::buildGeneralPane()
{
    VLUserDefaults& defaults = mPlatform.defaults;
    VLPrefsController& p = *mPrefsController;
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);

    QVBoxLayout* start = section(layout, QObject::tr("Starting"));
    // This box is not bound to a key here; it is handed to the preferences controller, which does
    // the work on a click. clicked is used rather than toggled, so ticking the box from code does
    // not call autoLogin. The media player and task bar boxes work the same way.
    p.autoLaunch = new QCheckBox(QObject::tr("Start Vellicor when I log in"));
    QObject::connect(p.autoLaunch, &QCheckBox::clicked, [&p] { p.autoLogin(p.autoLaunch); });
    p.iTunesLaunch = new QCheckBox(QObject::tr("Start Vellicor when a media player starts"));
    QObject::connect(p.iTunesLaunch, &QCheckBox::clicked,
                     [&p] { p.launchWithITunes(p.iTunesLaunch); });
    auto* showAtLaunch = boundCheckBox(QObject::tr("Show the browser when Vellicor starts"),
                                       QStringLiteral("ShowMainWindowOnLaunch"), defaults);
    start->addWidget(p.autoLaunch);
    start->addWidget(p.iTunesLaunch);
    start->addWidget(showAtLaunch);
    start->addWidget(boundCheckBox(QObject::tr("Quit when the media player quits"),
                                   QStringLiteral("QuitWhenITunesQuits"), defaults));
    // The main controller shares this box. Since the box stores its value on toggled, a change
    // made through this pointer is saved as well.
    mController->shouldShow = showAtLaunch;

    QVBoxLayout* desktop = section(layout, QObject::tr("On the desktop"));
    p.dockIcon = new QCheckBox(QObject::tr("Show Vellicor in the task bar"));
    QObject::connect(p.dockIcon, &QCheckBox::clicked, [&p] { p.toggleDockIcon(p.dockIcon); });
    desktop->addWidget(p.dockIcon);
    desktop->addWidget(note(QObject::tr("Takes effect when Vellicor starts again.")));
    p.statusItemBtn = boundCheckBox(QObject::tr("Show the tray icon"),
                                    QStringLiteral("ShowStatusItem"), defaults);
    // Qt emits toggled before clicked, so the new ShowStatusItem value has gone through store by
    // the time toggleStatusMenu runs. The same order holds for the controls box below.
    QObject::connect(p.statusItemBtn, &QCheckBox::clicked,
                     [&p] { p.toggleStatusMenu(p.statusItemBtn); });
    desktop->addWidget(p.statusItemBtn);
    auto* controls = boundCheckBox(QObject::tr("Show the controls when the mouse rests on it for"),
                                   QStringLiteral("StatusBarControlsEnabled"), defaults);
    QObject::connect(controls, &QCheckBox::clicked,
                     [&p, controls] { p.toggleStatusBarControls(controls); });
    auto* delay = boundDoubleSpinBox(QStringLiteral("PopUpDelay"), 0.0, 5.0, 0.1, QObject::tr(" s"),
                                     defaults);
    // The field finishes the sentence begun by the check box title, so the two belong in one row
    // and in this order.
    row(desktop, {controls, delay});
    layout->addStretch();
    return pane;
}

QWidget* VLMainInterface::buildBrowserPane()
{
    VLUserDefaults& defaults = mPlatform.defaults;
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);

    QVBoxLayout* window = section(layout, QObject::tr("Browser window"));
    window->addWidget(boundCheckBox(QObject::tr("Keep the browser above other windows"),
                                    QStringLiteral("FloatOnTop"), defaults));
    window->addWidget(boundCheckBox(QObject::tr("Show the album of each new track"),
                                    QStringLiteral("RevealNowPlayingOnTrackChange"), defaults));
    auto* reveal = boundCheckBox(QObject::tr("Go back to the playing album after"),
                                 QStringLiteral("AutoRevealCurrentAlbum"), defaults);
    // Whole seconds from 1 to 600; a stored 900 would be shown as 600.
    row(window, {reveal, boundSpinBox(QStringLiteral("AutoTrackingTime"), 1, 600,
                                      QObject::tr(" s idle"), defaults)});
    auto* fontLabel = new QLabel(QObject::tr("Album titles in:"));
    auto* font = new QFontComboBox;
    font->setCurrentFont(QFont(defaults.stringForKey(QStringLiteral("ImageFlowFont"))));
    // Only the family name is saved; the size and style of the chosen font are dropped. No helper
    // covers font boxes, so this one calls store itself, again after the stored font has been set.
    QObject::connect(font, &QFontComboBox::currentFontChanged, [&defaults](const QFont& chosen) {
        store(defaults, QStringLiteral("ImageFlowFont"), chosen.family());
    });
    row(window, {fontLabel, font});

    QVBoxLayout* choosing = section(layout, QObject::tr("Choosing a track"));
    choosing->addWidget(boundCheckBox(QObject::tr("Clear the search"),
                                      QStringLiteral("ClearSearchStringOnSelection"), defaults));
    choosing->addWidget(boundCheckBox(QObject::tr("Hide the track list"),
                                      QStringLiteral("HideTrackListOnSelection"), defaults));

    QVBoxLayout* remote = section(layout, QObject::tr("Remote control"));
    remote->addWidget(boundCheckBox(QObject::tr("Listen to the remote in full screen only"),
                                    QStringLiteral("ListenToRemoteInFullscreenOnly"), defaults));
    layout->addStretch();
    return pane;
}

QWidget* VLMainInterface::buildNowPlayingPane()
{
    VLUserDefaults& defaults = mPlatform.defaults;
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);

    QVBoxLayout* notices = section(layout, QObject::tr("When the track changes, show"));
    // The main controller gets the group as well. The stored number is the position: 0 for the
    // floating window, 1 for the desktop notification. The pane owns the group, so the pointer is
    // valid as long as the pane is.
    mController->notifications = boundRadioGroup(
        VLTrackChangeNoticeKey,
        {QObject::tr("the floating info window"), QObject::tr("a desktop notification")}, notices,
        pane, defaults);
    notices->addWidget(boundCheckBox(QObject::tr("Confirm commands with the on-screen bezel"),
                                     QStringLiteral("OSDEnabled"), defaults));

    QVBoxLayout* art = section(layout, QObject::tr("Desktop art"));
    // The key is the one used by the Desktop Art item of the status menu, which reads it when the
    // menus are built and writes it on a click.
    art->addWidget(boundCheckBox(QObject::tr("Show the cover on the desktop"),
                                 QStringLiteral("DeskArtEnabled"), defaults));
    art->addWidget(boundCheckBox(QObject::tr("Let me drag the cover around"),
                                 QStringLiteral("DeskArtMovable"), defaults));
    auto* hide = boundCheckBox(QObject::tr("Hide the cover after a pause of"),
                               QStringLiteral("AutoHideDeskArt"), defaults);
    row(art, {hide, boundSpinBox(QStringLiteral("AutoHideDeskArtTime"), 1, 240, QObject::tr(" min"),
                                 defaults)});
    auto* size = new QSlider(Qt::Horizontal);
    size->setRange(50, 300);
    // The setting is a factor and the slider shows a percentage: 1.5 becomes 150, and a stored 0.2
    // becomes 20, which the slider's range lifts to 50.
    size->setValue(int(defaults.doubleForKey(QStringLiteral("DeskArtFraction")) * 100));
    size->setMinimumWidth(160);
    // The view is read once, while the pane is built, so the controller must have it by then for
    // slider moves to reach it. With null the slider still saves the size.
    VLSkewedImageView* deskView = mController->deskView;
    QObject::connect(size, &QSlider::valueChanged, [&defaults, deskView](int percent) {
        // Dividing by 100.0 keeps the fraction: 80 gives 0.8, where integer division would give 0.
        store(defaults, QStringLiteral("DeskArtFraction"), percent / 100.0);
        if (deskView)
            deskView->sliderChanged(percent / 100.0);
    });
    row(art, {new QLabel(QObject::tr("Size:")), size});
    // The position in the list is the number stored: 0 for the mouse over the cover, 1 for a click
    // with a modifier key, 2 for never.
    row(art, {new QLabel(QObject::tr("Show its controls:")),
              boundComboBox(QStringLiteral("DeskControlsDisplayMethod"),
                            {QObject::tr("when the mouse is over the cover"),
                             QObject::tr("on a click with a modifier key"), QObject::tr("never")},
                            defaults)});
    layout->addStretch();
    return pane;
}

QWidget* VLMainInterface::buildLastFmPane()
{
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    // The scrobble controller is dereferenced here, so it has to be created before the preferences
    // window is built.
    auto* lastFm = new VLLastfmBox(*mScrobbleController, mPlatform.defaults);
    section(layout, QObject::tr("Scrobbling"))->addWidget(lastFm);
    layout->addStretch();
    // The main controller gets a plain pointer to the box's button, so the box has to exist before
    // this step.
    mController->scrobbleButton = lastFm->button();
    return pane;
}

QWidget* VLMainInterface::buildUpdatesPane()
{
    VLUserDefaults& defaults = mPlatform.defaults;
    VLPrefsController& p = *mPrefsController;
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);

    QVBoxLayout* schedule = section(layout, QObject::tr("Look for a new version"));
    // The choices are stored as 0 to 3 in this order, from every start to never.
    auto* group =
        boundRadioGroup(VLUpdateScheduleKey,
                        {QObject::tr("every time Vellicor starts"), QObject::tr("once a day"),
                         QObject::tr("once a week"), QObject::tr("never")},
                        schedule, pane, defaults);
    // Qt calls slots in the order they were connected, so the one made in boundRadioGroup has
    // already stored the schedule when updatesIntervalSet gets the tag.
    QObject::connect(group, &QButtonGroup::idClicked, [&p](int tag) { p.updatesIntervalSet(tag); });
    auto* checkNow = new QPushButton(QObject::tr("Check Now"));
    auto* status = note(QString());
    // note turns word wrap on; next to the button the message is kept on one line instead.
    status->setWordWrap(false);
    row(schedule, {checkNow, status});
    schedule->addWidget(note(QObject::tr("Vellicor only tells you about a new version; install it "
                                         "with your package manager.")));
    QObject::connect(checkNow, &QPushButton::clicked, [this] { mUpdateChecker->checkNow(); });
    // The label is the context object, so the connection ends with it, and a check that finishes
    // after the pane is gone does not touch a deleted label. The checker is the sender and must
    // already exist.
    QObject::connect(mUpdateChecker.get(), &VLUpdateChecker::checkFinished, status,
                     [status](const QString& message) { status->setText(message); });

    QVBoxLayout* feedback = section(layout, QObject::tr("Feedback"));
    auto* send = new QPushButton(QObject::tr("Send Feedback..."));
    QObject::connect(send, &QPushButton::clicked, [&p] { p.showFeedbackWindow(); });
    row(feedback, {send});
    feedback->addWidget(note(QObject::tr("Vellicor composes a report for you to read, then opens "
                                         "it in your mail program or copies it. Nothing is sent "
                                         "by itself.")));
    layout->addStretch();
    return pane;
}

// Needs both the main controller and the scrobble controller, since it fills in their pointers.
void VLMainInterface::buildLogWindow()
{
    auto* window = new VLLogWindow(mPlatform.defaults);
    // The interface object takes ownership here. The pointers handed out below, to the window and
    // to its text view, are valid until the window is destroyed or replaced by another call.
    mLogWindow.reset(window);
    window->setStyleSheet(VLDarkStyleSheet());
    VLAddCloseKeys(window);
    mController->logWin = window;
    mScrobbleController->logWin = window;
    mScrobbleController->logView = window->textView();
}
