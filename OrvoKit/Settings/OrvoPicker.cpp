/*
 * Shows one selected value as a pill and lets the user change it from a popup menu. What is shown
 * follows selection_: label looks the title up from it, and rebuildMenu sets the check mark from
 * it. A click opens the menu; a triggered item goes to choose, which updates the selection through
 * setSelection and then emits chosen. A value that matches no option leaves the title empty and no
 * item checked.
 */
#include "OrvoKit/Settings/OrvoPicker.h"

#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoThemeFont.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvo::kit {

namespace {

constexpr int pillHeight = 28;
constexpr int horizontalPadding = 12;
constexpr int indicatorWidth = 7;
constexpr int indicatorGap = 6;

} // namespace

OrvoPicker::OrvoPicker(std::vector<OrvoPickerOption> options, QVariant selection, QWidget* parent)
    : QAbstractButton(parent), options_(std::move(options)), selection_(std::move(selection)),
      menu_(new QMenu(this)) {
    setFont(OrvoThemeFont::system(13));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    rebuildMenu();
    connect(this, &QAbstractButton::clicked, this, &OrvoPicker::openMenu);
}

QString OrvoPicker::label(const QVariant& value, const std::vector<OrvoPickerOption>& options) {
    for (const OrvoPickerOption& option : options)
        if (option.value == value)
            return option.title;
    return {};
}

void OrvoPicker::setSelection(const QVariant& value) {
    if (selection_ == value)
        return;
    selection_ = value;
    rebuildMenu();
    setAccessibleDescription(label(selection_, options_));
    // The new title can differ in width, so the layout has to ask for the size hint again.
    updateGeometry();
    update();
}

void OrvoPicker::choose(const QVariant& value) {
    // An unchanged value makes setSelection return early, but chosen is still emitted; receivers
    // find the new selection already in place.
    setSelection(value);
    Q_EMIT chosen(value);
}

void OrvoPicker::rebuildMenu() {
    menu_->clear();
    auto* group = new QActionGroup(menu_);
    group->setExclusive(true);
    bool checkedOne = false;
    for (const OrvoPickerOption& option : options_) {
        QAction* action = menu_->addAction(option.title);
        action->setCheckable(true);
        action->setActionGroup(group);
        // If two options share the value, only the first is checked, the same one label takes the
        // title from; in an exclusive group, checking a second would move the mark.
        if (!checkedOne && option.value == selection_) {
            action->setChecked(true);
            checkedOne = true;
        }
        const QVariant value = option.value;
        connect(action, &QAction::triggered, this, [this, value] { choose(value); });
    }
}

void OrvoPicker::openMenu() {
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

QSize OrvoPicker::sizeHint() const {
    // Whole pixels, rounded up, or the title would be cut short by a fraction of one.
    const int textWidth = static_cast<int>(
        std::ceil(QFontMetricsF(font()).horizontalAdvance(label(selection_, options_))));
    // A title 50 px wide gives 12 + 50 + 6 + 7 + 12 = 87.
    return {horizontalPadding + textWidth + indicatorGap + indicatorWidth + horizontalPadding,
            pillHeight};
}

QSize OrvoPicker::minimumSizeHint() const {
    return {2 * horizontalPadding + indicatorGap + indicatorWidth, pillHeight};
}

void OrvoPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    // A 1 px line is centred on its path, so the half-pixel inset keeps the whole border inside
    // the widget.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = pill.height() / 2;
    painter.setBrush(OrvoSettingsMetrics::pickerPillFill().resolve(palette()));
    painter.setPen(QPen(OrvoSettingsMetrics::rowBorder().resolve(palette()), 1));
    painter.drawRoundedRect(pill, radius, radius);

    const QColor textColor = OrvoSettingsMetrics::textPrimary().resolve(palette());
    // At a width of 87 this leaves 87 - 12 - 25 = 50 px, the full title from the size hint
    // example; a narrower pill elides the middle.
    const QRect textRect = rect().adjusted(horizontalPadding, 0,
                                           -(horizontalPadding + indicatorGap + indicatorWidth), 0);
    const QString text =
        fontMetrics().elidedText(label(selection_, options_), Qt::ElideMiddle, textRect.width());
    painter.setPen(textColor);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);

    // Up and down chevrons: the choice opens as a menu.
    const double x = width() - horizontalPadding - indicatorWidth;
    const double middle = height() / 2.0;
    QPainterPath chevrons;
    // At a height of 28 the middle is 14, so the upper chevron spans 9 to 12.5 and the lower one
    // 15.5 to 19.
    chevrons.moveTo(x, middle - 1.5);
    chevrons.lineTo(x + indicatorWidth / 2.0, middle - 5);
    chevrons.lineTo(x + indicatorWidth, middle - 1.5);
    chevrons.moveTo(x, middle + 1.5);
    chevrons.lineTo(x + indicatorWidth / 2.0, middle + 5);
    chevrons.lineTo(x + indicatorWidth, middle + 1.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(textColor, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevrons);
}

} // namespace orvo::kit
