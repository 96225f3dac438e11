#include "OrvoKit/Mascot/OrvitoOverhang.h"

#include <QFrame>
#include <QProxyStyle>
#include <QStyleOption>

#include <algorithm>

namespace orvo::kit {

namespace {

constexpr char overhangProperty[] = "orvoOverhang";
// Qt keeps a widget's layout margins in a signed byte.
constexpr int largestMargin = 127;

// A frame's layout rectangle is the one rectangle a style may make smaller than the widget,
// and every layout honours it: this style makes it the widget's rectangle less its overhang.
class OverhangStyle : public QProxyStyle {
public:
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        const auto* frame = qobject_cast<const QFrame*>(widget);
        if (element == SE_FrameLayoutItem && frame)
            return option->rect.marginsRemoved(OrvitoOverhang::of(frame));
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

QStyle* overhangStyle() {
    // Shared by every mascot for the life of the program, like the application's own style.
    static auto* style = new OverhangStyle;
    return style;
}

int bounded(int margin) {
    return std::clamp(margin, 0, largestMargin);
}

} // namespace

void OrvitoOverhang::apply(QFrame* widget, QMargins overhang) {
    const QMargins margins(bounded(overhang.left()), bounded(overhang.top()),
                           bounded(overhang.right()), bounded(overhang.bottom()));
    widget->setProperty(overhangProperty, QVariant::fromValue(margins));
    // Setting the style makes the frame read its layout rectangle again.
    widget->setStyle(overhangStyle());
}

QMargins OrvitoOverhang::of(const QFrame* widget) {
    return widget->property(overhangProperty).value<QMargins>();
}

} // namespace orvo::kit
