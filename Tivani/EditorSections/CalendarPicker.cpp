/*
 * Shows the chosen calendar as a tinted capsule with a dot and title, and opens a menu of
 * calendars grouped by account. The setters compare first, then refresh just what depends on the
 * new value: sections and selection rebuild the menu and the size, the colour only repaints.
 * Picking an item emits the calendar's id and leaves the stored selection alone, so the owner must
 * set the new id and colour for the capsule to follow.
 */
#include "Tivani/EditorSections/CalendarPicker.h"

#include "OrvoKit/Texts/PlainToolTip.h"
#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"
#include "Tivani/MonthGrid/GridColor.h"

#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvo::app {

namespace {

constexpr int horizontalMargin = 10;
constexpr int verticalMargin = 4;
constexpr int dotDiameter = 8;
constexpr int dotSpacing = 5;
constexpr int menuDotDiameter = 10;
constexpr float capsuleOpacity = 0.15f;

QFont pickerFont(QFont font) {
    font.setPixelSize(CalendarPicker::fontPixels);
    font.setWeight(QFont::Medium);
    return font;
}

// The pixmap is allocated in device pixels, 20 by 20 at a ratio of 2, and given its ratio before
// painting starts, so the drawing below stays in logical units. A new pixmap holds undefined
// content, hence the transparent fill.
QIcon dotIcon(const QColor& color, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(menuDotDiameter, menuDotDiameter) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, menuDotDiameter, menuDotDiameter));
    return QIcon(pixmap);
}

} // namespace

// Empty both when nothing is selected and when the id is in no section; if an id occurs twice, the
// first in section order wins.
QString selectedCalendarTitle(const std::vector<CalendarSection>& calendarSections,
                              const std::optional<QString>& selectedCalendarId) {
    if (!selectedCalendarId)
        return {};
    for (const CalendarSection& section : calendarSections)
        for (const core::CalendarModel& calendar : section.calendars)
            if (calendar.id == *selectedCalendarId)
                return calendar.title;
    return {};
}

CalendarPicker::CalendarPicker(std::vector<CalendarSection> calendarSections,
                               std::optional<QString> selectedCalendarId,
                               core::CalendarColor selectedCalendarColor, QWidget* parent)
    : QToolButton(parent), calendarSections_(std::move(calendarSections)),
      selectedCalendarId_(std::move(selectedCalendarId)),
      selectedCalendarColor_(std::move(selectedCalendarColor)), menu_(new QMenu(this)) {
    setFont(pickerFont(font()));
    setAutoRaise(true);
    // Pressing the button opens the menu straight away; there is no separate click action.
    setPopupMode(QToolButton::InstantPopup);
    setMenu(menu_);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fillMenu();
    showSelection();
}

void CalendarPicker::setCalendarSections(std::vector<CalendarSection> calendarSections) {
    if (calendarSections == calendarSections_)
        return;
    calendarSections_ = std::move(calendarSections);
    fillMenu();
    showSelection();
}

void CalendarPicker::setSelectedCalendarId(const std::optional<QString>& selectedCalendarId) {
    if (selectedCalendarId == selectedCalendarId_)
        return;
    selectedCalendarId_ = selectedCalendarId;
    // Rebuilt to move the check mark to the new calendar.
    fillMenu();
    showSelection();
}

void CalendarPicker::setSelectedCalendarColor(const core::CalendarColor& selectedCalendarColor) {
    if (selectedCalendarColor == selectedCalendarColor_)
        return;
    selectedCalendarColor_ = selectedCalendarColor;
    // No new menu or size is needed, because the menu dots use each calendar's own colour and the
    // width depends on the title alone.
    update();
}

QString CalendarPicker::selectedCalendarTitle() const {
    return app::selectedCalendarTitle(calendarSections_, selectedCalendarId_);
}

