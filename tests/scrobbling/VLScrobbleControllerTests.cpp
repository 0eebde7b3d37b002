// The scrobbling controller with its Last.fm box, against a strict Audioscrobbler server on
// 127.0.0.1 and the real keyring of the test's session bus (tests/scrobbling/with_keyring.sh).
#include "VLAudioscrobblerServer.h"
#include "VLPrivateSessionBus.h"
#include "VLScrobblingTestSupport.h"
#include "VLSystemBusStandIns.h"
#include "VLTestPlatform.h"
#include "input/VLNetwork.h"
#include "keychain/VLMemoryKeychain.h"
#include "keychain/VLSecretServiceKeychain.h"
#include "log/VLLog.h"
#include "polkit/VLPolkitAuthority.h"
#include "scrobbling/VLLastfmBox.h"
#include "scrobbling/VLScrobbleController.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <plaudex/Plaudex.h>

namespace
{

const QString kUser = QStringLiteral("ana");
const QString kPassword = QStringLiteral("s3cret-Pa55");
// Has to equal the item the controller stores its password under: the tests use it to look up,
// plant and remove that entry. It is built from kUser, which must stay defined above it.
const VLKeychainItem kItem{QStringLiteral("application password"),
                           QStringLiteral("LastFM (Vellicor)"), kUser};

// Wires a controller to a local server, test defaults and a clock moved by hand. Tests call
// start() themselves, so that they can prepare the defaults first. Network traffic is real and
// asynchronous, hence the waits, while playing time passes only through services.clock. The
// members are destroyed from the bottom up: the box goes before the controller it refers to, and
// both go before the log view, the server and the services.
class VLScrobbleControllerTest : public ::testing::Test
{
protected:
    VLScrobbleControllerTest()
    {
        // Set before a controller exists, so that its logins go to the local server and not to the
        // public default address.
        services.defaults.setObject(QStringLiteral("ScrobblerHandshakeURL"), server.handshakeURL());
        services.defaults.setBool(QStringLiteral("LastFMScrobblingEnabled"), true);
    }
    ~VLScrobbleControllerTest() override
    {
        // The keyring outlives the fixture, so a password stored by one test would still be there
        // for the next. Runs without the keyring leave the Secret Service alone.
        if (qEnvironmentVariableIsSet("VL_TEST_KEYRING"))
            VLSecretServiceKeychain().removeItem(kItem);
    }

    // Builds the controller with the box and the log as the program does, over the keyring of
    // the test's bus, or over `keychain`.
    void start(std::unique_ptr<VLKeychain> keychain = nullptr)
    {
        if (!keychain) {
            // GTEST_SKIP returns from start() alone, not from the test. A test that calls start()
            // without a keychain must check IsSkipped() and return, or it would go on with a null
            // controller.
            if (!qEnvironmentVariableIsSet("VL_TEST_KEYRING"))
                GTEST_SKIP() << "needs the keyring of with_keyring.sh";
            keychain = std::make_unique<VLSecretServiceKeychain>();
        }
        build();
        // The chosen keychain is in place before awakeFromNib() runs.
        controller->setKeychain(std::move(keychain));
        controller->awakeFromNib();
    }
    // The controller with the desktop's keychain, as the program makes it.
    void build()
    {
        controller = std::make_unique<VLScrobbleController>(services.platform());
        auto manual = std::make_unique<VLManualReachability>();
        // Taken before the move, which empties `manual`. The tests report network changes through
        // this pointer, and each build() points it at the new object.
        reachability = manual.get();
        controller->setReachability(std::move(manual));
        controller->logView = &logView;
        // Built last because it works on the finished controller. Tests that build several
        // controllers reset the box first for the same reason.
        box = std::make_unique<VLLastfmBox>(*controller, services.defaults);
    }

    void enterCredentials(const QString& user, const QString& password)
    {
        controller->usernameTextField->setText(user);
        controller->passwordTextField->setText(password);
        // Stands for pressing Return in the password field, which stores the password and logs in.
        // Passing the user name field instead would start no login.
        controller->editKeychainItem(controller->passwordTextField);
    }

