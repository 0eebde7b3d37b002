#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class VLScrobbleController;
class VLUserDefaults;

// The Last.fm part of the preferences window: the scrobble service (Last.fm, Libre.fm,
// ListenBrainz or an address of the user's), the user name and password with their lock button,
// the scrobbling switch, the status line with its warning sign and a button that opens the log.
// It sets the controller's outlets to its own widgets and wires them to the controller's
// actions; the controller and the defaults outlive it. Main thread only.
class VLLastfmBox : public QWidget
{
    Q_OBJECT
public:
    VLLastfmBox(VLScrobbleController& controller, VLUserDefaults& defaults,
                QWidget* parent = nullptr);

    // The scrobbling switch (its value is the setting "LastFMScrobblingEnabled").
    QCheckBox* button() const { return mButton; }

private:
    void buildService(QFormLayout* form);
    void buildCredentials(QFormLayout* form);
    QHBoxLayout* buildStatus();
    void serviceChosen(int index);
    void customURLEntered();
    void showServiceName();

    VLScrobbleController& mController;
    VLUserDefaults& mDefaults;
    QComboBox* mService = nullptr;
    QLineEdit* mCustomURL = nullptr;
    QLabel* mServiceName = nullptr;
    QCheckBox* mButton = nullptr;
};
