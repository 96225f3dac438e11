/*
 * Draws and sizes push buttons through one style object shared by the whole application. applyTo
 * installs it on the buttons of a widget tree; afterwards Qt calls sizeFromContents for the size
 * and drawControl for the painting. The control size and the opt-out live on each button as
 * dynamic properties, so the style holds no state per button and looks the size up through the
 * widget it is handed. Call setPlain before applyTo, which skips marked buttons but does not undo
 * the look on one already styled.
 */
#include "OrvoKit/Settings/OrvoButtonStyle.h"

#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoTheme.h"
#include "OrvoKit/Tokens/OrvoThemeFont.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>

namespace orvo::kit {

namespace {

const char* const controlSizeProperty = "orvoControlSize";
const char* const plainProperty = "orvoPlainButton";

struct Padding {
    int horizontal;
    int vertical;
};

Padding paddingFor(bool neutral) {
    return neutral ? Padding{10, 4} : Padding{14, 6};
}

QFont buttonFont() {
    return OrvoThemeFont::system(12, QFont::DemiBold);
}

} // namespace

OrvoButtonStyle::OrvoButtonStyle() : QProxyStyle() {}

OrvoButtonStyle& OrvoButtonStyle::shared() {
    // A widget's setStyle does not take ownership, so the application object owns the style. The
    // QPointer turns null when that object deletes it, and the next call builds a new style
    // instead of using a dangling pointer.
    static QPointer<OrvoButtonStyle> style;
    if (!style) {
        style = new OrvoButtonStyle;
        style->setParent(QApplication::instance());
    }
    return *style;
}

// findChildren leaves out the root itself, so it is added by hand. Buttons created later need
// another call, which passes over those that already have the style.
void OrvoButtonStyle::applyTo(QWidget* root) {
    QList<QPushButton*> buttons = root->findChildren<QPushButton*>();
    if (auto* button = qobject_cast<QPushButton*>(root))
        buttons.prepend(button);
    for (QPushButton* button : buttons) {
        if (button->property(plainProperty).toBool() || button->style() == &shared())
            continue;
        button->setStyle(&shared());
        button->setFont(buttonFont());
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
    }
}

bool OrvoButtonStyle::isStyled(const QWidget* widget) {
    return widget && widget->style() == &shared();
}

void OrvoButtonStyle::setControlSize(QWidget* button, OrvoControlSize size) {
    button->setProperty(controlSizeProperty, static_cast<int>(size));
    // The padding depends on the control size, so the layout must ask for the size hint again, not
    // just repaint.
    button->updateGeometry();
    button->update();
}

OrvoControlSize OrvoButtonStyle::controlSize(const QWidget* button) {
    // A null button, or one with no stored size, counts as regular.
    const QVariant value = button ? button->property(controlSizeProperty) : QVariant();
    return value.isValid() ? static_cast<OrvoControlSize>(value.toInt()) : OrvoControlSize::regular;
}

bool OrvoButtonStyle::isNeutral(OrvoControlSize size) {
    return size == OrvoControlSize::small || size == OrvoControlSize::mini;
}

void OrvoButtonStyle::setPlain(QWidget* button) {
    button->setProperty(plainProperty, true);
}

double OrvoButtonStyle::opacity(bool enabled, bool pressed) {
    if (!enabled)
        return 0.4;
    return pressed ? 0.75 : 1.0;
}

void OrvoButtonStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    const auto* buttonOption = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || !buttonOption) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool neutral = isNeutral(controlSize(widget));
    const bool enabled = option->state.testFlag(State_Enabled);
    const bool pressed = option->state.testFlag(State_Sunken);
    // The painter belongs to the caller, so the opacity, pen and font set here must not outlast
    // this call.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(opacity(enabled, pressed));
    const QRectF capsule = QRectF(option->rect);
    const double radius = capsule.height() / 2;
    painter->setPen(Qt::NoPen);
    painter->setBrush(neutral ? OrvoSettingsMetrics::neutralButtonFill().resolve(option->palette)
                              : OrvoTheme::controlAccent(option->palette));
    painter->drawRoundedRect(capsule, radius, radius);
    painter->setFont(buttonFont());
    painter->setPen(neutral ? OrvoSettingsMetrics::textPrimary().resolve(option->palette)
                            : QColor(Qt::white));
    painter->drawText(option->rect, Qt::AlignCenter | Qt::TextSingleLine, buttonOption->text);
    painter->restore();
}

QSize OrvoButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                        const QSize& contentsSize, const QWidget* widget) const {
    const auto* buttonOption = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (type != CT_PushButton || !buttonOption)
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    // Always the text's own size, never truncated or wrapped.
    const QFontMetrics metrics(buttonFont());
    // A text 40 px wide gives 40 + 2 * 14 = 68 for a regular button and 40 + 2 * 10 = 60 for a
    // small one; contentsSize is not used.
    const Padding padding = paddingFor(isNeutral(controlSize(widget)));
    return {metrics.horizontalAdvance(buttonOption->text) + 2 * padding.horizontal,
            metrics.height() + 2 * padding.vertical};
}

} // namespace orvo::kit