    QString status() const { return controller->statusMessage->text(); }
    bool warningShown() const { return !controller->warningSign->isHidden(); }
    QString logText() const { return logView.toPlainText(); }
    // Searches the whole log, so a text that is already there from an earlier step returns at
    // once. Clear the log, or wait on something else, when the same line is expected twice.
    bool waitForLog(const QString& text)
    {
        return runUntil([&] { return logText().contains(text); });
    }
    // `length` is in seconds, the unit in which the tests advance the clock. There is no track
    // number; a test that needs one inserts "number" itself.
    static QVariantMap track(const QString& name, int length)
    {
        return {{QStringLiteral("name"), name},
                {QStringLiteral("artist"), QStringLiteral("Mr. Scruff")},
                {QStringLiteral("album"), QStringLiteral("Ninja Tuna")},
                {QStringLiteral("length"), length}};
    }

    VLTestPlatform services;
    VLAudioscrobblerServer server{kUser, kPassword};
    QPlainTextEdit logView;
    std::unique_ptr<VLScrobbleController> controller;
    std::unique_ptr<VLLastfmBox> box;
    VLManualReachability* reachability = nullptr;
};

TEST_F(VLScrobbleControllerTest, ReturnInThePasswordFieldStoresLocksAndLogsIn)
{
    start();
    if (IsSkipped())
        return;
    controller->usernameTextField->setText(kUser);
    controller->editKeychainItem(controller->usernameTextField);
    EXPECT_EQ(server.handshakes(), 0) << "Return in the user name field only moves the focus";

    enterCredentials(kUser, kPassword);
    // Read through a new keychain object, so the password must have reached the keyring itself.
    EXPECT_EQ(VLSecretServiceKeychain().findPassword(kItem), kPassword);
    EXPECT_EQ(services.defaults.stringForKey(QStringLiteral("LastFMUsername")), kUser);
    // Storing, saving the name and locking are done by the time enterCredentials() returns; only
    // the login needs the wait below.
    EXPECT_FALSE(controller->usernameTextField->isEnabled());
    EXPECT_FALSE(controller->passwordTextField->isEnabled());
    ASSERT_TRUE(waitForLog(QStringLiteral("Logged in as ana")));
    EXPECT_EQ(status(), QStringLiteral("Connected"));
    EXPECT_FALSE(warningShown());
    EXPECT_TRUE(controller->scrobbler()->isConnected());
}

TEST_F(VLScrobbleControllerTest, ATrackPlayedPastItsPointArrivesAsOneSubmission)
{
    start();
    if (IsSkipped())
        return;
    enterCredentials(kUser, kPassword);
    ASSERT_TRUE(waitForLog(QStringLiteral("Logged in as ana")));

    controller->playTrack(track(QStringLiteral("Kalimba"), 200));
    ASSERT_TRUE(waitForLog(QStringLiteral("Now Playing: Kalimba (Mr. Scruff)")));
    // 120 of 200 seconds is more than half of the track, enough for it to count. The clock is
    // moved by hand, so the test takes no such time.
    services.clock.advance(120);
    controller->stop();
    ASSERT_TRUE(waitForLog(QStringLiteral("Submitted song")));

    const auto submissions = server.submissions();
    // ASSERT, because front() on an empty list would be undefined behaviour.
    ASSERT_EQ(submissions.size(), 1u);
    const QUrlQuery& fields = submissions.front().fields;
    // FullyDecoded compares plain text, whatever percent-encoding the query still holds.
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("t[0]"), QUrl::FullyDecoded), "Kalimba");
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("a[0]"), QUrl::FullyDecoded), "Mr. Scruff");
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("b[0]"), QUrl::FullyDecoded), "Ninja Tuna");
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("l[0]")), "200");
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("o[0]")), "P");
}

