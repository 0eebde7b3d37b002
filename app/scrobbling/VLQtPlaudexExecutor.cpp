/*
 * Queues tasks to Qt's event loop, so post() returns before the task runs, even on the main
 * thread.
 */
#include "VLQtPlaudexExecutor.h"

#include <QCoreApplication>
#include <QMetaObject>

void VLQtPlaudexExecutor::post(std::function<void()> task)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(task), Qt::QueuedConnection);
}
