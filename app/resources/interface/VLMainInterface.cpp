/*
 * Brings the interface up and takes it down in a fixed order. The constructor registers the
 * defaults, creates the controllers, lets the builders create the windows and menus, and only then
 * awakens the parts, which by then can rely on their links. The helpers here connect menus and
 * segmented controls to the main controller and the notification center. The destructor reverses
 * the dependencies by hand, because the parts hold plain pointers to each other.
 */
#include "VLMainInterface.h"

#include "VLStatusItemHostAdapter.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLSplitView.h"
#include "controls/VLMenuItems.h"
#include "controls/VLSegmentedControl.h"
#include "core/VLMainController.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLBezelWindow.h"
#include "displays/VLDeskController.h"
#include "displays/VLDesktopChildWindow.h"
#include "displays/VLDesktopWindow.h"
#include "displays/VLFloaterWindow.h"
#include "displays/VLStatusItem.h"
#include "hotkeys/VLHotKeyCenter.h"
#include "images/VLImages.h"
#include "notifications/VLNotificationCenter.h"
#include "preferences/VLCrashReportCheck.h"
#include "preferences/VLFeedbackWindow.h"
#include "preferences/VLLoginItems.h"
#include "preferences/VLPrefsController.h"
#include "preferences/VLPrefsWindow.h"
#include "preferences/VLTaskBarPresence.h"
#include "preferences/VLUpdateChecker.h"
#include "scrobbling/VLScrobbleController.h"
#include "system/VLSystemVersion.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

VLMainInterface::VLMainInterface(const VLPlatform& platform, VLApplication& application,
                                 std::shared_ptr<VLPlayerApplication> iTunes)
    : mPlatform(platform), mApplication(application)
{
    // The preferences controller's class registers the defaults before anything reads one.
    VLPrefsController::initialize(mPlatform.defaults, VLSystemVersion(mPlatform.defaults));
    // Every window shows the program's icon; the main controller puts the artwork into it.
    QApplication::setWindowIcon(VLImages::iconNamed(QStringLiteral("NSApplicationIcon")));
    // Comes before the builders, which use the controller without a check and store widget
    // pointers in it.
    mController = std::make_unique<VLMainController>(mPlatform, application, std::move(iTunes));
    mScrobbleController = std::make_unique<VLScrobbleController>(mPlatform);
    // A plain pointer; the destructor therefore destroys the main controller before the scrobbling
    // controller.
    mController->scrobbleController = mScrobbleController.get();
    buildBrowserWindow();
    buildDisplays();
    buildStatusPopup();
    buildMenus();
    buildUpdatesAndFeedback();
    buildPreferencesWindow();
    buildLogWindow();
    buildAboutPanel();
    awakeFromNib();
}

// Members are destroyed in reverse order of declaration, which would remove the windows before the
// controller. The explicit resets turn that round.
VLMainInterface::~VLMainInterface()
{
    // The controller's library model and player bridge use the views: they go first.
    mController->statusItem = nullptr;
    mPrefsController->statusItem = nullptr;
    // The adapter was built on a reference to the status item, so it goes first. Both controllers'
    // pointers are cleared before that, so neither can reach a destroyed item during its own
    // teardown.
    mStatusItemHost.reset();
    mStatusItem.reset();
    mController.reset();
    mScrobbleController.reset();
    mPrefsController.reset();
}

void VLMainInterface::connectMenuTracking(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [center = &mPlatform.center, menu] {
        center->post(VLMenuDidBeginTrackingNotification(), QVariant::fromValue<QObject*>(menu));
    });
    VLMainController* controller = mController.get();
    // The controller is the context because the handler calls it, so the connection ends with the
    // controller. It hears of the closing before the observers of the notification do.
    QObject::connect(
        menu, &QMenu::aboutToHide, controller, [controller, center = &mPlatform.center, menu] {
            controller->menuDidClose();
            center->post(VLMenuDidEndTrackingNotification(), QVariant::fromValue<QObject*>(menu));
        });
}

VLSegmentedControl* VLMainInterface::segmentedControl(QWidget* parent, int tag,
                                                      std::initializer_list<VLSegment> segments)
{
    auto* control = new VLSegmentedControl(parent);
    control->setTag(tag);
    control->setNotificationCenter(&mPlatform.center);
    // The count is set first so that the indexes used in the loop exist.
    control->setSegmentCount(int(segments.size()));
    int index = 0;
    for (const VLSegment& segment : segments) {
        control->setImage(index, segment.image);
        control->setLabel(index, segment.label);
        ++index;
    }
    VLMainController* controller = mController.get();
    // The label is looked up at the time of the click and sent instead of the index: segment 1 of
    // the player control sends "play". Changing a label therefore changes the command.
    QObject::connect(control, &VLSegmentedControl::segmentClicked, controller,
                     [controller, control](int segment) {
                         controller->segControlClicked(control->label(segment));
                     });
    return control;
}

void VLMainInterface::awakeFromNib()
{
    VLMainController& controller = *mController;
    // The controller is awakened first, and its outlets are used on the next lines, so the
    // builders must have filled them.
    controller.awakeFromNib();
    controller.splitView->awakeFromNib();
    controller.imageFlowView->awakeFromNib(mPlatform.defaults);
    mFloater->awakeFromNib();
    mScrobbleController->awakeFromNib();
    // The status item; the preferences controller shows it by its two switches and pops the
    // status menu up from it.
    mStatusItem = std::make_unique<VLStatusItem>(mPlatform.clock, mPlatform.center,
                                                 mPlatform.defaults, mMouseOverView.get());
    mStatusItem->setMenu(mStatusMenu.get());
    mStatusItemHost = std::make_unique<VLStatusItemHostAdapter>(*mStatusItem);
    controller.statusItem = mStatusItem.get();
    // Set before the preferences controller is awakened, since that controller decides whether the
    // item is shown.
    mPrefsController->statusItem = mStatusItemHost.get();
    mPrefsController->awakeFromNib();
    // Without a task-bar entry ("LSUIElement"), the program's ordinary windows stay out of the
    // task bar and the window switcher.
    const bool inTaskBar = mPrefsController->hasDockIcon();
    // The casts give the list a single element type. The bezel, the floater and the desktop
    // windows aren't in it, so this setting doesn't touch them.
    for (QWidget* window :
         {static_cast<QWidget*>(mBrowserWindow.get()), static_cast<QWidget*>(mPrefsWindow.get()),
          mLogWindow.get(), static_cast<QWidget*>(mFeedbackWindow.get())})
        VLSetShownInTaskBar(window, inTaskBar);
    // Started last, when the windows and controllers are connected.
    mUpdateChecker->startSchedule();
}
