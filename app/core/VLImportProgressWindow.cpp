/*
 * Shows an import in a window that is running, cancelling or done. The button's enabled flag and
 * mDone hold that state: a click while running disables the button and calls mCancel, and
 * setProgress is ignored from then on. Only showDone enables the button again, so a cancelled
 * import has to end in showDone too.
 */
#include "VLImportProgressWindow.h"

#include "controls/VLDarkStyle.h"
#include "text/VLLocalized.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

VLImportProgressWindow::VLImportProgressWindow(std::function<void()> cancel)
    : QWidget(nullptr, Qt::Dialog), mText(new QLabel(this)), mBar(new QProgressBar(this)),
      mButton(new QPushButton(VLLocalized("Cancel"), this)), mCancel(std::move(cancel))
{
    setWindowTitle(VLLocalized("Adding to Library"));
    setObjectName(QStringLiteral("AddingToLibrary"));
    setStyleSheet(VLDarkStyleSheet());
    mText->setText(VLLocalized("Looking for music..."));
    mText->setMinimumWidth(320);
    // A range of 0 to 0 makes QProgressBar show a busy animation, used while the number of files
    // is unknown.
    mBar->setRange(0, 0);
    mBar->setTextVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(mText);
    layout->addWidget(mBar);
    layout->addLayout(buttons);
    connect(mButton, &QPushButton::clicked, this, [this] {
        if (mDone) {
            close();
            return;
        }
        // Disabled before mCancel runs, so that a second click cannot cancel again and progress
        // reported during the call does not replace the "Cancelling..." text.
        mButton->setEnabled(false);
        mText->setText(VLLocalized("Cancelling..."));
        if (mCancel)
            mCancel();
    });
}

void VLImportProgressWindow::setProgress(int done, int total)
{
    if (mDone || !mButton->isEnabled())
        return;
    if (total <= 0) {
        mBar->setRange(0, 0);
        mText->setText(VLLocalized("Looking for music..."));
        return;
    }
    // Groups digits the English way, 8000 as "8,000", whatever the system's locale.
    const QLocale english(QLocale::English);
    mBar->setRange(0, total);
    mBar->setValue(done);
    mText->setText(
        VLLocalized("%1 of %2 files").arg(english.toString(done), english.toString(total)));
}

void VLImportProgressWindow::showDone(const QString& summary)
{
    mDone = true;
    // Gives a full bar and ends the busy animation even when no total was ever reported.
    mBar->setRange(0, 1);
    mBar->setValue(1);
    mText->setText(summary);
    mButton->setText(VLLocalized("Close"));
    mButton->setEnabled(true);
}
