#pragma once

#include "VLFeedbackReport.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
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

    // Shows the window for a report on a run that ended abnormally: it quotes `crashedRunLog`, that
    // run's log, in place of this run's, until the window is closed.
    void showCrashReport(const QStringList& crashedRunLog);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updatePreview();
    void setCrashedRunLog(std::optional<QStringList> lines);

    VLWorkspace& mWorkspace;
    VLFeedbackReport::Versions mVersions;
    std::function<QStringList()> mLogLines;
    std::optional<QStringList> mCrashedRunLog;
    QLabel* mIntro;
    QPlainTextEdit* mMessage;
    QPlainTextEdit* mPreview;
};