TEST_F(VLScrobbleControllerTest, TheServiceRefusalsShowInTheStatusLineAndTheLog)
{
    struct Case {
        const char* password;
        bool banned;
        const char* logLine;
    };
    const Case cases[] = {
        {"wrong", false, "Bad authentication. Check username and password."},
        {"s3cret-Pa55", true, "User ana is BANNED!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        // A server for each case, since ban() cannot be undone and the fixture's server should
        // stay as it is.
        VLAudioscrobblerServer refusing(kUser, kPassword);
        if (c.banned)
            refusing.ban();
        services.defaults.setObject(QStringLiteral("ScrobblerHandshakeURL"),
                                    refusing.handshakeURL());
        logView.clear();
        // A memory keychain needs no session keyring, so these cases run anywhere and start
        // without a stored password.
        start(std::make_unique<VLMemoryKeychain>());
        enterCredentials(kUser, QString::fromLatin1(c.password));
        ASSERT_TRUE(waitForLog(QString::fromLatin1(c.logLine)));
        EXPECT_EQ(status(), QStringLiteral("Not connected"));
        EXPECT_TRUE(warningShown());
        // The box refers to the controller, so it goes first. Both are gone before `refusing` is
        // destroyed at the end of the pass.
        box.reset();
        controller.reset();
    }
}

TEST_F(VLScrobbleControllerTest, TurningTheBoxOnWithAnEmptyFieldAlertsAndTurnsItOff)
{
    // The fixture turns scrobbling on; here it has to start off so that the click below turns it
    // on.
    services.defaults.setBool(QStringLiteral("LastFMScrobblingEnabled"), false);
    start(std::make_unique<VLMemoryKeychain>());
    // Only the name is filled in. The password field stays empty, which is what the alert is
    // about.
    controller->usernameTextField->setText(kUser);
    box->button()->click();
    ASSERT_EQ(services.alerts.alertsShown().size(), 1u);
    EXPECT_EQ(services.alerts.alertsShown().front().text,
              QStringLiteral("Please fill in both fields and try again."));
    // The click had checked the button, so an unchecked one shows that it was put back, along with
    // the stored setting.
    EXPECT_FALSE(box->button()->isChecked());
    EXPECT_FALSE(services.defaults.boolForKey(QStringLiteral("LastFMScrobblingEnabled")));
    EXPECT_EQ(server.handshakes(), 0);
}

TEST_F(VLScrobbleControllerTest, TurningTheBoxOffWhileConnectedLogsOut)
{
    start(std::make_unique<VLMemoryKeychain>());
    enterCredentials(kUser, kPassword);
    ASSERT_TRUE(waitForLog(QStringLiteral("Logged in as ana")));
    // A successful login leaves the sign hidden. Showing it by hand makes the later check prove
    // that logging out hides it.
    controller->warningSign->show();
    // The fixture stored the setting as on, so this click turns it off.
    box->button()->click();
    EXPECT_FALSE(services.defaults.boolForKey(QStringLiteral("LastFMScrobblingEnabled")));
    ASSERT_TRUE(waitForLog(QStringLiteral("Logged out")));
    EXPECT_EQ(status(), QStringLiteral("Not connected"));
    EXPECT_FALSE(warningShown());
    EXPECT_FALSE(controller->scrobbler()->isConnected());
}

TEST_F(VLScrobbleControllerTest, TheNetworkComingUpLogsInWithTheStoredNameAndPassword)
{
    // Has to be stored before start(), which fills the name field from it.
    services.defaults.setObject(QStringLiteral("LastFMUsername"), kUser);
    start();
    if (IsSkipped())
        return;
    // Added once the controller is already set up, so the password found below was read when the
    // network came up, not at the start.
    ASSERT_TRUE(VLSecretServiceKeychain().addItem(kItem, kPassword));
    EXPECT_EQ(controller->usernameTextField->text(), kUser);

    // The manual report is delivered within the call, so the log line and the filled, locked field
    // are checked without waiting. Only the login has to cross the network.
    reachability->report(VLReachabilityReachable);
    EXPECT_TRUE(logText().contains(QStringLiteral("Connected to internet")));
    EXPECT_EQ(controller->passwordTextField->text(), kPassword);
    EXPECT_FALSE(controller->passwordTextField->isEnabled());
    ASSERT_TRUE(waitForLog(QStringLiteral("Logged in as ana")));

    services.workspace.notificationCenter().post(VLWorkspaceWillSleepNotification);
    EXPECT_TRUE(logText().contains(QStringLiteral("Machine will sleep")));
    ASSERT_TRUE(waitForLog(QStringLiteral("Logged out")));
    // The log already holds one "Connected to internet" from before the sleep, so a count of 1
    // means that this report added none.
    reachability->report(VLReachabilityReachable);
    EXPECT_EQ(logText().count(QStringLiteral("Connected to internet")), 1)
        << "reports while asleep are ignored";
}

TEST_F(VLScrobbleControllerTest, PlaysWaitWhileTheServiceIsDownAndGoOutWhenItAnswers)
{
    start(std::make_unique<VLMemoryKeychain>());
    server.setDown(true);
    // The network is up but no name or password has been entered, so no login is tried yet.
    reachability->report(VLReachabilityReachable);

    // Played before any login: the play waits.
    controller->playTrack(track(QStringLiteral("Kalimba"), 200));
    // 150 of 200 seconds is far enough for the track to count, so stop() leaves a play to be sent.
    // With no session it goes into the queue.
    services.clock.advance(150);
    controller->stop();
    EXPECT_EQ(status(), QStringLiteral("Not connected\n1 play waiting to be sent (not logged in)"));
    EXPECT_TRUE(logText().contains(QStringLiteral("1 play waiting to be sent (not logged in)")));

    // The login meets the service in maintenance; a numbered track starts meanwhile.
    enterCredentials(kUser, kPassword);
    // The server answers 503 while down. The play stays queued and only the reason in the status
    // line changes, from "not logged in" to "the service unreachable".
    ASSERT_TRUE(waitForLog(QStringLiteral("General failure, please try again later.")));
    EXPECT_EQ(status(),
              QStringLiteral("Not connected\n1 play waiting to be sent (the service unreachable)"));
    QVariantMap numbered = track(QStringLiteral("Fresh Fruit"), 300);
    numbered.insert(QStringLiteral("number"), 4);
    // Starts with no session, so its now-playing notice cannot go out yet. It has to be sent after
    // the login, while the track still plays.
    controller->playTrack(numbered);

    // The service is back: the retry a minute later logs in, sends the play and announces the
    // track that plays.
    server.setDown(false);
    // The server is back before the clock reaches the retry; in the other order the retry would
    // meet another 503. The new track is then 60 of its 300 seconds in.
    services.clock.advance(60);
    ASSERT_TRUE(waitForLog(QStringLiteral("Submitted song")));
    ASSERT_TRUE(waitForLog(QStringLiteral("Now Playing: Fresh Fruit (Mr. Scruff)")));
    EXPECT_EQ(status(), QStringLiteral("Connected"));
    // One submission so far: "Fresh Fruit" is still playing and is not sent until it stops.
    ASSERT_EQ(server.submissions().size(), 1u);
    EXPECT_EQ(server.submissions()[0].fields.queryItemValue(QStringLiteral("t[0]")), "Kalimba");
    ASSERT_EQ(server.nowPlaying().size(), 1u);
    // The notice names the track number "n", while the submission below uses the indexed "n[0]".
    EXPECT_EQ(server.nowPlaying()[0].queryItemValue(QStringLiteral("n")), "4");

    // With the 60 seconds above this makes 360, past the track's 300, so stopping it yields the
    // second submission.
    services.clock.advance(300);
    controller->stop();
    ASSERT_TRUE(runUntil([&] { return server.submissions().size() == 2; }));
    EXPECT_EQ(server.submissions()[1].fields.queryItemValue(QStringLiteral("n[0]")), "4");
}

TEST_F(VLScrobbleControllerTest, ARefusedPasswordIsNotTriedAgainUntilTheUserEntersOne)
{
    start(std::make_unique<VLMemoryKeychain>());
    reachability->report(VLReachabilityReachable);
    // This is the single refused handshake that the count further down allows for.
    enterCredentials(kUser, QStringLiteral("wrong"));
    ASSERT_TRUE(waitForLog(QStringLiteral("Bad authentication.")));
    controller->playTrack(track(QStringLiteral("Kalimba"), 200));
    services.clock.advance(150);
    controller->stop();
    EXPECT_EQ(status(),
              QStringLiteral("Not connected\n1 play waiting to be sent (the password refused)"));

    // The network comes back, the machine wakes, hours pass: no login with that password.
    reachability->report(VLReachabilityConnectionRequired);
    reachability->report(VLReachabilityReachable);
    services.workspace.notificationCenter().post(VLWorkspaceDidWakeNotification);
    services.clock.advance(5 * 3600);
    EXPECT_TRUE(logText().contains(
        QStringLiteral("Not logging in again with the refused password: enter the password")));
    // Nothing in flight means that the handshake count below is final. Without this check a
    // request still on its way could be missed.
    EXPECT_EQ(controller->scrobbler()->exchangesInFlight(), 0u);
    EXPECT_EQ(server.handshakes(), 1);

    // Entering a password lifts the block. The second handshake succeeds, and the play queued
    // above goes out without being played again.
    enterCredentials(kUser, kPassword);
    ASSERT_TRUE(runUntil([&] { return server.submissions().size() == 1; }));
    EXPECT_EQ(server.handshakes(), 2);
}

TEST_F(VLScrobbleControllerTest, ThePasswordIsWrittenNowhereInTheClear)
{
    start();
    if (IsSkipped())
        return;
    QStringList lines;
    // Collects the program's log lines next to those of the log view. It is installed before the
    // credentials are entered, so the login falls within what is searched.
    VLSetLogSink([&lines](const QString& line) { lines.append(line); });
    VLSetLogType(3);
    enterCredentials(kUser, kPassword);
    ASSERT_TRUE(waitForLog(QStringLiteral("Logged in as ana")));
    controller->playTrack(track(QStringLiteral("Kalimba"), 200));
    services.clock.advance(150);
    controller->endSession();
    VLSetLogType(0);
    // The sink refers to the local `lines`, so it is removed before that list goes out of scope.
    VLSetLogSink(nullptr);

    EXPECT_FALSE(logText().contains(kPassword));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(kPassword));
    for (const QString& path : {services.defaults.path(), VLScrobbleController::queueFilePath()}) {
        QFile file(path);
        // A file that cannot be opened, such as a queue file that was never written, holds nothing
        // to search and is passed over.
        if (file.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(file.readAll().contains(kPassword.toUtf8())) << path.toStdString();
        }
    }
}

