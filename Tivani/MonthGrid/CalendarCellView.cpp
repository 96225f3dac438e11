/*
 * Paints one day of the month grid and turns pointer input into hover, click and double-click
 * reports. Three streams feed it: two scalings, which are stored and trigger a repaint, and the
 * model, which show() stores along with the day number and dot colours derived from it.
 * contentLayout() computes the geometry from that stored state, and paintEvent() draws what it
 * returns. Until the first model arrives the cell paints nothing, reports nothing and offers no
 * accessible item.
 */
#include "Tivani/MonthGrid/CalendarCellView.h"

#include "Tivani/MonthGrid/DayAccessibleText.h"
#include "Tivani/MonthGrid/GridFont.h"

#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"
#include "RoridoDizi/L10n.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/ObserveOnMainNow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvo::app {

namespace {

constexpr double numberPointSize = 12;
// This gap and the one between dots are not multiplied by any scaling, unlike the fonts and the
// dots themselves.
constexpr double defaultSpacing = 2;
constexpr double dotSpacing = 2;
constexpr double borderRadius = 5;
constexpr double dimmedOpacity = 0.3;

QFont systemFont(double size, bool semibold) {
    return gridFont(size, semibold ? QFont::DemiBold : QFont::Normal);
}

} // namespace

CalendarCellView::MonotonicClock CalendarCellView::systemClock() {
    return [] {
        // The static timer starts at the first reading and is shared by all clocks this function
        // returns, so click times from different cells lie on one scale. Readings are seconds
        // since that start, for example 1500000000 ns becomes 1.5.
        static const QElapsedTimer started = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return static_cast<double>(started.nsecsElapsed()) / 1e9;
    };
}

CalendarCellView::CalendarCellView(
    const platform::rx::Observable<CalendarCellViewModel>& viewModel,
    platform::rx::Observer<std::optional<platform::Date>> hoverObserver,
    platform::rx::Observer<platform::Date> clickObserver,
    platform::rx::Observer<platform::Date> doubleClickObserver,
    const platform::rx::Observable<double>& calendarScaling,
    const platform::rx::Observable<double>& textScaling, MonotonicClock clock, QWidget* parent)
    : QWidget(parent), kit::PaintedItemSource(this), hoverObserver_(std::move(hoverObserver)),
      clickObserver_(std::move(clickObserver)),
      doubleClickObserver_(std::move(doubleClickObserver)), clock_(std::move(clock)) {
    // With hover off, Qt does not repaint the widget when the pointer enters or leaves. The hover
    // border arrives through the model instead, and enterEvent() still runs.
    setAttribute(Qt::WA_Hover, false);
    disposeBag_.insert(
        (calendarScaling | platform::rx::distinctUntilChanged() | platform::rx::observeOnMainNow())
            .subscribe([this](double scaling) {
                calendarScaling_ = scaling;
                update();
            }));
    disposeBag_.insert(
        (textScaling | platform::rx::distinctUntilChanged() | platform::rx::observeOnMainNow())
            .subscribe([this](double scaling) {
                textScaling_ = scaling;
                update();
            }));
    // No distinctUntilChanged here: the grid already applies it to the stream it passes in, so
    // show() runs for real changes.
    disposeBag_.insert((viewModel | platform::rx::observeOnMainNow())
                           .subscribe([this](const CalendarCellViewModel& model) { show(model); }));
}

void CalendarCellView::show(const CalendarCellViewModel& model) {
    // Must be worked out before model_ is replaced below. It is also true when there is no
    // previous model, which lets the comparisons for the reader short-circuit before they
    // dereference model_.
    const bool newDay = !model_ || model_->date != model.date || model_->calendar != model.calendar;
    if (newDay)
        dayNumber_ =
            QString::number(model.calendar.component(platform::CalendarComponent::day, model.date));
    // The hover moves across the cells with the pointer; a reader hears only of what it reads.
    const bool heard =
        newDay || model_->isToday != model.isToday || model_->isSelected != model.isSelected ||
        model_->events.size() != model.events.size() || model_->plugin != model.plugin;
    // Kept beside the model so that layout and painting share one list and the sorting by calendar
    // is not repeated on each repaint.
    dots_ = model.dots();
    model_ = model;
    // Comes after model_ is stored, because hostItem() describes the cell from model_.
    if (heard)
        hostItemChanged();
    update();
}

