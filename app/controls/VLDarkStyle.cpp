/*
 * Holds one style sheet as text and hands out a single shared string of it. Widgets pick up their
 * rules by class, by state and, for two of them, by object name.
 */
#include "VLDarkStyle.h"

namespace
{

// The first rule gives every widget an opaque background, so labels, check boxes and radio buttons
// are set back to transparent to let a group box's lighter fill show. Order matters where
// selectors weigh the same: the checked rule for radio buttons must follow the one shared with
// check boxes. Its 6 pixels plus two 4-pixel borders make 14, the same as 12 plus two 1-pixel
// borders, so the button does not change size when checked. The 18 pixels of right padding keep a
// spin box's text clear of its 16-pixel buttons.
const char* const kDarkStyle = R"(
QWidget { background: rgb(36,36,39); color: rgb(220,220,224); font-size: 12px; }
QFrame#paneSwitcher { background: rgb(28,28,31); border-bottom: 1px solid rgb(16,16,18); }
QToolButton { color: rgb(170,170,176); border: none; border-radius: 6px; padding: 4px 8px; }
QToolButton:checked { color: white; background: rgb(56,58,66); }
QToolButton:hover { color: white; }
QGroupBox { border: 1px solid rgb(20,20,22); border-radius: 6px; margin-top: 18px;
            padding: 10px 8px 6px 8px; background: rgb(44,44,48); }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: rgb(150,150,158);
                   background: transparent; }
QCheckBox, QRadioButton, QLabel { background: transparent; }
QCheckBox::indicator, QRadioButton::indicator { width: 12px; height: 12px;
    border: 1px solid rgb(120,120,128); background: rgb(22,22,24); }
QCheckBox::indicator { border-radius: 3px; }
QRadioButton::indicator { border-radius: 7px; }
QCheckBox::indicator:checked, QRadioButton::indicator:checked {
    border: 1px solid rgb(140,170,240); background: rgb(90,120,210); }
QRadioButton::indicator:checked { border: 4px solid rgb(90,120,210); width: 6px; height: 6px;
                                  background: white; }
QLabel#paneNote { color: rgb(140,140,148); font-size: 11px; }
QSpinBox, QDoubleSpinBox, QComboBox, QFontComboBox, QLineEdit {
    background: rgb(22,22,24); border: 1px solid rgb(14,14,16); border-radius: 4px; padding: 2px 4px; }
QAbstractSpinBox { padding-right: 18px; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: border;
    width: 16px; border: none; background: transparent; }
QAbstractSpinBox::up-button { subcontrol-position: top right; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; }
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: rgb(44,44,48); }
QAbstractSpinBox::up-arrow { image: url(:/images/spinUp.png); width: 8px; height: 6px; }
QAbstractSpinBox::down-arrow { image: url(:/images/spinDown.png); width: 8px; height: 6px; }
QAbstractSpinBox::up-arrow:disabled, QAbstractSpinBox::down-arrow:disabled { image: none; }
QPushButton { background: rgb(58,60,68); border: 1px solid rgb(20,20,22); border-radius: 5px;
              padding: 4px 14px; }
QPushButton:pressed { background: rgb(78,80,90); }
QProgressBar { background: rgb(22,22,24); border: 1px solid rgb(14,14,16); border-radius: 4px;
               max-height: 8px; }
QProgressBar::chunk { background: rgb(90,120,210); border-radius: 3px; }
QPlainTextEdit { background: rgb(22,22,24); border: 1px solid rgb(14,14,16);
                 font-family: monospace; font-size: 11px; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: rgb(80,80,88); border-radius: 3px; min-height: 24px; }
QScrollBar::handle:vertical:hover { background: rgb(110,110,118); }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
)";

} // namespace

// Callers get a reference to a string that lives until the program ends, so they may keep it
// without copying.
const QString& VLDarkStyleSheet()
{
    // Converted on the first call only. Latin-1 is enough because the sheet is plain ASCII.
    static const QString sheet = QString::fromLatin1(kDarkStyle);
    return sheet;
}
