/*
 * Checks decisions taken as the program starts: whether the system version is accepted, how the
 * scroll bar setting is forced, and which library was named on the command line. The cases work on
 * fresh test defaults, mostly filled by turning an argument list into the argument domain, and
 * then call the entry function on them.
 */
#include "VLTestPlatform.h"
#include "core/VLCommandLine.h"
#include "core/VLProcessEntry.h"
#include "system/VLSystemVersion.h"

#include <gtest/gtest.h>

namespace
{

TEST(VLProcessEntry, SystemVersionGate)
{
    struct Case {
        const char* argument;
        bool starts;
    };
    // The limit lies between 0x104F, the highest value refused here, and 0x1050, the lowest
    // accepted.
    for (const Case& c : {Case{"0x104F", false}, Case{"0x1039", false}, Case{"0x1050", true},
                          Case{"0x1058", true}, Case{"0x1062", true}}) {
        SCOPED_TRACE(c.argument);
        // Built anew for each case, so an alert counted below belongs to this case alone.
        VLTestPlatform services;
        services.defaults.setArgumentDomain(VLUserDefaults::argumentDomainFromArguments(
            {QStringLiteral("vellicor"), QStringLiteral("-SystemVersion"),
             QString::fromLatin1(c.argument)}));
        EXPECT_EQ(VLCheckSystemVersion(VLSystemVersion(services.defaults), services.alerts),
                  c.starts);
        if (c.starts) {
            EXPECT_TRUE(services.alerts.alertsShown().empty());
        } else {
            ASSERT_EQ(services.alerts.alertsShown().size(), 1u);
            const VLAlertRequest& alert = services.alerts.alertsShown().front();
            EXPECT_EQ(alert.style, VLAlertRequest::Style::Warning);
            EXPECT_EQ(alert.title, QStringLiteral("Sorry..."));
            EXPECT_EQ(alert.text, QStringLiteral("Vellicor requires Mac OS X 10.5 or later."));
        }
    }
}

TEST(VLProcessEntry, ScrollBarsAreSingleForTheRunOnly)
{
    VLTestPlatform services;
    services.defaults.setArgumentDomain(VLUserDefaults::argumentDomainFromArguments(
        {QStringLiteral("vellicor"), QStringLiteral("-AppleScrollBarVariant"),
         QStringLiteral("DoubleBoth"), QStringLiteral("-OSDEnabled"), QStringLiteral("NO")}));
    // The command line asked for DoubleBoth, so the forced value has to win over an argument.
    // OSDEnabled shows that the other argument survives, and the last check that the forced value
    // is not stored for later runs.
    VLForceSingleArrowScrollBars(services.defaults);
    EXPECT_EQ(services.defaults.stringForKey(QStringLiteral("AppleScrollBarVariant")),
              QStringLiteral("Single"));
    EXPECT_FALSE(services.defaults.boolForKey(QStringLiteral("OSDEnabled")));
    EXPECT_FALSE(services.defaults.hasPersistentValue(QStringLiteral("AppleScrollBarVariant")));
}

TEST(VLProcessEntry, TheLibraryNamedAtStart)
{
    struct Case {
        QStringList arguments;
        QString library;
    };
    // When both options are given, /m/A.xml from --library wins over /m/B.xml. With neither, the
    // result must equal a null QString, which an empty one does too.
    const Case cases[] = {
        {{"vellicor"}, QString()},
        {{"vellicor", "--library", "/m/A.xml"}, "/m/A.xml"},
        {{"vellicor", "-iTunesLibraryPath", "/m/B.xml"}, "/m/B.xml"},
        {{"vellicor", "-iTunesLibraryPath", "/m/B.xml", "--library", "/m/A.xml"}, "/m/A.xml"},
    };
    for (const Case& c : cases) {
        VLTestPlatform services;
        services.defaults.setArgumentDomain(
            VLUserDefaults::argumentDomainFromArguments(c.arguments));
        EXPECT_EQ(VLLibraryArgument(VLCommandLine::parse(c.arguments), services.defaults),
                  c.library)
            << c.arguments.join(u' ').toStdString();
    }
    // A setting stored by an earlier choice is not a request to open a library at start.
    VLTestPlatform services;
    // This is the same key that the -iTunesLibraryPath argument fills, so the function has to tell
    // an argument from a stored value.
    services.defaults.setObject(QStringLiteral("iTunesLibraryPath"), QStringLiteral("/m/C.xml"));
    EXPECT_TRUE(
        VLLibraryArgument(VLCommandLine::parse({QStringLiteral("vellicor")}), services.defaults)
            .isEmpty());
}

} // namespace
