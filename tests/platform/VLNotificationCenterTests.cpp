/*
 * Posts notifications and records which observers are called, in what order and with what data.
 * Observers are told apart by address, so plain local integers serve as their identities.
 */
#include "notifications/VLNotificationCenter.h"

#include <gtest/gtest.h>
#include <string>

TEST(VLNotificationCenter, DeliversByNameInRegistrationOrderWithObjectAndUserInfo)
{
    VLNotificationCenter center;
    std::string seen;
    int a = 0, b = 0;
    center.addObserver(&a, "HotKey", [&](const VLNotification& n) {
        seen += "a:" + n.object.toString().toStdString() + ";";
    });
    // An empty name subscribes to all notifications, so this observer also gets "stopListening",
    // whose missing user info leaves nothing after the last colon.
    center.addObserver(&b, {}, [&](const VLNotification& n) {
        seen += "b:" + n.name.toStdString() + ":" + n.userInfo.value("k").toString().toStdString() +
                ";";
    });
    center.post("HotKey", "Vellicor", {{"k", "v"}});
    center.post("stopListening");
    EXPECT_EQ(seen, "a:Vellicor;b:HotKey:v;b:stopListening:;");
}

TEST(VLNotificationCenter, ObserverRemovedDuringDeliveryIsNotCalled)
{
    VLNotificationCenter center;
    int first = 0, second = 0, calls = 0;
    center.addObserver(&first, "n", [&](const VLNotification&) {
        ++calls;
        center.removeObserver(&second);
    });
    // Adding 100 makes a wrong call show up as 101 instead of 1.
    center.addObserver(&second, "n", [&](const VLNotification&) { calls += 100; });
    center.post("n");
    EXPECT_EQ(calls, 1);
    center.removeObserver(&first, "n");
    center.post("n");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(center.hasObservers("n"));
}
