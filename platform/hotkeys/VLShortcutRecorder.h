#pragma once

#include "VLKeyCombo.h"

#include <QWidget>

class VLShortcutRecorderDelegate;

// A field that records a key combination: a click starts recording, the next key typed with its
// modifiers becomes the combination, Escape cancels, Backspace alone or the clear button empties
// it. It shows the combination in the desktop's notation. It refuses, with a message in the
// field, a key without Ctrl, Alt or Super (function keys excepted) and a combination that a menu
// item of the program uses, after asking its delegate. Main thread only.
class VLShortcutRecorder : public QWidget
{
    Q_OBJECT
public:
    explicit VLShortcutRecorder(QWidget* parent = nullptr);

    void setDelegate(VLShortcutRecorderDelegate* delegate) { mDelegate = delegate; }
    // While recording, take the keyboard from every other program, so that combinations that are
    // global hot keys (ours or another program's) reach the field.
    void setCanCaptureGlobalHotKeys(bool on) { mCaptureGlobal = on; }

    VLKeyCombo keyCombo() const { return mCombo; }
    // Sets the combination (flags reduced to the modifier keys) and tells the delegate.
    void setKeyCombo(VLKeyCombo combo);
    // Shows the combination as held by another program (it then never fires).
    void setTaken(bool taken);
    bool isTaken() const { return mTaken; }
    // Shows `text` (the keys the desktop assigned to the hot key) in place of the combination,
    // which stays as it is, and records nothing from now on: the desktop binds the hot key.
    void setDesktopBinding(const QString& text);
    bool isBoundByDesktop() const { return mBoundByDesktop; }

    bool isRecording() const { return mRecording; }
    void startRecording();
    void cancelRecording();
    // The refusal shown now; empty when none is.
    QString message() const { return mMessage; }
    // The text the field shows.
    QString displayText() const;

    QSize sizeHint() const override { return QSize(200, 24); }

signals:
    // The refusal shown changed (empty: none is shown any more). The field is too narrow for a
    // long one: its owner shows it whole.
    void messageChanged(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void record(VLKeyCombo combo);
    void refuse(const QString& message);
    void setMessage(const QString& message);
    void endRecording();
    QRect clearButtonRect() const;
    // The text of a menu item of the program whose shortcut is `combo`; empty: none.
    QString menuItemUsing(const VLKeyCombo& combo) const;

    VLShortcutRecorderDelegate* mDelegate = nullptr;
    VLKeyCombo mCombo;
    bool mCaptureGlobal = false;
    bool mRecording = false;
    bool mTaken = false;
    bool mBoundByDesktop = false;
    QString mDesktopText;
    QString mMessage;
};
