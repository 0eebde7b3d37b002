#pragma once

#include "VLPlatform.h"

#include <QString>
#include <initializer_list>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class VLApplication;
class VLBezelWindow;
class VLBrowserWindow;
class VLDeskController;
class VLCrashReportCheck;
class VLDesktopChildWindow;
class VLDesktopWindow;
class VLFloaterWindow;
class VLMainController;
class VLFeedbackWindow;
class VLHotKeyCenter;
class VLLoginItems;
class VLPlayerApplication;
class VLPrefsController;
class VLPrefsWindow;
class VLUpdateChecker;
class VLScrobbleController;
class VLStatusItem;
class VLStatusItemHostAdapter;
class VLSegmentedControl;
struct VLSegment;

// One segment of a segmented control: its image and the label the controller acts on.
struct VLSegment {
    QString image;
    QString label;
};

// The main interface: builds what the program's main interface file holds (the main
// controller, the scrolling controller, the browser window with its controls, the bezel, the
// floater, the desktop art with its text window and control panel, the status pop-up's
// content, the status, Dock and main menus, the preferences and log windows), connects every
// outlet and action, registers the defaults and runs the awakeFromNib steps in start-up order.
// Owns all of it for the life of the program. Main thread only.
class VLMainInterface
{
public:
    VLMainInterface(const VLPlatform& platform, VLApplication& application,
                    std::shared_ptr<VLPlayerApplication> iTunes);
    ~VLMainInterface();
    VLMainInterface(const VLMainInterface&) = delete;
    VLMainInterface& operator=(const VLMainInterface&) = delete;

    VLMainController& mainController() const { return *mController; }
    VLScrobbleController& scrobbleController() const { return *mScrobbleController; }
    VLBrowserWindow& browserWindow() const { return *mBrowserWindow; }
    QWidget& preferencesWindow() const;
    VLPrefsController& prefsController() const { return *mPrefsController; }
    VLUpdateChecker& updateChecker() const { return *mUpdateChecker; }
    VLFeedbackWindow& feedbackWindow() const { return *mFeedbackWindow; }
    QWidget& logWindow() const { return *mLogWindow; }
    QWidget& statusPopupContent() const { return *mMouseOverView; }
    QMenuBar& mainMenu() const { return *mMainMenu; }
    QMenu& statusMenu() const { return *mStatusMenu; }
    QMenu& dockMenu() const { return *mDockMenu; }
    QWidget& aboutPanel() const { return *mAboutWindow; }
    VLStatusItem& statusItem() const { return *mStatusItem; }
    // "Add to Library...", in the status menu and the application menu; the process entry
    // connects it to the embedded player's import.
    QAction& addToLibraryItem() const { return *mAddToLibrary; }

private:
    void buildBrowserWindow();
    void buildDisplays();
    void buildStatusPopup();
    void buildMenus();
    void buildPreferencesWindow();
    QWidget* buildGeneralPane();
    QWidget* buildBrowserPane();
    QWidget* buildNowPlayingPane();
    QWidget* buildLastFmPane();
    QWidget* buildUpdatesPane();
    void buildUpdatesAndFeedback();
    void buildLogWindow();
    void buildAboutPanel();
    void connectMenuTracking(QMenu* menu);
    // A segmented control with the given tag and segments (image, label) whose clicks go to the
    // main controller's segControlClicked with the segment's label.
    VLSegmentedControl* segmentedControl(QWidget* parent, int tag,
                                         std::initializer_list<VLSegment> segments);
    void awakeFromNib();

    VLPlatform mPlatform;
    VLApplication& mApplication;
    std::unique_ptr<VLMainController> mController;
    QAction* mAddToLibrary = nullptr; // owned by the status menu
    std::unique_ptr<VLScrobbleController> mScrobbleController;
    std::unique_ptr<VLBrowserWindow> mBrowserWindow;
    std::unique_ptr<VLBezelWindow> mBezel;
    std::unique_ptr<VLFloaterWindow> mFloater;
    std::unique_ptr<VLDesktopWindow> mDeskWindow;
    std::unique_ptr<VLDesktopChildWindow> mDeskTextWindow;
    std::unique_ptr<VLDeskController> mDeskController;
    std::unique_ptr<QWidget> mMouseOverView;
    std::unique_ptr<VLLoginItems> mLoginItems;
    std::unique_ptr<VLHotKeyCenter> mHotKeys;
    std::unique_ptr<VLPrefsController> mPrefsController;
    std::unique_ptr<VLUpdateChecker> mUpdateChecker;
    std::unique_ptr<VLFeedbackWindow> mFeedbackWindow;
    std::unique_ptr<VLCrashReportCheck> mCrashReportCheck;
    std::unique_ptr<VLPrefsWindow> mPrefsWindow;
    std::unique_ptr<QWidget> mLogWindow;
    std::unique_ptr<QWidget> mAboutWindow;
    std::unique_ptr<QMenuBar> mMainMenu;
    std::unique_ptr<QMenu> mStatusMenu;
    std::unique_ptr<QMenu> mDockMenu;
    std::unique_ptr<VLStatusItem> mStatusItem;
    std::unique_ptr<VLStatusItemHostAdapter> mStatusItemHost;
};
