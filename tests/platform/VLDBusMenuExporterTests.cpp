// The tray item's menu as a panel reads it over com.canonical.dbusmenu, on a bus of the test's
// own: the layout with its ids, labels, states, shortcuts and submenus, the opening that brings
// the menu up to date, and the clicks that run the items.
#include "VLPrivateSessionBus.h"
#include "tray/VLDBusMenuExporter.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace
{

const QString kInterface = QStringLiteral("com.canonical.dbusmenu");

// Turns the event loop until the condition holds or ten seconds have passed. It reports nothing
// about which of the two happened, so callers check the result themselves afterwards.
void waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The panel's side: calls to the menu object, answered while the test's event loop runs.
class Panel
{
public:
    Panel(QDBusConnection connection, QString service)
        : mConnection(std::move(connection)), mService(std::move(service))
    {
    }

    // The exporter answers on this same thread, so the call is asynchronous and the loop is kept
    // turning; a blocking call would keep the exporter from replying. If no reply comes in time,
    // the message returned is not a ReplyMessage, which the type checks in the tests catch.
    QDBusMessage call(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(mService, QStringLiteral("/MenuBar"),
                                                              kInterface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = mConnection.asyncCall(message);
        waitFor([&] { return pending.isFinished(); });
        return pending.reply();
    }

    // Asks for the item with this id, at all depths (-1) and with all properties (an empty list of
    // names). A good reply holds a revision and then the layout; with any other number of
    // arguments a default item without the menu's content comes back.
    VLDBusMenuLayoutItem layout(int id = 0)
    {
        const QDBusMessage reply = call(QStringLiteral("GetLayout"), {id, -1, QStringList()});
        VLDBusMenuLayoutItem item;
        if (reply.arguments().size() == 2)
            reply.arguments().at(1).value<QDBusArgument>() >> item;
        return item;
    }

    QDBusConnection mConnection;
    QString mService;
};

// Flattens one level of a layout into strings that can be compared in one go. Separators are told
// by their type and written as "--"; submenus show only their own label.
QStringList labels(const VLDBusMenuLayoutItem& menu)
{
    QStringList result;
    for (const VLDBusMenuLayoutItem& child : menu.children)
        result.append(child.properties.value(QStringLiteral("type")).toString() ==
                              QLatin1String("separator")
                          ? QStringLiteral("--")
                          : child.properties.value(QStringLiteral("label")).toString());
    return result;
}

// Publishes a small menu on a private bus before each test. A failed ASSERT in SetUp keeps the
// test body from running, so the tests can rely on the bus and on the published menu.
class DBusMenuExporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning());
        program = bus.connect(QStringLiteral("program"));
        // A status menu in small: a widget item the panel cannot draw, a toggle, a disabled
        // item with a shortcut, a submenu with radio items, a separator, quit.
        auto* rating = new QWidgetAction(&menu);
        rating->setDefaultWidget(new QLabel(QStringLiteral("*****")));
        menu.addAction(rating);
        browser = menu.addAction(QStringLiteral("Show Browser"));
        floating = menu.addAction(QStringLiteral("Float on &Top"));
        floating->setCheckable(true);
        library = menu.addAction(QStringLiteral("Open_Library..."));
        library->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
        library->setEnabled(false);
        QMenu* repeat = menu.addMenu(QStringLiteral("Repeat"));
        // An action group is exclusive by default, which is what sets these items apart from the
        // plain toggle above: they are exported as "radio", not "checkmark".
        auto* group = new QActionGroup(repeat);
        for (const char* title : {"Off", "All", "One"}) {
            QAction* mode = repeat->addAction(QString::fromLatin1(title));
            mode->setCheckable(true);
            group->addAction(mode);
        }
        // Index 1 is "All", the one item of the submenu whose toggle-state must read 1.
        repeat->actions().at(1)->setChecked(true);
        menu.addSeparator();
        quit = menu.addAction(QStringLiteral("Quit Vellicor"));
        quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
        ASSERT_TRUE(exporter.publish(program, QStringLiteral("/MenuBar")));
    }

    VLPrivateSessionBus bus;
    // A connection cannot be made without a name, so this one is a placeholder until SetUp assigns
    // the private bus's connection.
    QDBusConnection program{QString()};
    QMenu menu{QStringLiteral("statusMenu")};
    QAction* browser = nullptr;
    QAction* floating = nullptr;
    QAction* library = nullptr;
    QAction* quit = nullptr;
    // Declared after the menu it points to, so it is destroyed first. The bus, declared before
    // them all, goes last.
    VLDBusMenuExporter exporter{&menu};
};

} // namespace

