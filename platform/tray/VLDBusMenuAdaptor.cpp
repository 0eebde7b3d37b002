/*
 * Turns the panel's D-Bus calls into calls on the exporter, which holds the ids, the properties
 * and the revision, and shapes the results into the protocol's answers.
 */
#include "VLDBusMenuAdaptor.h"

#include "VLDBusMenuExporter.h"

#include <QGuiApplication>

VLDBusMenuAdaptor::VLDBusMenuAdaptor(VLDBusMenuExporter* exporter)
    : QDBusAbstractAdaptor(exporter), mExporter(exporter)
{
    // A signal-to-signal connection: the exporter's change notice leaves on the bus with its
    // revision and parent unchanged.
    connect(exporter, &VLDBusMenuExporter::layoutUpdated, this, &VLDBusMenuAdaptor::LayoutUpdated);
}

QString VLDBusMenuAdaptor::textDirection() const
{
    return QGuiApplication::isRightToLeft() ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

uint VLDBusMenuAdaptor::GetLayout(int parentId, int recursionDepth,
                                  const QStringList& propertyNames, VLDBusMenuLayoutItem& layout)
{
    layout = mExporter->layout(parentId, recursionDepth, propertyNames);
    return mExporter->revision();
}

VLDBusMenuItemPropertiesList VLDBusMenuAdaptor::GetGroupProperties(const QList<int>& ids,
                                                                   const QStringList& propertyNames)
{
    // Unknown ids are skipped, so the answer can be shorter than the request and has to be matched
    // by id, not by position.
    VLDBusMenuItemPropertiesList list;
    for (int id : ids)
        if (mExporter->hasItem(id))
            list.append({id, mExporter->itemProperties(id, propertyNames)});
    return list;
}

QDBusVariant VLDBusMenuAdaptor::GetProperty(int id, const QString& name)
{
    return QDBusVariant(mExporter->itemProperties(id, {name}).value(name));
}

void VLDBusMenuAdaptor::Event(int id, const QString& eventId, const QDBusVariant&, uint)
{
    // The call has no out argument, so an unknown id goes unreported here, unlike in EventGroup.
    mExporter->itemEvent(id, eventId);
}

QList<int> VLDBusMenuAdaptor::EventGroup(const VLDBusMenuEventList& events)
{
    // An id that fails in two events is listed twice.
    QList<int> idErrors;
    for (const VLDBusMenuEvent& event : events)
        if (!mExporter->itemEvent(event.id, event.eventId))
            idErrors.append(event.id);
    return idErrors;
}

bool VLDBusMenuAdaptor::AboutToShow(int id)
{
    return mExporter->aboutToShow(id);
}

QList<int> VLDBusMenuAdaptor::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
{
    QList<int> updatesNeeded;
    for (int id : ids) {
        // Asked first because aboutToShow also returns false for a known item without a submenu,
        // which is no error.
        if (!mExporter->hasItem(id))
            idErrors.append(id);
        else if (mExporter->aboutToShow(id))
            updatesNeeded.append(id);
    }
    return updatesNeeded;
}
