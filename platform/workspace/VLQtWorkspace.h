#pragma once

#include "VLWorkspace.h"

#include <QObject>

// The desktop through Qt: URLs and files open with the desktop's handlers; logind's
// PrepareForSleep signal on the system bus becomes the sleep and wake notifications.
class VLQtWorkspace : public QObject, public VLWorkspace
{
    Q_OBJECT
public:
    VLQtWorkspace();

    bool openURL(const QUrl& url) override;

protected:
    bool openFileWithDesktop(const QString& path) override;

private slots:
    void prepareForSleep(bool sleeping);
};
