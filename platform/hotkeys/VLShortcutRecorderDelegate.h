#pragma once

#include "VLKeyCombo.h"

#include <QString>

class VLShortcutRecorder;

// What a shortcut recorder asks and tells its owner. Main thread.
class VLShortcutRecorderDelegate
{
public:
    virtual ~VLShortcutRecorderDelegate() = default;
    // Asked before a newly typed combination is accepted: answer true, with a reason the recorder
    // shows, to refuse it.
    virtual bool shortcutRecorderIsKeyCodeTaken(VLShortcutRecorder& recorder, int16_t keyCode,
                                                unsigned flags, QString* reason) = 0;
    // Told after the combination changed, by typing or through setKeyCombo.
    virtual void shortcutRecorderDidChange(VLShortcutRecorder& recorder, VLKeyCombo combo) = 0;
};
