/*
 * Builds the form from top to bottom and gives the controller pointers to the switch, the
 * credential fields, the lock button, the status label and the warning sign. The controller then
 * reads and changes those widgets itself, while the choice of service is handled here and reaches
 * it as an address through setHandshakeURL. The combo box holds the address of each known service
 * as item data and keeps the entry for a free address last, where the code finds it by position.
 */
#include "VLLastfmBox.h"

#include "VLScrobbleController.h"
#include "VLScrobbleService.h"
#include "defaults/VLUserDefaults.h"
#include "images/VLImages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

const QString kEnabledKey = QStringLiteral("LastFMScrobblingEnabled");

} // namespace

VLLastfmBox::VLLastfmBox(VLScrobbleController& controller, VLUserDefaults& defaults,
                         QWidget* parent)
    : QWidget(parent), mController(controller), mDefaults(defaults)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mButton = new QCheckBox(tr("Submit played tracks"));
    mButton->setChecked(mDefaults.boolForKey(kEnabledKey));
    mController.button = mButton;
    // setChecked does not emit clicked, so this handler does not run again when the controller
    // unticks the box because a field is empty.
    connect(mButton, &QCheckBox::clicked, this, [this](bool on) {
        try {
            mDefaults.setBool(kEnabledKey, on);
        } catch (const std::exception&) {
            // Kept for this run; written with the next change.
        }
        // Comes after the setting is stored, since setupScrobbler reads that setting before it
        // logs in.
        mController.setupScrobbler(mButton);
    });
    layout->addWidget(mButton);
    auto* form = new QFormLayout;
    buildService(form);
    buildCredentials(form);
    layout->addLayout(form);
    layout->addLayout(buildStatus());
    // Locked fields read as locked, whatever the window's style.
    setStyleSheet(QStringLiteral("QLineEdit:disabled { color: palette(mid); }"));
}

void VLLastfmBox::buildService(QFormLayout* form)
{
    mService = new QComboBox;
    for (const VLScrobbleService& service : VLScrobbleService::known())
        mService->addItem(service.name, service.handshakeURL);
    mService->addItem(tr("Other server…"));
    mCustomURL = new QLineEdit;
    mCustomURL->setPlaceholderText(QStringLiteral("http://scrobbler.example.org"));
    // Before awakeFromNib the controller has no address yet, so the stored setting stands in for
    // it.
    const QString current = mController.handshakeURL().isEmpty()
                                ? VLScrobbleController::handshakeURLSetting(mDefaults)
                                : mController.handshakeURL();
    // findData gives -1 for an address that belongs to no known service; the last entry is then
    // selected and the address put in the field. With three known services count() is 4, so that
    // entry has index 3.
    int index = mService->findData(current);
    if (index < 0) {
        index = mService->count() - 1;
        mCustomURL->setText(current);
    }
    mService->setCurrentIndex(index);
    mCustomURL->setVisible(index == mService->count() - 1);
    // activated is emitted for the user's choice, not for the setCurrentIndex above, so building
    // the form does not change the service.
    connect(mService, &QComboBox::activated, this, &VLLastfmBox::serviceChosen);
    // editingFinished comes on Return and again when the field loses focus. A repeat with the same
    // address leaves the session alone, because setHandshakeURL returns early when the address in
    // use does not change.
    connect(mCustomURL, &QLineEdit::editingFinished, this, &VLLastfmBox::customURLEntered);
    form->addRow(tr("Service:"), mService);
    form->addRow(QString(), mCustomURL);
}

void VLLastfmBox::buildCredentials(QFormLayout* form)
{
    auto* user = new QLineEdit(mDefaults.stringForKey(QStringLiteral("LastFMUsername")));
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    auto* lock = new QToolButton;
    lock->setIcon(VLImages::iconNamed(QStringLiteral("NSLockUnlockedTemplate")));
    lock->setToolTip(tr("Lock or unlock the user name and password"));
    lock->setAutoRaise(true);
    mController.usernameTextField = user;
    mController.passwordTextField = password;
    mController.lockButton = lock;
    // Credentials are taken on Return, not on loss of focus, so tabbing out of a field does not
    // touch the keychain. The controller tells the senders apart by pointer: the widget passed
    // here must be the one set as its outlet.
    connect(user, &QLineEdit::returnPressed, this,
            [this, user] { mController.editKeychainItem(user); });
    connect(password, &QLineEdit::returnPressed, this,
            [this, password] { mController.editKeychainItem(password); });
    connect(lock, &QToolButton::clicked, this, [this] { mController.authenticateUser(); });
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(password);
    passwordRow->addWidget(lock);
    form->addRow(tr("User name:"), user);
    form->addRow(tr("Password:"), passwordRow);
}

QHBoxLayout* VLLastfmBox::buildStatus()
{
    auto* row = new QHBoxLayout;
    mServiceName = new QLabel;
    auto* status = new QLabel(tr("Not connected"));
    auto* warning = new QLabel;
    warning->setPixmap(VLImages::pixmapNamed(QStringLiteral("warningSign.png")));
    warning->setToolTip(tr("The service refused a request: see the log"));
    warning->hide();
    auto* showLog = new QPushButton(tr("Show Log"));
    connect(showLog, &QPushButton::clicked, this, [this] {
        // The outlet is read at each click, so the log window may be made after this box; without
        // one the click does nothing.
        if (QWidget* window = mController.logWin) {
            window->show();
            window->raise();
        }
    });
    mController.statusMessage = status;
    mController.warningSign = warning;
    row->addWidget(mServiceName);
    row->addWidget(status);
    row->addWidget(warning);
    row->addStretch();
    row->addWidget(showLog);
    showServiceName();
    return row;
}

void VLLastfmBox::serviceChosen(int index)
{
    const bool custom = index == mService->count() - 1;
    mCustomURL->setVisible(custom);
    // Choosing the free entry only opens the field: the current service stays in use until
    // customURLEntered gets an address.
    if (custom) {
        mCustomURL->setFocus();
        return;
    }
    mController.setHandshakeURL(mService->itemData(index).toString());
    showServiceName();
}

void VLLastfmBox::customURLEntered()
{
    if (mCustomURL->text().trimmed().isEmpty())
        return;
    mController.setHandshakeURL(mCustomURL->text().trimmed());
    showServiceName();
}

void VLLastfmBox::showServiceName()
{
    // The label names the address in effect, not the text typed. A bare word without a scheme, for
    // instance, makes the controller fall back to Last.fm's address, and the label then shows the
    // name for that one.
    const QString url = mController.handshakeURL().isEmpty()
                            ? VLScrobbleController::handshakeURLSetting(mDefaults)
                            : mController.handshakeURL();
    mServiceName->setText(VLScrobbleService::nameForURL(url) + QLatin1Char(':'));
}