TEST_F(VLScrobbleControllerTest, WithoutAKeyringThePasswordLivesForThisRunAndStillScrobbles)
{
    start(std::make_unique<VLMemoryKeychain>());
    enterCredentials(kUser, kPassword);
    ASSERT_TRUE(waitForLog(QStringLiteral("Logged in as ana")));
    controller->playTrack(track(QStringLiteral("Kalimba"), 200));
    services.clock.advance(150);
    controller->stop();
    // The submission is awaited on the server's side, which proves that the play arrived and not
    // just that the log says so.
    ASSERT_TRUE(runUntil([&] { return server.submissions().size() == 1; }));
}

TEST_F(VLScrobbleControllerTest, TheLockButtonUnlocksOnlyWhenPolkitSaysSo)
{
    enum class Authority { grants, refuses, absent };
    for (const Authority authority : {Authority::grants, Authority::refuses, Authority::absent}) {
        SCOPED_TRACE(int(authority));
        VLPrivateSessionBus systemBus;
        ASSERT_TRUE(systemBus.isRunning());
        // Stays empty for `absent`: nobody on the bus then answers for polkit. Declared after the
        // bus, so it is destroyed before it.
        std::optional<VLPolkitStandIn> polkit;
        if (authority != Authority::absent)
            polkit.emplace(systemBus.connect(QStringLiteral("polkit")),
                           authority == Authority::grants);
        start(std::make_unique<VLMemoryKeychain>());
        // Put in after start() and before authenticateUser(), so that the request goes to the
        // private bus and not to the machine's own polkit.
        controller->setAuthority(
            std::make_unique<VLPolkitAuthority>(systemBus.connect(QStringLiteral("program"))));
        enterCredentials(kUser, kPassword);
        // Entering the password locks the fields. Without this the unlocking below would prove
        // nothing.
        ASSERT_FALSE(controller->passwordTextField->isEnabled());
        // The login's own status line must not land after the unlock's.
        ASSERT_TRUE(runUntil([&] { return status() == QStringLiteral("Connected"); }));

        controller->authenticateUser();
        if (authority == Authority::grants) {
            ASSERT_TRUE(runUntil([&] { return controller->passwordTextField->isEnabled(); }));
            EXPECT_TRUE(controller->usernameTextField->isEnabled());
        } else if (authority == Authority::refuses) {
            ASSERT_TRUE(runUntil([&] { return polkit->actionsChecked().size() == 1; }));
            // A refusal changes nothing that could be waited for. Ten rounds of events give the
            // reply time to arrive, so that the field is found locked after the answer and not
            // just before it.
            for (int turn = 0; turn < 10; ++turn) // the refusal's way back
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            EXPECT_FALSE(controller->passwordTextField->isEnabled());
        } else {
            ASSERT_TRUE(waitForLog(QStringLiteral("Cannot unlock the credentials")));
            EXPECT_EQ(status(), QStringLiteral("Cannot unlock: no polkit authentication agent"));
            EXPECT_FALSE(controller->passwordTextField->isEnabled());
        }
        if (polkit) {
            EXPECT_EQ(polkit->actionsChecked(),
                      QStringList{QStringLiteral("org.vellicor.Vellicor.unlock-credentials")});
            EXPECT_EQ(polkit->lastFlags(), 1u) << "the agent may ask for the password";
        }
        // The controller holds an authority connected to this pass's bus, so it is dropped before
        // the bus goes.
        box.reset();
        controller.reset();
    }
}

