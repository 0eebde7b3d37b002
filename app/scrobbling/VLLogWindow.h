#pragma once

#include <QWidget>

class QPlainTextEdit;
class VLUserDefaults;

// The scrobbling log's window, "Log": the lines of the scrobbling controller in a read-only text
// view, with a button that clears them. Its frame is restored from and saved under the frame
// name "Log". Main thread only; the defaults outlive it.
class VLLogWindow : public QWidget
{
    Q_OBJECT
public:
    explicit VLLogWindow(VLUserDefaults& defaults, QWidget* parent = nullptr);

    QPlainTextEdit* textView() const { return mText; }

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void saveFrame();

    VLUserDefaults& mDefaults;
    QPlainTextEdit* mText = nullptr;
};