// A mnemonic's "&" becomes "_", so a real underscore has to be doubled and "&&" shrinks to one
// "&". In "&_odd" both rules meet: one underscore for the mnemonic and two for the character make
// "___odd". An "&" with nothing after it stays as it is.
TEST(DBusMenuLabels, MnemonicsAndUnderscoresInThePanelsForm)
{
    const std::pair<const char*, const char*> cases[] = {{"Quit Vellicor", "Quit Vellicor"},
                                                         {"Float on &Top", "Float on _Top"},
                                                         {"Rock && Roll", "Rock & Roll"},
                                                         {"snake_case", "snake__case"},
                                                         {"&_odd", "___odd"},
                                                         {"trailing&", "trailing&"}};
    for (const auto& [text, label] : cases)
        EXPECT_EQ(VLDBusMenuExporter::label(QString::fromUtf8(text)), QString::fromUtf8(label))
            << text;
}

// A shortcut is a list of key presses, each a list of names. Punctuation goes by its key name,
// "comma" and not ",", and an empty sequence gives an empty list.
TEST(DBusMenuShortcuts, ModifiersFirstAndTheKeyByItsName)
{
    EXPECT_EQ(VLDBusMenuExporter::shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)),
              (VLDBusMenuShortcut{
                  {QStringLiteral("Control"), QStringLiteral("Shift"), QStringLiteral("O")}}));
    EXPECT_EQ(VLDBusMenuExporter::shortcut(QKeySequence(QStringLiteral("Ctrl+,"))),
              (VLDBusMenuShortcut{{QStringLiteral("Control"), QStringLiteral("comma")}}));
    EXPECT_TRUE(VLDBusMenuExporter::shortcut(QKeySequence()).isEmpty());
}

TEST_F(DBusMenuExporterTest, ThePanelReadsTheItemsTheirStatesAndTheSubmenu)
{
    // The panel has a connection of its own and addresses the program by its unique bus name, so
    // no service name needs to be registered.
    Panel panel(bus.connect(QStringLiteral("panel")), program.baseService());
    const VLDBusMenuLayoutItem root = panel.layout();
    EXPECT_EQ(root.id, 0);
    EXPECT_EQ(labels(root),
              (QStringList{QStringLiteral("Show Browser"), QStringLiteral("Float on _Top"),
                           QStringLiteral("Open__Library..."), QStringLiteral("Repeat"),
                           QStringLiteral("--"), QStringLiteral("Quit Vellicor")}))
        << "the widget item is left out";
    // The widget item takes no place in the layout but the separator does: 1 is the toggle, 2 the
    // library item, 3 the submenu, 4 the separator and 5 quit.
    const QVariantMap floatProps = root.children.at(1).properties;
    EXPECT_EQ(floatProps.value(QStringLiteral("toggle-type")).toString(),
              QStringLiteral("checkmark"));
    EXPECT_EQ(floatProps.value(QStringLiteral("toggle-state")).toInt(), 0);
    const QVariantMap libraryProps = root.children.at(2).properties;
    EXPECT_FALSE(libraryProps.value(QStringLiteral("enabled")).toBool());
    VLDBusMenuShortcut shortcut;
    // A nested list inside a variant arrives still marshalled, so it has to be read out of a
    // QDBusArgument before it can be compared.
    libraryProps.value(QStringLiteral("shortcut")).value<QDBusArgument>() >> shortcut;
    EXPECT_EQ(shortcut, (VLDBusMenuShortcut{{QStringLiteral("Control"), QStringLiteral("Shift"),
                                             QStringLiteral("O")}}));
    const VLDBusMenuLayoutItem repeat = root.children.at(3);
    EXPECT_EQ(repeat.properties.value(QStringLiteral("children-display")).toString(),
              QStringLiteral("submenu"));
    ASSERT_EQ(repeat.children.size(), 3);
    EXPECT_EQ(repeat.children.at(1).properties.value(QStringLiteral("toggle-type")).toString(),
              QStringLiteral("radio"));
    EXPECT_EQ(repeat.children.at(1).properties.value(QStringLiteral("toggle-state")).toInt(), 1);

    // Ids last: a second reading gives the same ones, and a submenu can be read by its own.
    EXPECT_EQ(panel.layout().children.at(5).id, root.children.at(5).id);
    // Reading from the submenu's id makes the submenu the root of the answer, so its three modes
    // are the direct children.
    EXPECT_EQ(labels(panel.layout(repeat.id)),
              (QStringList{QStringLiteral("Off"), QStringLiteral("All"), QStringLiteral("One")}));
    const QDBusMessage label = panel.call(QStringLiteral("GetProperty"),
                                          {root.children.at(5).id, QStringLiteral("label")});
    ASSERT_EQ(label.type(), QDBusMessage::ReplyMessage) << label.errorMessage().toStdString();
    // The property's value comes wrapped in a D-Bus variant, hence the two steps before the
    // string.
    EXPECT_EQ(label.arguments().at(0).value<QDBusVariant>().variant().toString(),
              QStringLiteral("Quit Vellicor"));
}