using VLScrobbleControllerWithoutService = VLScrobbleControllerTest;

// The alias reuses the fixture under a second suite name, which lets a test filter pick this test
// for the bus without a Secret Service.
TEST_F(VLScrobbleControllerWithoutService, TheStatusLineSaysThePasswordIsKeptForThisRun)
{
    if (!qEnvironmentVariableIsSet("VL_TEST_NO_KEYRING"))
        GTEST_SKIP() << "runs as vl_keychain_without_service, on a bus with no Secret Service";
    // build() without setKeychain() leaves the controller with the keychain it chose itself.
    // start() would replace it and hide the fallback tested here.
    build();
    controller->awakeFromNib();
    enterCredentials(kUser, kPassword);
    const QString note =
        QStringLiteral("No keyring (Secret Service): the password is kept for this run only");
    EXPECT_TRUE(logText().contains(note));
    ASSERT_TRUE(waitForLog(QStringLiteral("Logged in as ana")));
    EXPECT_FALSE(controller->keychain().isPersistent());
}

TEST_F(VLScrobbleControllerTest, ChoosingAnotherServiceLogsInThere)
{
    start(std::make_unique<VLMemoryKeychain>());
    enterCredentials(kUser, kPassword);
    ASSERT_TRUE(waitForLog(QStringLiteral("Logged in as ana")));

    // Holds the same account, so the name and password already entered are valid there too.
    VLAudioscrobblerServer other(kUser, kPassword);
    controller->setHandshakeURL(other.handshakeURL());
    EXPECT_EQ(services.defaults.stringForKey(QStringLiteral("ScrobblerHandshakeURL")),
              other.handshakeURL());
    // No credentials are entered again: changing the address is enough to start a login at the
    // other server.
    ASSERT_TRUE(runUntil([&] { return other.handshakes() == 1; }));
    // The handshake is counted before its reply is sent, so the status line needs a wait of its
    // own.
    ASSERT_TRUE(runUntil([&] { return status() == QStringLiteral("Connected"); }));
    // Still the one login from the start, so the change of service did not contact the old server
    // again with a handshake.
    EXPECT_EQ(server.handshakes(), 1);
}

TEST(VLScrobbleControllerSetting, TheHandshakeAddressIsLastfmUnlessAnHttpURLIsSet)
{
    // Both http and https addresses are kept as written, with port and path. Another scheme, or
    // text that is no address, gives the default.
    const std::pair<const char*, const char*> cases[] = {
        {"", "http://post.audioscrobbler.com"},
        {"http://turtle.libre.fm", "http://turtle.libre.fm"},
        {"https://127.0.0.1:8080/scrobble", "https://127.0.0.1:8080/scrobble"},
        {"file:///etc/passwd", "http://post.audioscrobbler.com"},
        {"not a url", "http://post.audioscrobbler.com"},
    };
    VLTestPlatform services;
    for (const auto& [setting, expected] : cases) {
        services.defaults.setObject(QStringLiteral("ScrobblerHandshakeURL"),
                                    QString::fromLatin1(setting));
        // Reads the setting through a static function, so no controller is built and nothing is
        // contacted at the public addresses in the table.
        EXPECT_EQ(VLScrobbleController::handshakeURLSetting(services.defaults),
                  QString::fromLatin1(expected))
            << setting;
    }
}

} // namespace
