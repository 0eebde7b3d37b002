#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The small window that shows an import into the library: "Adding to Library", the files read
// of those found ("1,234 of 8,000 files"), a progress bar and a "Cancel" button. Main thread.
class VLImportProgressWindow : public QWidget
{
public:
    explicit VLImportProgressWindow(std::function<void()> cancel);

    // `total` 0: the folders are still searched.
    void setProgress(int done, int total);
    // The import ended: the summary line and a "Close" button in place of "Cancel".
    void showDone(const QString& summary);

private:
    QLabel* mText;
    QProgressBar* mBar;
    QPushButton* mButton;
    std::function<void()> mCancel;
    bool mDone = false;
};
