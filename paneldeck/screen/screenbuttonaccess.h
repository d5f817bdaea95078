#pragma once
// What a screen reader meets in a button of the LCD page that is checkable only for its look (the
// mode buttons): what it does is a press, a click, as with every other button. A toggle would
// change its look without running what its click runs.

class QPushButton;

namespace screenbuttonaccess {

// The button answers with a press action that clicks it.
void pressable(QPushButton* button);

} // namespace screenbuttonaccess
