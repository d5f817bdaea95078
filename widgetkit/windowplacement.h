#pragma once
// Where a child window of the program appears: in the middle of the window it belongs to, on that
// window's screen and within its free area, wherever the window system would have put it (a
// frameless window that is no dialog appears at the screen's corner otherwise).

class QWidget;

namespace windowplacement {

// Moves the window into the middle of its parent widget's window, kept within the free area of
// the screen that window lies on. A window without a parent is centred on its own screen.
void centreOnParentWindow(QWidget* window);

// Centres the window as above every time it is shown.
void centreWhenShown(QWidget* window);

} // namespace windowplacement
