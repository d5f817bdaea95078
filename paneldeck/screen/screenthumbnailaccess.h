#pragma once
// What a screen reader meets in the thumbnail list: the list, whose children are its rows (list
// items named after their frames, the current frame's selected, pressed to choose it) and then its
// vertical scroll bar.

class QAccessibleInterface;
class ScreenThumbnailView;

namespace screenthumbnailaccess {

// Lets every thumbnail list answer through the interfaces here (once per process).
void install();
// A row's interface; the list keeps it registered.
QAccessibleInterface* makeRow(ScreenThumbnailView* view, int row);

} // namespace screenthumbnailaccess