// Builds the description in a fixed order: today, the event count, then the decoration text,
// joined by commas. The press captures the date by value, so it reports the day that was described
// even if the cell has since moved to another day.
std::optional<kit::PaintedItem> CalendarCellView::hostItem() {
    if (!model_)
        return std::nullopt;
    using core::L10n;
    kit::PaintedItem item;
    item.role = QAccessible::Button;
    item.name = DayAccessibleText::date(model_->date, model_->calendar);
    QStringList description;
    if (model_->isToday)
        description << L10n::text(QStringLiteral("Hoje"), QStringLiteral("Today"));
    description << DayAccessibleText::eventCount(model_->events.size());
    if (model_->plugin && model_->plugin->text())
        description << *model_->plugin->text();
    item.description = description.join(QStringLiteral(", "));
    item.state.selectable = true;
    item.state.selected = model_->isSelected;
    // One press is one click: a reader pressing twice in a row does not make a double click.
    item.press = [this, date = model_->date] { clickObserver_.onNext(date); };
    return item;
}

QFont CalendarCellView::numberFont() const {
    return systemFont(numberPointSize * textScaling_, false);
}

// Empty when the decoration names no font. contentLayout() then leaves the decoration line out,
// even if the plugin has text.
std::optional<QFont> CalendarCellView::pluginFont() const {
    if (!model_ || !model_->plugin || !model_->plugin->font())
        return std::nullopt;
    const CellFont font = *model_->plugin->font();
    return systemFont(font.pointSize * textScaling_, font.semibold);
}

// Centres the stack of number, optional decoration line and dots vertically. With a cell 40 high,
// a number 15 high, spacing 2 and dots of 3, the total is 15 + 2 + 3 = 20, so the number starts at
// y = 10 and the dots at y = 27.
CalendarCellView::Layout CalendarCellView::contentLayout() const {
    Layout layout;
    layout.borderWidth = 2 * calendarScaling_;
    const QRectF bounds = rect();
    const double numberHeight = QFontMetricsF(numberFont()).height();
    const auto plugin = model_ ? model_->plugin : std::nullopt;
    // The plugin's spacing applies even when its text is missing, since the two are looked up
    // separately.
    const double spacing = plugin && plugin->spacing() ? *plugin->spacing() : defaultSpacing;
    const auto font = pluginFont();
    const bool hasPluginText = plugin && plugin->text() && font;
    const double pluginHeight = hasPluginText ? QFontMetricsF(*font).height() : 0;
    const double dot = 3 * textScaling_;
    const double total =
        numberHeight + spacing + (hasPluginText ? pluginHeight + spacing : 0) + dot;
    double y = bounds.top() + (bounds.height() - total) / 2;
    layout.number = QRectF(bounds.left(), y, bounds.width(), numberHeight);
    y += numberHeight + spacing;
    if (hasPluginText) {
        layout.pluginText = QRectF(bounds.left(), y, bounds.width(), pluginHeight);
        y += pluginHeight + spacing;
    }
    // Past three colours the row becomes one bar, four dots wide: 12 at text scaling 1, or the
    // cell's width if that is less. Returning here leaves layout.dots empty, which paintEvent()
    // relies on.
    if (dots_.size() > maximumDots) {
        const double width = std::min(4 * dot, bounds.width());
        layout.bar = QRectF(bounds.center().x() - width / 2, y, width, dot);
        return layout;
    }
    // Dots plus the gaps between them: three dots at text scaling 1 take 3 * 3 + 2 * 2 = 13, so
    // the row starts 6.5 left of the centre.
    const double rowWidth = static_cast<double>(dots_.size()) * dot +
                            static_cast<double>(dots_.size() - 1) * dotSpacing;
    double x = bounds.center().x() - rowWidth / 2;
    for (std::size_t k = 0; k < dots_.size(); ++k) {
        layout.dots.emplace_back(x, y, dot, dot);
        x += dot + dotSpacing;
    }
    return layout;
}

