/*
 * Presents a live QMenu tree as protocol nodes and turns the panel's events back into QAction and
 * QMenu calls. Reading a layout walks the menus, gives an id to each exported action on first
 * sight and starts watching the submenus it enters. The event filter then sees changes in watched
 * menus and queues one layout signal. Ids come from a rising counter and are dropped with their
 * action, so a late event for a deleted item finds nothing.
 */
#include "VLDBusMenuExporter.h"

#include "VLDBusMenuAdaptor.h"

#include <QActionGroup>
#include <QBuffer>
#include <QEvent>
#include <QMenu>
#include <QWidgetAction>

VLDBusMenuExporter::VLDBusMenuExporter(QMenu* menu, QObject* parent) : QObject(parent), mMenu(menu)
{
    // QtDBus has to know the types before the adaptor that uses them is put on the bus.
    VLRegisterDBusMenuTypes();
    // Parented to this object, which is how ExportAdaptors finds it in publish, so no pointer is
    // kept.
    new VLDBusMenuAdaptor(this);
    if (menu)
        watch(menu);
}

VLDBusMenuExporter::~VLDBusMenuExporter()
{
    if (!mPath.isEmpty())
        mBus.unregisterObject(mPath);
}

bool VLDBusMenuExporter::publish(const QDBusConnection& bus, const QString& path)
{
    // The path is set only after a successful registration and so doubles as the published flag. A
    // second call keeps the first bus and path.
    if (!mPath.isEmpty())
        return true;
    mBus = bus;
    if (!mBus.registerObject(path, this, QDBusConnection::ExportAdaptors))
        return false;
    mPath = path;
    return true;
}

// "&Save_as && quit" becomes "_Save__as & quit". An '&' at the very end has nothing to mark and is
// kept as it is.
QString VLDBusMenuExporter::label(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text.at(i) != QLatin1Char('&'))
                result += QLatin1Char('_');
            // A mnemonic on an underscore gives three of them: one marks, two stand for the
            // character.
            result += text.at(i) == QLatin1Char('_') ? QStringLiteral("__") : QString(text.at(i));
        } else if (c == QLatin1Char('_')) {
            result += QStringLiteral("__");
        } else {
            result += c;
        }
    }
    return result;
}

// Ctrl+K followed by Ctrl+comma gives [["Control", "K"], ["Control", "comma"]]; an empty sequence
// gives an empty list.
VLDBusMenuShortcut VLDBusMenuExporter::shortcut(const QKeySequence& sequence)
{
    // Key names as panels parse them (the GTK ones where Qt writes a character).
    static const QHash<QString, QString> kNames = {
        {QStringLiteral(","), QStringLiteral("comma")},
        {QStringLiteral("."), QStringLiteral("period")},
        {QStringLiteral("+"), QStringLiteral("plus")},
        {QStringLiteral("-"), QStringLiteral("minus")},
        {QStringLiteral("Space"), QStringLiteral("space")}};
    VLDBusMenuShortcut result;
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        QStringList keys;
        if (modifiers & Qt::ControlModifier)
            keys << QStringLiteral("Control");
        if (modifiers & Qt::AltModifier)
            keys << QStringLiteral("Alt");
        if (modifiers & Qt::ShiftModifier)
            keys << QStringLiteral("Shift");
        if (modifiers & Qt::MetaModifier)
            keys << QStringLiteral("Super");
        // Formatted without its modifiers, which are already listed, and as portable text, so that
        // key names don't follow the user's language.
        const QString key = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
        keys << kNames.value(key, key);
        result.append(keys);
    }
    return result;
}

// Plain actions pass even with an empty text; the text matters just for widget actions.
bool VLDBusMenuExporter::isExported(const QAction* action)
{
    const auto* widgetAction = qobject_cast<const QWidgetAction*>(action);
    return !widgetAction || !widgetAction->text().isEmpty();
}

