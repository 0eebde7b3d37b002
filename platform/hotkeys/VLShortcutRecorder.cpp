/*
 * Turns typed keys into a key combination and draws the field that shows it. While recording,
 * event() claims key presses before Qt's focus and shortcut handling, keyPressEvent() sorts out
 * lone modifiers, Escape and Backspace, and record() tests the rest. An accepted combination goes
 * through setKeyCombo(), which clears the refusal and the taken mark before it tells the delegate.
 * A refusal leaves recording on, so the user can type again at once.
 */
#include "VLShortcutRecorder.h"

#include "VLShortcutRecorderDelegate.h"
#include "keys/VLKeyCodes.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace
{

// Key codes here are not Qt's, so the code is translated first and then tested against Qt's
// continuous F1 to F35 range.
bool isFunctionKey(int code)
{
    const int qtKey = VLKeyEvent::qtKeyFromKeyCode(code);
    return qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35;
}

// Pressed alone, these keys neither complete nor refuse a recording: keyPressEvent() waits for the
// key they modify.
bool isModifierKey(int qtKey)
{
    return qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Meta ||
           qtKey == Qt::Key_Alt || qtKey == Qt::Key_AltGr || qtKey == Qt::Key_CapsLock ||
           qtKey == Qt::Key_NumLock || qtKey == Qt::Key_Super_L || qtKey == Qt::Key_Super_R;
}

} // namespace

VLShortcutRecorder::VLShortcutRecorder(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(160, 22);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void VLShortcutRecorder::setKeyCombo(VLKeyCombo combo)
{
    // Without a key, leftover modifiers mean nothing, so an empty combination has flags 0.
    combo.flags = combo.hasKey() ? VLKeyCombo::modifierKeys(combo.flags) : 0;
    mCombo = combo;
    mTaken = false;
    setMessage({});
    setToolTip({});
    update();
    // Told last, so the delegate sees the finished state and a setTaken() it makes from here is
    // not overwritten. It is told even when the combination is the same as before.
    if (mDelegate)
        mDelegate->shortcutRecorderDidChange(*this, mCombo);
}

void VLShortcutRecorder::setTaken(bool taken)
{
    mTaken = taken;
    setToolTip(taken ? tr("Another program holds %1: this hot key does not work until you "
                          "record another combination.")
                           .arg(mCombo.toString())
                     : QString());
    update();
}

void VLShortcutRecorder::setDesktopBinding(const QString& text)
{
    // Comes first so that a recording under way gives back its keyboard grab; startRecording()
    // does nothing once the flag below is set.
    endRecording();
    mBoundByDesktop = true;
    mDesktopText = text;
    mMessage.clear();
    setCursor(Qt::ArrowCursor);
    setToolTip(tr("The desktop binds this hot key: change it in its keyboard settings."));
    update();
}

void VLShortcutRecorder::startRecording()
{
    if (mBoundByDesktop)
        return;
    mRecording = true;
    setMessage({});
    setFocus(Qt::MouseFocusReason);
    if (mCaptureGlobal)
        grabKeyboard();
    update();
}

void VLShortcutRecorder::cancelRecording()
{
    endRecording();
}

void VLShortcutRecorder::endRecording()
{
    // Releases only a grab that startRecording() took, so a call while idle is harmless. The
    // capture setting decides both the grab and the release and must not change during a
    // recording.
    if (mRecording && mCaptureGlobal)
        releaseKeyboard();
    mRecording = false;
    update();
}

// The order is the priority: the desktop's text hides everything else, a refusal hides the
// recording prompt, and the taken mark appears only beside an actual combination.
QString VLShortcutRecorder::displayText() const
{
    if (mBoundByDesktop)
        return mDesktopText.isEmpty() ? tr("Not assigned") : mDesktopText;
    if (!mMessage.isEmpty())
        return mMessage;
    if (mRecording)
        return tr("Type a shortcut");
    if (!mCombo.hasKey())
        return tr("Click to record");
    if (mTaken)
        return tr("%1 (taken)").arg(mCombo.toString());
    return mCombo.toString();
}

QRect VLShortcutRecorder::clearButtonRect() const
{
    // A square 4 pixels from top and bottom and 5 from the right: a 200 by 24 field gives side 16
    // at x 179. Painting and click testing share it.
    const int side = height() - 8;
    return QRect(width() - side - 5, 4, side, side);
}

QString VLShortcutRecorder::menuItemUsing(const VLKeyCombo& combo) const
{
    const QKeySequence wanted(QKeyCombination(VLKeyEvent::qtModifiersFromFlags(combo.flags),
                                              Qt::Key(VLKeyEvent::qtKeyFromKeyCode(combo.code))));
    // Menus that are closed are searched too, since their shortcuts work without opening them.
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (!menu)
            continue;
        // Disabled items do not block a combination. The match is on the whole sequence, so a
        // shortcut of several strokes that merely starts with this one does not count. The
        // mnemonic marker is cut from the name for the message.
        for (QAction* action : menu->actions())
            if (action->isEnabled() && action->shortcuts().contains(wanted))
                return action->text().remove(QLatin1Char('&'));
    }
    return {};
}

void VLShortcutRecorder::refuse(const QString& message)
{
    setMessage(message);
    setToolTip(message);
    update();
}

