/*
 * Shows the feedback form and keeps its preview in step with the message and the log. Whatever
 * changes either one ends in updatePreview(), and the preview, the mail and the clipboard all take
 * their text from report(). The log quoted is that of the running program unless mCrashedRunLog
 * holds a list, which showCrashReport() sets and hiding the window clears.
 */
#include "VLFeedbackWindow.h"

#include "workspace/VLWorkspace.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

VLFeedbackWindow::VLFeedbackWindow(VLWorkspace& workspace, VLFeedbackReport::Versions versions,
                                   std::function<QStringList()> logLines, QWidget* parent)
    : QWidget(parent, Qt::Window), mWorkspace(workspace), mVersions(std::move(versions)),
      mLogLines(std::move(logLines)), mIntro(new QLabel), mMessage(new QPlainTextEdit),
      mPreview(new QPlainTextEdit)
{
    setWindowTitle(tr("Send Feedback"));
    resize(520, 520);
    auto* layout = new QVBoxLayout(this);
    mIntro->setWordWrap(true);
    layout->addWidget(mIntro);
    mMessage->setPlaceholderText(tr("Your message"));
    layout->addWidget(mMessage, 2);
    auto* previewLabel = new QLabel(tr("The report, as it will read (your name, home folder and "
                                       "passwords are left out):"));
    previewLabel->setWordWrap(true);
    layout->addWidget(previewLabel);
    mPreview->setReadOnly(true);
    layout->addWidget(mPreview, 3);
    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(tr("Copy Report"));
    auto* mail = new QPushButton(tr("Open in Mail"));
    auto* cancel = new QPushButton(tr("Cancel"));
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(mail);
    mail->setDefault(true);
    layout->addLayout(buttons);
    connect(mMessage, &QPlainTextEdit::textChanged, this, &VLFeedbackWindow::updatePreview);
    connect(copy, &QPushButton::clicked, this, &VLFeedbackWindow::copyReport);
    connect(mail, &QPushButton::clicked, this, &VLFeedbackWindow::openInMail);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // Comes last because it fills mIntro and mPreview. It also composes a first report, so
    // `logLines` must already be callable during construction.
    setCrashedRunLog(std::nullopt);
}

QString VLFeedbackWindow::report() const
{
    // What counts is whether a crash log is set, not whether it has lines: an empty one is still
    // quoted in place of this run's log. The live log is asked for again on each call.
    return VLFeedbackReport::compose(mMessage->toPlainText(), mVersions,
                                     mCrashedRunLog ? *mCrashedRunLog : mLogLines());
}

void VLFeedbackWindow::showCrashReport(const QStringList& crashedRunLog)
{
    // Set before show(), so that showEvent() composes with the crash log. It refreshes the preview
    // itself, which covers a window that is already open and gets no show event.
    setCrashedRunLog(crashedRunLog);
    show();
    raise();
    activateWindow();
}

void VLFeedbackWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updatePreview(); // the log as it is now, not as it was when the window was made
}

void VLFeedbackWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Runs for Cancel and for openInMail() alike, as both close the window. The typed message is
    // left in place.
    if (mCrashedRunLog)
        setCrashedRunLog(std::nullopt);
}

void VLFeedbackWindow::setCrashedRunLog(std::optional<QStringList> lines)
{
    mCrashedRunLog = std::move(lines);
    mIntro->setText(mCrashedRunLog
                        ? tr("Vellicor quit unexpectedly the last time it ran. What were you "
                             "doing when it happened? The report quotes the log of that run.")
                        : tr("What happened, or what would you like Vellicor to do?"));
    updatePreview();
}

void VLFeedbackWindow::updatePreview()
{
    mPreview->setPlainText(report());
}

void VLFeedbackWindow::openInMail()
{
    // The report has to be composed before close(): closing hides the window, and hideEvent() then
    // drops the crash log.
    mWorkspace.openURL(VLFeedbackReport::mailURL(report()));
    close();
}

void VLFeedbackWindow::copyReport()
{
    QGuiApplication::clipboard()->setText(report());
}
