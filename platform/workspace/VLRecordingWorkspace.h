#pragma once

#include "VLWorkspace.h"

#include <QStringList>
#include <vector>

// A desktop that opens nothing and remembers what it was asked to open; for tests.
class VLRecordingWorkspace : public VLWorkspace
{
public:
    bool openURL(const QUrl& url) override
    {
        mURLs.push_back(url);
        return true;
    }
    const std::vector<QUrl>& openedURLs() const { return mURLs; }
    const QStringList& filesOpenedWithDesktop() const { return mFiles; }

protected:
    bool openFileWithDesktop(const QString& path) override
    {
        mFiles.append(path);
        return true;
    }

private:
    std::vector<QUrl> mURLs;
    QStringList mFiles;
};