void CalendarCellView::paintEvent(QPaintEvent*) {
    ++repaints_;
    if (!model_)
        return;
    const bool isDark = kit::OrvoAdaptiveColor::isDark(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout layout = contentLayout();

    const QColor border = model_->borderColor().resolved(isDark);
    if (border.alpha() > 0) {
        // The pen straddles its path, so moving the path in by half the pen width keeps the whole
        // stroke inside the widget: a border of 2 is inset by 1.
        const double inset = layout.borderWidth / 2;
        painter.setPen(QPen(border, layout.borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), borderRadius,
                                borderRadius);
    }

    const double textOpacity = model_->inMonth ? 1.0 : dimmedOpacity;
    // Dims the number and the decoration of days outside the month. The border is drawn before
    // this and the opacity is reset before the dots, so both keep full strength.
    painter.setOpacity(textOpacity);
    const auto& plugin = model_->plugin;
    // A holiday's number is red unless the plugin marks holidays itself.
    const bool red = model_->isHoliday && !(plugin && plugin->replaceHoliday());
    painter.setPen(red ? GridColor::of(core::CalendarColor::systemRed).resolved(isDark)
                       : kit::OrvoSettingsMetrics::textPrimary().resolve(isDark));
    painter.setFont(numberFont());
    painter.drawText(layout.number, Qt::AlignCenter, dayNumber_);
    // The layout sets this rectangle only when the plugin, its text and its font all exist, so the
    // dereferences inside need no checks of their own.
    if (layout.pluginText) {
        painter.setPen(plugin->textColor()
                           ? plugin->textColor()->resolved(isDark)
                           : kit::OrvoSettingsMetrics::textPrimary().resolve(isDark));
        painter.setFont(*pluginFont());
        painter.drawText(*layout.pluginText, Qt::AlignCenter | Qt::TextSingleLine, *plugin->text());
    }
    painter.setOpacity(1.0);

    painter.setPen(Qt::NoPen);
    if (layout.bar) {
        QLinearGradient gradient(layout.bar->topLeft(), layout.bar->topRight());
        // Spreads the colours evenly from end to end: four colours get stops at 0, 1/3, 2/3 and 1.
        // The bar exists only for more than three colours, so the divisor is at least 3.
        for (std::size_t k = 0; k < dots_.size(); ++k)
            gradient.setColorAt(static_cast<double>(k) / static_cast<double>(dots_.size() - 1),
                                dots_[k].resolved(isDark));
        painter.setBrush(gradient);
        const double radius = layout.bar->height() / 2;
        painter.drawRoundedRect(*layout.bar, radius, radius);
        return;
    }
    for (std::size_t k = 0; k < layout.dots.size(); ++k) {
        painter.setBrush(dots_[k].resolved(isDark));
        painter.drawEllipse(layout.dots[k]);
    }
}

// Reports entering but not leaving. Moving to a neighbour replaces the day, and the grid itself
// reports when the pointer leaves the day area.
void CalendarCellView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (model_)
        hoverObserver_.onNext(model_->date);
}

void CalendarCellView::mousePressEvent(QMouseEvent* event) {
    // Assigned rather than only set, so pressing another button cancels a pending left click. Qt's
    // default double-click handler forwards to this method, so the second press of a pair is
    // recorded too.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void CalendarCellView::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that got the press, wherever the pointer is by then, so a
    // drag that ends outside the cell must be ruled out here.
    const bool clicked = pressed_ && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (clicked && model_)
        click(model_->date);
}

// Reports the first click at once and a second one as a double click if it follows within the
// system interval on the same day. With 0.5 s, clicks at 10.0 and 10.3 give a click and a double
// click, and a third at 10.6 is another double click because the time is stored on each call. The
// date is compared because the cell may show another month by the second click.
void CalendarCellView::click(platform::Date date) {
    const double now = clock_();
    const double interval = QApplication::doubleClickInterval() / 1000.0;
    const bool isDouble = now - previousClickTime_ < interval && previousClickDate_ == date;
    previousClickTime_ = now;
    previousClickDate_ = date;
    if (isDouble)
        doubleClickObserver_.onNext(date);
    else
        clickObserver_.onNext(date);
}

void CalendarCellView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Colours are resolved against the palette while painting, so a repaint is enough to follow a
    // switch between light and dark.
    if (event->type() == QEvent::PaletteChange)
        update();
}

} // namespace orvo::app