void VLShortcutRecorder::setMessage(const QString& message)
{
    // Listeners hear only real changes, so clearing an empty message emits nothing.
    if (message == mMessage)
        return;
    mMessage = message;
    emit messageChanged(mMessage);
}

void VLShortcutRecorder::record(VLKeyCombo combo)
{
    const QString name = combo.toString();
    // Shift is left out on purpose: Shift+A has held == 0 and is refused, while Shift+F5 passes as
    // a function key.
    const unsigned held =
        combo.flags & (VLKey::ControlMask | VLKey::AlternateMask | VLKey::CommandMask);
    if (held == 0 && !isFunctionKey(combo.code)) {
        refuse(tr("%1 can't be a hot key: hold Ctrl, Alt or Super with it").arg(name));
        return;
    }
    QString reason;
    // Asked before the menus are searched, so the delegate's reason wins when both would refuse.
    if (mDelegate &&
        mDelegate->shortcutRecorderIsKeyCodeTaken(*this, combo.code, combo.flags, &reason)) {
        refuse(reason.isEmpty() ? tr("%1 can't be used").arg(name) : reason);
        return;
    }
    if (const QString item = menuItemUsing(combo); !item.isEmpty()) {
        refuse(tr("%1 can't be used: the menu item \u201c%2\u201d has it").arg(name, item));
        return;
    }
    // The keyboard grab is released before setKeyCombo() tells the delegate of the new
    // combination.
    endRecording();
    setKeyCombo(combo);
}

bool VLShortcutRecorder::event(QEvent* event)
{
    // While recording every key is the field's: Tab does not move the focus and no menu shortcut
    // fires.
    if (mRecording && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // Calls the handler directly because QWidget::event() would use Tab and Backtab to move the
    // focus.
    if (mRecording && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

void VLShortcutRecorder::keyPressEvent(QKeyEvent* event)
{
    if (!mRecording) {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
            startRecording();
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const int qtKey = event->key();
    if (isModifierKey(qtKey))
        return;
    // The keypad flag is dropped so that Delete on the keypad still counts as a key without
    // modifiers below, and so that it never enters the combination.
    const unsigned flags =
        VLKeyEvent::modifierFlagsFromQt(event->modifiers()) & ~unsigned(VLKey::NumericPadMask);
    // Only a bare Escape cancels; with a modifier it goes on to record() like another key.
    if (flags == 0 && qtKey == Qt::Key_Escape) {
        setMessage({});
        endRecording();
        return;
    }
    if (flags == 0 && (qtKey == Qt::Key_Backspace || qtKey == Qt::Key_Delete)) {
        endRecording();
        setKeyCombo({});
        return;
    }
    const int code = VLKeyEvent::keyCodeFromQt(qtKey, event->text());
    if (code == VLKey::Unknown) {
        refuse(tr("This key can't be a hot key"));
        return;
    }
    record(VLKeyCombo{int16_t(code), flags});
}

void VLShortcutRecorder::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (mBoundByDesktop)
        return;
    // The button counts only while it is drawn; during recording a click on the same spot cancels
    // instead.
    if (!mRecording && mCombo.hasKey() && clearButtonRect().contains(event->position().toPoint())) {
        setKeyCombo({});
        return;
    }
    if (mRecording) {
        setMessage({});
        endRecording();
        return;
    }
    startRecording();
}

void VLShortcutRecorder::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The user went on to another control; a keyboard grab's own focus changes do not count.
    const bool userMoved = event->reason() == Qt::MouseFocusReason ||
                           event->reason() == Qt::TabFocusReason ||
                           event->reason() == Qt::BacktabFocusReason;
    // Without the grab, losing the focus for whatever reason ends the recording, since keys would
    // no longer arrive.
    if (mRecording && (userMoved || !mCaptureGlobal)) {
        setMessage({});
        endRecording();
    }
}

void VLShortcutRecorder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres a one-pixel outline on the pixels and keeps it inside the
    // widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    const QColor accent(90, 120, 210);
    painter.fillPath(path, mRecording ? QColor(30, 34, 48) : QColor(22, 22, 24));
    painter.setPen(QPen(mRecording ? accent : QColor(14, 14, 16), mRecording ? 1.5 : 1.0));
    painter.drawPath(path);

    QColor text(220, 220, 224);
    // Red for a refusal or a taken combination comes before grey, so a refusal stays red while
    // recording goes on.
    if (!mMessage.isEmpty() || mTaken)
        text = QColor(235, 110, 90);
    else if (mRecording || (mBoundByDesktop ? mDesktopText.isEmpty() : !mCombo.hasKey()))
        text = QColor(140, 140, 148);
    QRect textRect = rect().adjusted(10, 0, -10, 0);
    const bool clearable = !mRecording && !mBoundByDesktop && mCombo.hasKey();
    if (clearable)
        textRect.setRight(clearButtonRect().left() - 4);
    painter.setPen(text);
    painter.setFont(font());
    // Elided to the rectangle already narrowed for the clear button, so long text does not run
    // under it.
    painter.drawText(textRect, Qt::AlignCenter,
                     fontMetrics().elidedText(displayText(), Qt::ElideRight, textRect.width()));

    if (clearable) {
        const QRectF button = clearButtonRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(90, 90, 98));
        painter.drawEllipse(button);
        painter.setPen(QPen(QColor(22, 22, 24), 1.6));
        const QRectF cross = button.adjusted(4.5, 4.5, -4.5, -4.5);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
}
