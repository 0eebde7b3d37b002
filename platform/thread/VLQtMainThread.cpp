/*
 * Posts the task to the application object, so it runs in that object's thread; the
 * QCoreApplication must exist by then.
 */
#include "VLQtMainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

void VLQtMainThread::perform(std::function<void()> task, bool waitUntilDone)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread()) {
        // A blocking queued call to the current thread would deadlock, so the task is called
        // directly.
        if (waitUntilDone)
            task();
        else
            QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(app, std::move(task),
                              waitUntilDone ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}
