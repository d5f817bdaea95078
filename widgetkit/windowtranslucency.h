#pragma once
// Translucent windows (a rounded panel, a tip or a menu over what lies beneath) are blended with the
// screen only where a compositing manager runs. On an X11 desktop without one, every pixel such a
// window leaves see-through shows black. A window made translucent here is watched: whenever it is
// shown where nothing composites, it carries the property "composited" = false, so its style sheet
// can paint it whole and opaque in the theme's colours, and the see-through band its top layout
// leaves around its panel is taken away (it comes back when a compositor runs again).

class QWidget;

namespace windowtranslucency {

// The name of the property a watched window carries while it is shown; false where nothing
// composites.
extern const char* const kCompositedProperty;

// Whether translucent windows are blended on the screen: on X11 while a compositing manager owns
// the screen's selection (Qt's own check); on every other platform always.
bool compositorRunning();

// For tests: answer `running` instead of asking the window system; `asked` false goes back to asking.
void overrideCompositor(bool asked, bool running = true);

// Makes the window translucent (WA_TranslucentBackground) and watches its showing as above.
void makeTranslucent(QWidget* window);

} // namespace windowtranslucency