QSize CalendarPicker::sizeHint() const {
    const QFontMetrics metrics(font());
    // Rounded up from the fractional width: elision measures the fractions, so a width
    // rounded down would cut a short title.
    const int title = static_cast<int>(
        std::ceil(QFontMetricsF(font()).horizontalAdvance(selectedCalendarTitle())));
    // A title 60.3 wide counts as 61, giving 10 + 8 + 5 + 61 + 10 = 94. Beyond greatestWidth the
    // width stops growing and painting cuts the title.
    const int natural = horizontalMargin + dotDiameter + dotSpacing + title + horizontalMargin;
    const int height = verticalMargin + std::max(metrics.height(), dotDiameter) + verticalMargin;
    return QSize(std::min(natural, greatestWidth), height);
}

QSize CalendarPicker::minimumSizeHint() const {
    return sizeHint();
}

void CalendarPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = calendarQColor(selectedCalendarColor_, isDark());
    QColor capsule = color;
    // Multiplied rather than set, so a translucent colour gives a fainter capsule: an alpha of 0.5
    // becomes 0.075.
    capsule.setAlphaF(color.alphaF() * capsuleOpacity);
    const QRectF bounds = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(capsule);
    painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);

    const qreal dotTop = (bounds.height() - dotDiameter) / 2;
    painter.setBrush(color);
    painter.drawEllipse(QRectF(horizontalMargin, dotTop, dotDiameter, dotDiameter));

    const int textLeft = horizontalMargin + dotDiameter + dotSpacing;
    // Uses the same margins as the size hint: at a width of 94 the title gets 94 - 23 - 10 = 61,
    // exactly what was measured for it.
    const QRect textRect(textLeft, 0, width() - textLeft - horizontalMargin, height());
    QColor text =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    painter.setPen(text);
    painter.setFont(font());
    painter.drawText(
        textRect, Qt::AlignLeft | Qt::AlignVCenter,
        fontMetrics().elidedText(selectedCalendarTitle(), Qt::ElideRight, textRect.width()));
}

void CalendarPicker::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    // The menu dots are pixmaps drawn for a light or dark palette and must be made again; the
    // capsule works out its colour on each paint.
    if (event->type() == QEvent::PaletteChange)
        fillMenu();
}

void CalendarPicker::fillMenu() {
    menu_->clear();
    // Clearing the menu removes its actions but not the group, a separate child of the menu that
    // would otherwise pile up with each refill. On the first fill choices_ must be null.
    delete choices_;
    choices_ = new QActionGroup(menu_);
    // One group spans all the accounts, so at most one calendar in the whole menu is checked.
    choices_->setExclusive(true);
    const qreal ratio = devicePixelRatioF();
    for (const CalendarSection& section : calendarSections_) {
        QAction* header = menu_->addAction(section.account.title);
        // Disabled, so the account title serves as a heading that cannot be picked.
        header->setEnabled(false);
        QFont headerFont = menu_->font();
        headerFont.setBold(true);
        header->setFont(headerFont);
        for (const core::CalendarModel& calendar : section.calendars) {
            QAction* item = menu_->addAction(
                dotIcon(calendarQColor(calendar.colorValue, isDark()), ratio), calendar.title);
            item->setCheckable(true);
            // With no selection the comparison is false for every calendar, and nothing is
            // checked.
            item->setChecked(selectedCalendarId_ == calendar.id);
            item->setActionGroup(choices_);
            // The handler holds its own copy of the id, because the sections it came from can be
            // replaced.
            const QString id = calendar.id;
            connect(item, &QAction::triggered, this, [this, id] { Q_EMIT calendarChosen(id); });
        }
    }
}

void CalendarPicker::showSelection() {
    setToolTip(kit::plainToolTip(selectedCalendarTitle()));
    setAccessibleName(selectedCalendarTitle());
    // The size hint follows the title, so the layout has to ask for it again.
    updateGeometry();
    update();
}

bool CalendarPicker::isDark() const {
    return kit::OrvoAdaptiveColor::isDark(palette());
}

} // namespace orvo::app
