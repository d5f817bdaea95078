#include "windowtranslucency.h"

#include "whenshown.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMargins>
#include <QStyle>
#include <QVariant>
#include <QWidget>
#include <QX11Info>

#include <memory>

namespace windowtranslucency {

const char* const kCompositedProperty = "composited";

namespace {

bool s_overridden = false;
bool s_overrideRunning = true;

// The style rules that name the property are looked up again for the window and everything in it.
void repolish(QWidget* window)
{
    QStyle* style = window->style();
    style->unpolish(window);
    style->polish(window);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        child->style()->unpolish(child);
        child->style()->polish(child);
    }
    window->update();
}

// The margins of a window's top layout while it is translucent (the see-through band).
struct Band
{
    QMargins margins;
    bool known = false;
};

// Paints the window whole where nothing composites; called at each showing.
void follow(QWidget* window, Band& band)
{
    const bool composited = compositorRunning();
    const QVariant shown = window->property(kCompositedProperty);
    if (shown.isValid() && shown.toBool() == composited)
        return;
    if (QLayout* layout = window->layout()) {
        if (!band.known) {
            band.margins = layout->contentsMargins();
            band.known = true;
        }
        layout->setContentsMargins(composited ? band.margins : QMargins());
    }
    // A translucent window's own background is not painted; an opaque one's is, in full.
    window->setAttribute(Qt::WA_NoSystemBackground, composited);
    window->setProperty(kCompositedProperty, composited);
    repolish(window);
}

} // namespace

bool compositorRunning()
{
    if (s_overridden)
        return s_overrideRunning;
    if (!QX11Info::isPlatformX11())
        return true;
    return QX11Info::isCompositingManagerRunning();
}

void overrideCompositor(bool asked, bool running)
{
    s_overridden = asked;
    s_overrideRunning = running;
}

void makeTranslucent(QWidget* window)
{
    if (window == nullptr)
        return;
    window->setAttribute(Qt::WA_TranslucentBackground);
    // The window's own style rule paints it where it must be opaque.
    window->setAttribute(Qt::WA_StyledBackground);
    auto band = std::make_shared<Band>();
    whenShown(window, [window, band]() { follow(window, *band); });
}

} // namespace windowtranslucency
