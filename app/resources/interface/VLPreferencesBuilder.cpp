#include "VLMainInterface.h"
#include "core/VLMainController.h"
#include "defaults/VLUserDefaults.h"
#include "images/VLImages.h"
#include "scrobbling/VLLastfmBox.h"
#include "scrobbling/VLLogWindow.h"
#include "scrobbling/VLScrobbleController.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

const char* const kDarkStyle = R"(
QWidget { background: rgb(36,36,39); color: rgb(220,220,224); font-size: 12px; }
QTabWidget::pane { border: 1px solid rgb(20,20,22); border-radius: 6px; top: -1px;
                   background: rgb(44,44,48); }
QTabBar::tab { background: rgb(36,36,39); padding: 6px 14px; border: none; color: rgb(170,170,176); }
QTabBar::tab:selected { color: white; border-bottom: 2px solid rgb(110,140,220); }
QCheckBox, QRadioButton, QLabel { background: transparent; }
QPlainTextEdit { background: rgb(22,22,24); border: 1px solid rgb(14,14,16);
                 font-family: monospace; font-size: 11px; }
)";

// A check box bound to a boolean setting.
QCheckBox* boundCheckBox(const QString& title, const QString& key, VLUserDefaults& defaults)
{
    auto* box = new QCheckBox(title);
    box->setChecked(defaults.boolForKey(key));
    QObject::connect(box, &QCheckBox::toggled, [&defaults, key](bool on) {
        try {
            defaults.setBool(key, on);
        } catch (const std::exception&) {
            // Kept for this run; written with the next change.
        }
    });
    return box;
}

} // namespace

void VLMainInterface::buildPreferencesWindow()
{
    VLMainController& c = *mController;
    VLUserDefaults& defaults = mPlatform.defaults;
    mPrefsWindow = std::make_unique<QWidget>(nullptr, Qt::Window);
    QWidget* window = mPrefsWindow.get();
    window->setWindowTitle(QObject::tr("Preferences"));
    window->setStyleSheet(QString::fromLatin1(kDarkStyle));
    window->resize(480, 340);
    auto* tabs = new QTabWidget;
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(tabs);

    auto* general = new QWidget;
    auto* generalLayout = new QVBoxLayout(general);
    auto* showAtLaunch = boundCheckBox(QObject::tr("Show the browser at launch"),
                                       QStringLiteral("ShowMainWindowOnLaunch"), defaults);
    generalLayout->addWidget(showAtLaunch);
    generalLayout->addWidget(boundCheckBox(QObject::tr("Keep the browser on top"),
                                           QStringLiteral("FloatOnTop"), defaults));
    generalLayout->addWidget(boundCheckBox(QObject::tr("Show the bezel for commands"),
                                           QStringLiteral("OSDEnabled"), defaults));
    generalLayout->addWidget(
        boundCheckBox(QObject::tr("Show desktop art"), QStringLiteral("DeskArtEnabled"), defaults));
    generalLayout->addWidget(new QLabel(QObject::tr("When the track changes, show:")));
    auto* notices = new QButtonGroup(window);
    auto* floaterChoice = new QRadioButton(QObject::tr("the floating info window"));
    auto* desktopChoice = new QRadioButton(QObject::tr("a desktop notification"));
    notices->addButton(floaterChoice, 0);
    notices->addButton(desktopChoice, 1);
    floaterChoice->setChecked(true);
    generalLayout->addWidget(floaterChoice);
    generalLayout->addWidget(desktopChoice);
    generalLayout->addStretch();
    tabs->addTab(general, QObject::tr("General"));

    auto* scrobbling = new QWidget;
    auto* scrobblingLayout = new QVBoxLayout(scrobbling);
    auto* lastfm = new VLLastfmBox(*mScrobbleController, defaults);
    scrobblingLayout->addWidget(lastfm);
    QCheckBox* scrobble = lastfm->button();
    scrobblingLayout->addStretch();
    tabs->addTab(scrobbling, QObject::tr("Last.fm"));

    c.prefsWin = window;
    c.shouldShow = showAtLaunch;
    c.scrobbleButton = scrobble;
    c.notifications = notices;
    if (const std::optional<QRect> frame = defaults.frameForName(QStringLiteral("Preferences")))
        window->setGeometry(*frame);
}

void VLMainInterface::buildLogWindow()
{
    auto* window = new VLLogWindow(mPlatform.defaults);
    mLogWindow.reset(window);
    window->setStyleSheet(QString::fromLatin1(kDarkStyle));
    mController->logWin = window;
    mScrobbleController->logWin = window;
    mScrobbleController->logView = window->textView();
}
