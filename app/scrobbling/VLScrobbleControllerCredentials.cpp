// The Last.fm credentials: the check box, the two fields, the lock button and the keychain.
#include "VLScrobbleController.h"
#include "alerts/VLAlert.h"
#include "defaults/VLUserDefaults.h"
#include "images/VLImages.h"
#include "keychain/VLKeychain.h"
#include "polkit/VLPolkitAuthority.h"
#include "text/VLFormat.h"
#include "text/VLLocalized.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <plaudex/Plaudex.h>

namespace
{

// Only the account differs between items, so each user name has its own password entry, and a new
// name does not overwrite the entry of the old one.
VLKeychainItem lastfmItem(const QString& account)
{
    return {QStringLiteral("application password"), QStringLiteral("LastFM (Vellicor)"), account};
}

} // namespace

QString VLScrobbleController::userName() const
{
    return usernameTextField ? usernameTextField->text() : QString();
}

// The locked state is kept in the fields themselves: authenticateUser later asks whether the
// password field is enabled.
void VLScrobbleController::setLocked(bool locked)
{
    if (lockButton)
        lockButton->setIcon(VLImages::iconNamed(locked ? QStringLiteral("NSLockLockedTemplate")
                                                       : QStringLiteral("NSLockUnlockedTemplate")));
    for (QLineEdit* field : {passwordTextField, usernameTextField})
        if (field)
            field->setEnabled(!locked);
}

// Looks up the stored password for the name in the field and logs in with it. Within this method
// only the check box can end the session, raise the alert or clear an earlier refusal; calls from
// other senders just return when something is missing. The login needs a session, the setting
// switched on and no refused password.
void VLScrobbleController::setupScrobbler(const void* sender)
{
    const bool fromCheckBox = button && sender == button;
    if (fromCheckBox && !button->isChecked()) {
        endSession();
        return;
    }
    if (fromCheckBox)
        mPasswordRefused = false;
    const QString user = userName();
    if (fromCheckBox &&
        (user.isEmpty() || !passwordTextField || passwordTextField->text().isEmpty())) {
        VLAlert(mPlatform.alerts, VLLocalized("Please fill in both fields and try again."));
        try {
            // The box's click handler has already stored true, so the setting is taken back
            // together with the tick. Otherwise a later call from the network monitor would find
            // scrobbling switched on.
            mPlatform.defaults.setBool(QStringLiteral("LastFMScrobblingEnabled"), false);
        } catch (const std::exception&) {
            // Kept for this run; written with the next change.
        }
        button->setChecked(false);
        return;
    }
    const VLKeychainItem item = lastfmItem(user);
    VLKeychain& store = keychain();
    // The login uses the password from the keychain, not the text in the field. When none is
    // stored for this name, the fields are opened for typing and no login is made.
    std::optional<QString> password;
    if (store.itemExists(item))
        password = store.findPassword(item);
    if (!password) {
        setLocked(false);
        return;
    }
    if (passwordTextField)
        passwordTextField->setText(*password);
    // Done before the checks below, so the fields are filled and locked for a stored password even
    // when scrobbling is off.
    setLocked(true);
    if (!mScrobbler || !mPlatform.defaults.boolForKey(QStringLiteral("LastFMScrobblingEnabled")))
        return;
    if (mPasswordRefused) {
        // The same password would be refused again: no login until the user changes something.
        log(VLLocalized("Not logging in again with the refused password: enter the password to "
                        "try again"));
        return;
    }
    mScrobbler->loginWithUsername(user.toStdString(), password->toStdString());
}

// Return in the name field only moves the focus to the password; Return in the password field, or
// the lock button while the fields are open, stores the pair and goes on to the login.
void VLScrobbleController::editKeychainItem(const void* sender)
{
    if (usernameTextField && sender == usernameTextField) {
        if (passwordTextField)
            passwordTextField->setFocus();
        return;
    }
    if (lockButton)
        lockButton->setIcon(VLImages::iconNamed(QStringLiteral("NSLockUnlockedTemplate")));
    const QString user = userName();
    const QString password = passwordTextField ? passwordTextField->text() : QString();
    // An empty field stores nothing, so it cannot replace a password already in the keychain.
    if (password.isEmpty())
        return;
    mOldUsername = user;
    try {
        // The name (never the password) is kept, so that the next start can log in by itself.
        mPlatform.defaults.setObject(QStringLiteral("LastFMUsername"), user);
    } catch (const std::exception&) {
        // Kept for this run; written with the next change.
    }
    const VLKeychainItem item = lastfmItem(user);
    VLKeychain& store = keychain();
    // A keychain that refuses the change raises an alert but does not end the method:
    // setupScrobbler then works with whatever the keychain holds.
    if (store.itemExists(item)) {
        if (!store.changePassword(item, password))
            VLAlert(mPlatform.alerts, VLLocalized("Could not modify keychain item"));
    } else if (!store.addItem(item, password)) {
        VLAlert(mPlatform.alerts, VLLocalized("Could not add item to keychain"));
    }
    // Has to come before setupScrobbler, which would otherwise log the refusal and return.
    mPasswordRefused = false;
    setupScrobbler(this);
}

void VLScrobbleController::authenticateUser()
{
    // An enabled password field means the credentials are unlocked, so the button stores what was
    // typed, and setupScrobbler locks the fields again once it finds the password. A disabled
    // field means the user must be authorized first.
    if (passwordTextField && passwordTextField->isEnabled()) {
        editKeychainItem(lockButton);
        return;
    }
    if (!mAuthority)
        mAuthority = std::make_unique<VLPolkitAuthority>();
    mAuthority->authenticate(
        VLPolkitAuthority::unlockCredentialsAction(),
        [this](VLPolkitAuthority::Answer answer, const QString& reason) {
            if (answer == VLPolkitAuthority::Answer::unavailable) {
                // Fails closed: without an authority to ask, the fields stay locked.
                setStatus("Cannot unlock: no polkit authentication agent");
                log(VLFormat(VLLocalized("Cannot unlock the credentials: %@"), reason));
                return;
            }
            // Any other answer leaves the fields locked without a message; only a missing
            // authority is reported in the status line and the log.
            if (answer != VLPolkitAuthority::Answer::authorized)
                return;
            setLocked(false);
            if (passwordTextField)
                passwordTextField->setFocus();
        });
}
