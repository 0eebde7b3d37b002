#pragma once

#include "VLPlatform.h"
#include "input/VLNetworkDelegate.h"

#include <QString>
#include <QVariantMap>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class Plaudex;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;
class VLKeychain;
class VLNetwork;
class VLPolkitAuthority;
class VLReachability;
struct PlaudexDelegate;

// The scrobbling controller: owns the program's scrobble session (a Plaudex session whose
// callbacks come back on the Qt main loop, with its submission queue kept in
// $XDG_DATA_HOME/Vellicor/scrobble-queue) and relays the now-playing pipeline's track events to
// it; runs the Last.fm credentials (kept in the keychain, never logged or written in the clear),
// the scrobbling switch, the status line and the log; and owns the network and sleep monitor.
// Plays made while no session is open wait in the session's queue; the status line and the log
// say how many wait and why. A password the service refused is not tried again by the network
// monitor until the user stores a password, turns scrobbling on or chooses another service.
// Created by the main interface builder; the session and the monitor are made in awakeFromNib.
// Main thread only; endSession may block it for one HTTP exchange.
class VLScrobbleController : public VLNetworkDelegate
{
public:
    // Told of every relayed call before the session gets it: the operation's name ("playTrack",
    // "pause", "resume", "stop", "endSession") and, for "playTrack", the track map. It may throw;
    // the session then is not called.
    using RelayObserver = std::function<void(const QString& operation, const QVariantMap& track)>;

    explicit VLScrobbleController(const VLPlatform& platform);
    ~VLScrobbleController() override;
    VLScrobbleController(const VLScrobbleController&) = delete;
    VLScrobbleController& operator=(const VLScrobbleController&) = delete;

    // Outlets, set by whoever builds the windows (the Last.fm box, the log window).
    QWidget* logWin = nullptr;
    QPlainTextEdit* logView = nullptr;
    QLabel* statusMessage = nullptr;
    QLineEdit* passwordTextField = nullptr;
    QLineEdit* usernameTextField = nullptr;
    QLabel* warningSign = nullptr;
    QToolButton* lockButton = nullptr;
    QCheckBox* button = nullptr;

    // Services, replaced before awakeFromNib by tests; by default the desktop's (the Secret
    // Service or this run's memory, NetworkManager on the system bus, polkit).
    void setKeychain(std::unique_ptr<VLKeychain> keychain);
    void setReachability(std::unique_ptr<VLReachability> reachability);
    void setAuthority(std::unique_ptr<VLPolkitAuthority> authority);

    // Creates the network monitor and the session (client "vlq", version "0.1", the handshake
    // address of the "ScrobblerHandshakeURL" setting). No login happens here.
    void awakeFromNib();

    // A track started: the map has "name", "artist", "album" and "length" (whole seconds).
    void playTrack(const QVariantMap& track);
    void pause();
    void resume();
    void stop();
    // Ends the session (at quit, sleep, network loss): the last track is submitted before this
    // returns.
    void endSession() override;

    // From the check box (sender == button), from editKeychainItem and from the network monitor
    // (network up, machine awake).
    void setupScrobbler(const void* sender) override;
    // From the two credential fields when the user confirms them (Return), and the lock button.
    void editKeychainItem(const void* sender);
    // From the lock button.
    void authenticateUser();
    // Appends "<date>: <message>" to the log window at its insertion point.
    void log(const QString& message) override;

    // The handshake address in use; changing it stores the setting, ends the session and opens
    // one with the new service (its queue carries over).
    QString handshakeURL() const { return mHandshakeURL; }
    void setHandshakeURL(const QString& url);
    // The address of the "ScrobblerHandshakeURL" setting when it is an http(s) URL, otherwise
    // Last.fm's.
    static QString handshakeURLSetting(const VLUserDefaults& defaults);

    // A copy of the last track given to playTrack.
    const QVariantMap& currentTrack() const { return mCurrentTrack; }
    Plaudex* scrobbler() const { return mScrobbler.get(); }
    VLKeychain& keychain();
    VLNetwork* network() const { return mNetwork.get(); }
    void setRelayObserver(RelayObserver observer) { mObserver = std::move(observer); }
    int endSessionCount() const { return mEndSessions; }
    const QString& oldUsername() const { return mOldUsername; }

    // $XDG_DATA_HOME/Vellicor/scrobble-queue
    static QString queueFilePath();

private:
    using Reply = std::optional<std::string>;

    void createScrobbler();
    PlaudexDelegate makeDelegate();
    void relay(const QString& operation, const QVariantMap& track = {});
    void setStatus(const char* text);
    void showStatus();
    QString statusBase() const;
    // Shows the count of plays waiting in the status line; logs it when one more waits.
    void showWaitingPlays();
    QString waitingText(std::size_t count) const;
    QString waitReason() const;
    void showWarning(bool shown);
    void setLocked(bool locked);
    QString userName() const;

    void handshakeResponseReceived(const Reply& reply);
    void scrobblerReady();
    void handshakeResponseBanned(const Reply& reply);
    void handshakeResponseBadAuth(const Reply& reply);
    void handshakeResponseFailed(const Reply& reply);
    void nowPlayingPosted(const Reply& reply);
    void nowPlayingFailed(const Reply& reply);
    void submissionPosted(const Reply& reply);
    void submissionFailed(const Reply& reply);
    void sessionEnded();
    void scrobblerError(const std::string& description);

    VLPlatform mPlatform;
    std::unique_ptr<VLKeychain> mKeychain;
    std::unique_ptr<VLReachability> mReachability;
    std::unique_ptr<VLPolkitAuthority> mAuthority;
    std::unique_ptr<VLNetwork> mNetwork;
    std::unique_ptr<Plaudex> mScrobbler;
    QString mHandshakeURL;
    QString mOldUsername;
    QVariantMap mCurrentTrack;
    RelayObserver mObserver;
    int mEndSessions = 0;
    QString mStatus;
    std::size_t mWaitingPlays = 0;
    bool mPasswordRefused = false;
    bool mServiceFailed = false;
};
