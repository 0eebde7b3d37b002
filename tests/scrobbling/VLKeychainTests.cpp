// The keychain against a real gnome-keyring-daemon on the test's own session bus
// (with_keyring.sh), and the fallback on a bus with no Secret Service
// (vl_keychain_without_service).
#include "keychain/VLMemoryKeychain.h"
#include "keychain/VLSecretServiceKeychain.h"

#include <gtest/gtest.h>

namespace
{

// Kind and service are fixed, so two items made here differ by account alone. The account is read
// as UTF-8, which "bø" needs.
VLKeychainItem item(const char* account)
{
    return {QStringLiteral("application password"), QStringLiteral("LastFM (Vellicor)"),
            QString::fromUtf8(account)};
}

// The same contract for the keyring and for memory.
void checkStoreReadChangeRemove(VLKeychain& keychain)
{
    const VLKeychainItem ana = item("ana");
    // An account outside ASCII, like the password with "ä" below, shows that text survives the way
    // into the store and back.
    const VLKeychainItem bo = item("bø");
    EXPECT_FALSE(keychain.itemExists(ana));
    EXPECT_EQ(keychain.findPassword(ana), std::nullopt);
    EXPECT_FALSE(keychain.changePassword(ana, QStringLiteral("x"))) << "no item to change";

    // ASSERT rather than EXPECT: the checks that follow mean nothing unless both items were
    // stored.
    ASSERT_TRUE(keychain.addItem(ana, QStringLiteral("first pässword")));
    ASSERT_TRUE(keychain.addItem(bo, QStringLiteral("other")));
    EXPECT_TRUE(keychain.itemExists(ana));
    EXPECT_EQ(keychain.findPassword(ana), QStringLiteral("first pässword"));

    ASSERT_TRUE(keychain.changePassword(ana, QStringLiteral("second")));
    EXPECT_EQ(keychain.findPassword(ana), QStringLiteral("second"));
    EXPECT_EQ(keychain.findPassword(bo), QStringLiteral("other")) << "accounts are apart";
    // Same service and account as `ana`, which is still stored here, so a match could only come
    // from ignoring the kind.
    VLKeychainItem otherKind = ana;
    otherKind.kind = QStringLiteral("Other (Vellicor)");
    EXPECT_FALSE(keychain.itemExists(otherKind));

    EXPECT_TRUE(keychain.removeItem(ana));
    EXPECT_FALSE(keychain.itemExists(ana));
    EXPECT_EQ(keychain.findPassword(bo), QStringLiteral("other"));
    // Leaves the store without either item, as the first checks expect to find it when the
    // contract runs again on the same keyring.
    EXPECT_TRUE(keychain.removeItem(bo));
}

TEST(VLKeychain, TheSecretServiceStoresReadsChangesAndRemovesItems)
{
    if (!qEnvironmentVariableIsSet("VL_TEST_KEYRING"))
        GTEST_SKIP() << "needs the keyring of with_keyring.sh";
    ASSERT_TRUE(VLSecretServiceKeychain::serviceAvailable());
    // Goes through the factory the program uses. The persistence check proves that it chose the
    // keyring and not the memory fallback before the contract runs.
    std::unique_ptr<VLKeychain> keychain = VLKeychain::desktopKeychain();
    ASSERT_TRUE(keychain->isPersistent());
    checkStoreReadChangeRemove(*keychain);
}

TEST(VLKeychain, AnItemOutlivesTheObjectThatStoredIt)
{
    if (!qEnvironmentVariableIsSet("VL_TEST_KEYRING"))
        GTEST_SKIP() << "needs the keyring of with_keyring.sh";
    // Each statement makes its own temporary keychain, destroyed at the semicolon. The password
    // read on the next line can therefore not come from a cache inside the object that stored it.
    ASSERT_TRUE(VLSecretServiceKeychain().addItem(item("carla"), QStringLiteral("kept")));
    EXPECT_EQ(VLSecretServiceKeychain().findPassword(item("carla")), QStringLiteral("kept"));
    EXPECT_TRUE(VLSecretServiceKeychain().removeItem(item("carla")));
}

TEST(VLKeychain, MemoryKeepsTheSameContractForThisRun)
{
    VLMemoryKeychain keychain;
    EXPECT_FALSE(keychain.isPersistent());
    checkStoreReadChangeRemove(keychain);
}

TEST(VLKeychainWithoutService, TheDesktopKeychainFallsBackToMemory)
{
    if (!qEnvironmentVariableIsSet("VL_TEST_NO_KEYRING"))
        GTEST_SKIP() << "runs as vl_keychain_without_service, on a bus with no Secret Service";
    EXPECT_FALSE(VLSecretServiceKeychain::serviceAvailable());
    std::unique_ptr<VLKeychain> keychain = VLKeychain::desktopKeychain();
    // Not persistent, yet storing and reading still have to work within the run.
    EXPECT_FALSE(keychain->isPersistent());
    EXPECT_TRUE(keychain->addItem(item("ana"), QStringLiteral("p")));
    EXPECT_EQ(keychain->findPassword(item("ana")), QStringLiteral("p"));
}

} // namespace
