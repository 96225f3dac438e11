#pragma once

#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"

#include <QObject>
#include <QPalette>

class QWidget;

namespace orvo::kit {

// Keeps a widget's text colour on the dark or light variant of an adaptive colour as its
// palette changes (the application's appearance, or a panel that forces dark).
class OrvoTextColoring : public QObject {
    Q_OBJECT
public:
    static void apply(QWidget* widget, const OrvoAdaptiveColor& color);
    // A colour that is the same in both appearances.
    static void apply(QWidget* widget, const QColor& color) {
        apply(widget, OrvoAdaptiveColor(color, color));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static OrvoTextColoring& filter();
    static void update(QWidget* widget);
};

} // namespace orvo::kit
