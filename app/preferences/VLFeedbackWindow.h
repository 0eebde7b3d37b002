#pragma once

#include "VLFeedbackReport.h"

#include <QWidget>
#include <functional>

class QPlainTextEdit;
class QPushButton;
class VLWorkspace;

// The feedback window: the user writes what happened and sees the whole report before it goes
// anywhere; "Open in Mail" hands it to the user's mail program, "Copy Report" puts it on the
// clipboard. Nothing is sent by the program itself. Main thread only.
class VLFeedbackWindow : public QWidget
{
    Q_OBJECT
public:
    // `logLines` gives the log lines to quote when the report is composed.
    VLFeedbackWindow(VLWorkspace& workspace, VLFeedbackReport::Versions versions,
                     std::function<QStringList()> logLines, QWidget* parent = nullptr);

    // The report as it stands.
    QString report() const;
    QPlainTextEdit* messageField() const { return mMessage; }

    void openInMail();
    void copyReport();

private:
    void updatePreview();

    VLWorkspace& mWorkspace;
    VLFeedbackReport::Versions mVersions;
    std::function<QStringList()> mLogLines;
    QPlainTextEdit* mMessage;
    QPlainTextEdit* mPreview;
};
