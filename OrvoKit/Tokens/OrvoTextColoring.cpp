/*
 * Keeps text colours in step with the appearance through one event filter shared by all coloured
 * widgets. apply() stores both variants as dynamic properties on the widget, installs the filter
 * and colours at once. Later palette or parent changes lead back to update(), which reads the
 * stored pair again.
 */
#include "OrvoKit/Tokens/OrvoTextColoring.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace orvo::kit {

namespace {

const char* const darkProperty = "orvoTextDark";
const char* const lightProperty = "orvoTextLight";

} // namespace

OrvoTextColoring& OrvoTextColoring::filter() {
    // The application owns the filter. When it is destroyed the QPointer turns null, and the next
    // call creates a new one.
    static QPointer<OrvoTextColoring> instance;
    if (!instance)
        instance = new OrvoTextColoring(QCoreApplication::instance());
    return *instance;
}

void OrvoTextColoring::apply(QWidget* widget, const OrvoAdaptiveColor& color) {
    widget->setProperty(darkProperty, color.dark());
    widget->setProperty(lightProperty, color.light());
    // Removing a filter that is not installed does nothing, so apply() can be repeated to change
    // the colours.
    widget->removeEventFilter(&filter());
    widget->installEventFilter(&filter());
    update(widget);
}

bool OrvoTextColoring::eventFilter(QObject* watched, QEvent* event) {
    // A new parent can bring another inherited window colour.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        if (auto* widget = qobject_cast<QWidget*>(watched))
            update(widget);
    return false;
}

void OrvoTextColoring::update(QWidget* widget) {
    const OrvoAdaptiveColor color(widget->property(darkProperty).value<QColor>(),
                                  widget->property(lightProperty).value<QColor>());
    // The window colour is inherited, never set here, so it tells the appearance around us.
    const QColor wanted = color.resolve(widget->palette());
    // setPalette() below sends another PaletteChange to this same filter; this check ends that
    // loop.
    if (widget->palette().color(QPalette::WindowText) == wanted &&
        widget->palette().color(QPalette::Text) == wanted)
        return;
    QPalette palette = widget->palette();
    // Without a colour group, setColor() covers active, inactive and disabled alike.
    palette.setColor(QPalette::WindowText, wanted);
    palette.setColor(QPalette::Text, wanted);
    palette.setColor(QPalette::ButtonText, wanted);
    widget->setPalette(palette);
}

} // namespace orvo::kit