QVariantMap VLDBusMenuExporter::propertiesOf(const QAction* action)
{
    QVariantMap properties;
    // Hidden items stay in the layout and carry this flag, so they keep their id while hidden.
    properties.insert(QStringLiteral("visible"), action->isVisible());
    if (action->isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return properties;
    }
    properties.insert(QStringLiteral("label"), label(action->text()));
    properties.insert(QStringLiteral("enabled"), action->isEnabled());
    if (action->isCheckable()) {
        // A group whose policy is None doesn't tie its actions together, so they show as
        // independent check marks.
        const QActionGroup* group = action->actionGroup();
        const bool radio = group && group->exclusionPolicy() != QActionGroup::ExclusionPolicy::None;
        properties.insert(QStringLiteral("toggle-type"),
                          radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
        properties.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
    }
    if (action->menu())
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    if (!action->shortcut().isEmpty())
        properties.insert(QStringLiteral("shortcut"),
                          QVariant::fromValue(shortcut(action->shortcut())));
    // Sent as PNG bytes, so the panel needs no access to the program's own icons.
    if (!action->icon().isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        action->icon().pixmap(16, 16).save(&buffer, "PNG");
        properties.insert(QStringLiteral("icon-data"), png);
    }
    return properties;
}

int VLDBusMenuExporter::idFor(QAction* action)
{
    if (const auto found = mIds.constFind(action); found != mIds.constEnd())
        return *found;
    const int id = mNextId++;
    mIds.insert(action, id);
    mActions.insert(id, action);
    // By this time the action is partly destroyed, so the pointer serves as a key and isn't
    // dereferenced. Clearing the entry also keeps a new action at the same address from inheriting
    // the old id.
    connect(action, &QObject::destroyed, this, [this, action, id] {
        mIds.remove(action);
        mActions.remove(id);
        mOpen.remove(id);
    });
    return id;
}

QAction* VLDBusMenuExporter::actionFor(int id) const
{
    return mActions.value(id).data();
}

QMenu* VLDBusMenuExporter::menuFor(int id) const
{
    // The root has no action of its own; the counter starts at 1, so 0 can't collide with an item.
    if (id == 0)
        return mMenu.data();
    const QAction* action = actionFor(id);
    return action ? action->menu() : nullptr;
}

bool VLDBusMenuExporter::hasItem(int id) const
{
    return id == 0 ? !mMenu.isNull() : actionFor(id) != nullptr;
}

void VLDBusMenuExporter::watch(QMenu* menu)
{
    // Every layout read passes here again; without this check the destroyed connections would pile
    // up.
    if (mWatched.contains(menu))
        return;
    mWatched.insert(menu);
    menu->installEventFilter(this);
    connect(menu, &QObject::destroyed, this, [this, menu] { mWatched.remove(menu); });
}

QVariantMap VLDBusMenuExporter::itemProperties(int id, const QStringList& names) const
{
    QVariantMap properties;
    if (id == 0)
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    else if (const QAction* action = actionFor(id))
        properties = propertiesOf(action);
    if (names.isEmpty())
        return properties;
    QVariantMap named;
    for (const QString& name : names)
        if (properties.contains(name))
            named.insert(name, properties.value(name));
    return named;
}

// An unknown id gives a bare node with that id, no properties and no children.
VLDBusMenuLayoutItem VLDBusMenuExporter::layout(int id, int depth, const QStringList& names)
{
    VLDBusMenuLayoutItem node;
    node.id = id;
    node.properties = itemProperties(id, names);
    QMenu* menu = menuFor(id);
    if (!menu || depth == 0)
        return node;
    watch(menu);
    for (QAction* action : menu->actions()) {
        if (!isExported(action))
            continue;
        // Depth 2 hands down 1 and then 0, where the walk stops; a negative depth stays -1 and
        // never runs out.
        node.children.append(layout(idFor(action), depth < 0 ? -1 : depth - 1, names));
    }
    return node;
}

bool VLDBusMenuExporter::aboutToShow(int id)
{
    QMenu* menu = menuFor(id);
    if (!menu)
        return false;
    // Remembered so that a following "opened" doesn't emit aboutToShow twice and "closed" can pair
    // it with aboutToHide.
    mOpen.insert(id);
    emit menu->aboutToShow();
    // Whoever brought the menu up to date may have replaced submenus and their items: the panel
    // reads the layout again.
    ++mRevision;
    return true;
}

bool VLDBusMenuExporter::itemEvent(int id, const QString& eventId)
{
    if (!hasItem(id))
        return false;
    if (eventId == QLatin1String("clicked")) {
        // From the event loop: the action may open a window or a dialog of its own, and the panel
        // waits for the answer to this call.
        QPointer<QAction> action = actionFor(id);
        QMetaObject::invokeMethod(
            this,
            [action] {
                // Checked when the queued call runs, as the action may be deleted or disabled by
                // then. A click on id 0 has no action and does nothing.
                if (action && action->isEnabled())
                    action->trigger();
            },
            Qt::QueuedConnection);
    } else if (eventId == QLatin1String("opened")) {
        // Serves a panel that reports the opening without asking AboutToShow first.
        if (!mOpen.contains(id))
            aboutToShow(id);
    } else if (eventId == QLatin1String("closed")) {
        // A "closed" without an earlier opening, or a repeated one, emits nothing.
        if (mOpen.remove(id))
            if (QMenu* menu = menuFor(id))
                emit menu->aboutToHide();
    }
    return true;
}

bool VLDBusMenuExporter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case QEvent::ActionRemoved:
        scheduleLayoutUpdate();
        break;
    default:
        break;
    }
    // The filter just observes; the menu still gets the event.
    return QObject::eventFilter(watched, event);
}

void VLDBusMenuExporter::scheduleLayoutUpdate()
{
    // Three items added in a row queue one update and raise the revision once.
    if (mUpdatePending)
        return;
    mUpdatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a change made by a receiver can queue the next update.
            mUpdatePending = false;
            ++mRevision;
            emit layoutUpdated(mRevision, 0);
        },
        Qt::QueuedConnection);
}