TEST_F(DBusMenuExporterTest, OpeningBringsTheMenuUpToDateAndChangesReachThePanel)
{
    Panel panel(bus.connect(QStringLiteral("panel")), program.baseService());
    int opened = 0;
    int closed = 0;
    // Plays the part of a program that refreshes its items just before the menu opens. Both
    // changes are made inside the signal, so the layout read after AboutToShow must already hold
    // them.
    QObject::connect(&menu, &QMenu::aboutToShow, [&] {
        ++opened;
        browser->setText(QStringLiteral("Hide Browser"));
        floating->setChecked(true);
    });
    QObject::connect(&menu, &QMenu::aboutToHide, [&] { ++closed; });
    QList<uint> updates;
    QObject::connect(&exporter, &VLDBusMenuExporter::layoutUpdated,
                     [&](uint revision, int) { updates.append(revision); });
    // The update for the items the menu was built with.
    waitFor([&] { return !updates.isEmpty(); });
    // Dropping the first update lets the later count cover only what the opening changed.
    updates.clear();

    const QDBusMessage answer = panel.call(QStringLiteral("AboutToShow"), {0});
    ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    // True tells the panel that the menu has changed and that its copy of the layout must be read
    // again.
    EXPECT_TRUE(answer.arguments().at(0).toBool());
    EXPECT_EQ(opened, 1);
    const VLDBusMenuLayoutItem root = panel.layout();
    EXPECT_EQ(labels(root).first(), QStringLiteral("Hide Browser"));
    EXPECT_EQ(root.children.at(1).properties.value(QStringLiteral("toggle-state")).toInt(), 1);
    waitFor([&] { return !updates.isEmpty(); });
    EXPECT_EQ(updates.size(), 1) << "the changes of one turn make one update";

    // "opened" after AboutToShow is the same opening; "closed" ends it.
    panel.call(QStringLiteral("Event"),
               {0, QStringLiteral("opened"), QVariant::fromValue(QDBusVariant(0)), 0u});
    EXPECT_EQ(opened, 1);
    panel.call(QStringLiteral("Event"),
               {0, QStringLiteral("closed"), QVariant::fromValue(QDBusVariant(0)), 0u});
    EXPECT_EQ(closed, 1);
}

TEST_F(DBusMenuExporterTest, AClickOnThePanelRunsTheItem)
{
    Panel panel(bus.connect(QStringLiteral("panel")), program.baseService());
    int quits = 0;
    int toggles = 0;
    QObject::connect(quit, &QAction::triggered, [&] { ++quits; });
    QObject::connect(floating, &QAction::triggered, [&] { ++toggles; });
    const VLDBusMenuLayoutItem root = panel.layout();
    const int quitId = root.children.at(5).id;
    panel.call(QStringLiteral("Event"),
               {quitId, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
    // The reply to Event and the running of the item are waited for separately, so the action may
    // also run after the reply.
    waitFor([&] { return quits > 0; });
    EXPECT_EQ(quits, 1);

    // In a group, an unknown id comes back as an error; a disabled item does nothing.
    VLDBusMenuEventList events{
        {root.children.at(1).id, QStringLiteral("clicked"), QDBusVariant(0), 0},
        {root.children.at(2).id, QStringLiteral("clicked"), QDBusVariant(0), 0},
        {4711, QStringLiteral("clicked"), QDBusVariant(0), 0}};
    // One call carries three clicks: the toggle, the disabled library item and an id that no item
    // has. The unknown id must not turn the whole answer into an error or stop the toggle from
    // running.
    const QDBusMessage answer =
        panel.call(QStringLiteral("EventGroup"), {QVariant::fromValue(events)});
    ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    // Only the unknown id is reported; the disabled item's id exists, so it is not listed although
    // its click has no effect.
    EXPECT_EQ(qdbus_cast<QList<int>>(answer.arguments().at(0)), QList<int>{4711});
    waitFor([&] { return toggles > 0; });
    EXPECT_EQ(toggles, 1);
    // The item started unchecked, so one click leaves it checked; a second run would have switched
    // it back.
    EXPECT_TRUE(floating->isChecked());
}
