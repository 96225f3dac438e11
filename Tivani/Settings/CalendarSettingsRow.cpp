/*
 * Builds one calendar's row and keeps it in step with the shared model. Clicks are only forwarded
 * to the model; its change signals then call showEnabled or showNextEvent, which read this
 * calendar's state back. paintSymbols redraws what depends on the palette and ends in
 * showNextEvent, so it serves both the first drawing and a change of theme. The colour dots are
 * shared between rows through the application's pixmap cache.
 */
#include "Tivani/Settings/CalendarSettingsRow.h"

#include "Tivani/Settings/CalendarsSettingsModel.h"
#include "Tivani/Controls/ElidedLabel.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Settings/OrvoToggle.h"
#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"
#include "RoridoDizi/L10n.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QToolButton>

namespace orvo::app {
namespace {

// Both sizes are in device-independent pixels; dotPixmap multiplies by the screen's ratio itself.
constexpr int dotSize = 10;
constexpr int symbolSize = 14;

// The kit has no alarm, sleeping-moon or broadcast symbols; the nearest ones it has.
const QString shownSymbol = QStringLiteral("checkmark.circle");
// The two next-event states differ in shape as well as in colour, so they can be told apart
// without seeing the colour.
const QString silencedSymbol = QStringLiteral("circle");
const QString subscribedSymbol = QStringLiteral("globe");
const QString settingsSymbol = QStringLiteral("gearshape");

// A calendar colour can resolve differently on light and dark palettes, so the result holds only
// for the palette passed in and is worked out again after a palette change.
QColor colorOf(const core::CalendarColor& color, const QPalette& palette) {
    const auto srgb = color.resolved(kit::OrvoAdaptiveColor::isDark(palette)
                                         ? core::CalendarColor::Appearance::dark
                                         : core::CalendarColor::Appearance::light);
    return QColor::fromRgbF(static_cast<float>(srgb.red), static_cast<float>(srgb.green),
                            static_cast<float>(srgb.blue), static_cast<float>(srgb.alpha));
}

// Hundreds of rows show a handful of colours: each dot is drawn once per colour and ratio.
QPixmap dotPixmap(const QColor& color, qreal ratio) {
    // The colour is written as eight hex digits with alpha first: opaque red at ratio 2 gives
    // "orvo.calendarDot:ffff0000:2". The dot's size is not in the key, which works only while it
    // is a constant.
    const QString key = QStringLiteral("orvo.calendarDot:%1:%2")
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(ratio);
    QPixmap dot;
    if (QPixmapCache::find(key, &dot))
        return dot;
    dot = QPixmap(QSize(dotSize, dotSize) * ratio);
    // At ratio 2 the pixmap has 20 by 20 real pixels. Setting the ratio before painting lets the
    // circle below be given in logical units, 0 to 10, and still fill it.
    dot.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so the corners around the circle have to be cleared
    // first.
    dot.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is cached and returned, so it is not
        // copied while still being painted on.
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(0, 0, dotSize, dotSize));
    }
    // The cache may refuse or later evict the entry. The local pixmap is returned regardless, and
    // an evicted dot is simply drawn again.
    QPixmapCache::insert(key, dot);
    return dot;
}

QToolButton* plainButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(symbolSize, symbolSize));
    return button;
}

} // namespace

// The row keeps its own copy of the calendar and has no way to replace it, so a renamed or
// recoloured calendar needs a new row.
CalendarSettingsRow::CalendarSettingsRow(CalendarsSettingsModel& model,
                                         core::CalendarModel calendar, bool showsSettings,
                                         double titleSize, QWidget* parent)
    : QWidget(parent), model_(model), calendar_(std::move(calendar)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    dot_ = new QLabel(this);
    dot_->setFixedSize(dotSize, dotSize);
    title_ = new ElidedLabel(calendar_.title, this);
    setTitleSize(titleSize);
    subscribed_ = new QLabel(this);
    subscribed_->setToolTip(
        core::L10n::text(QStringLiteral("Assinado"), QStringLiteral("Subscribed")));
    // A hidden widget takes no room in the layout, so the title, the only item with stretch, gets
    // the width instead.
    subscribed_->setVisible(calendar_.isSubscribed);
    nextEvent_ = plainButton(this);
    settings_ = plainButton(this);
    settings_->setToolTip(core::L10n::text(QStringLiteral("Ajustes do calendário"),
                                           QStringLiteral("Calendar settings")));
    settings_->setVisible(showsSettings);
    switch_ = new kit::OrvoToggle(this);
    // The title is a separate label, so the switch needs it as its own name for screen readers.
    switch_->setAccessibleName(calendar_.title);

    layout->addWidget(dot_);
    layout->addWidget(title_, 1);
    layout->addWidget(subscribed_);
    layout->addSpacing(8);
    layout->addWidget(nextEvent_);
    layout->addWidget(settings_);
    layout->addWidget(switch_);

    // Connected to clicked, not toggled: showEnabled sets the switch from the model, and toggled
    // would send that value back as if the user had chosen it.
    connect(switch_, &QAbstractButton::clicked, this,
            [this](bool on) { model_.setEnabled(calendar_, on); });
    connect(nextEvent_, &QToolButton::clicked, this, [this] { model_.toggleNextEvent(calendar_); });
    connect(settings_, &QToolButton::clicked, this, [this] { model_.openSettings(calendar_); });
    connect(&model_, &CalendarsSettingsModel::enabledChanged, this,
            &CalendarSettingsRow::showEnabled);
    connect(&model_, &CalendarsSettingsModel::nextEventChanged, this,
            &CalendarSettingsRow::showNextEvent);
    // Leads to the same slot as the signal above, because showNextEvent sets both the button's
    // visibility and its icon.
    connect(&model_, &CalendarsSettingsModel::showNextEventChanged, this,
            &CalendarSettingsRow::showNextEvent);
    showEnabled();
    // Ends in showNextEvent, so the button gets its first state here without a call of its own.
    paintSymbols();
}

void CalendarSettingsRow::setTitleSize(double points) {
    // Works on a copy of the current font, so family and weight stay. The size must be above zero,
    // as Qt ignores other values with a warning.
    QFont font = title_->font();
    font.setPointSizeF(points);
    title_->setFont(font);
}

void CalendarSettingsRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // paintSymbols sets a palette on the title label only, not on the row, so it does not bring
    // the row back here in a loop.
    if (event->type() == QEvent::PaletteChange)
        paintSymbols();
}

void CalendarSettingsRow::showEnabled() {
    // Set back from the model, so a click the model did not take leaves the switch as it was.
    switch_->setChecked(model_.isEnabled(calendar_.id));
}

void CalendarSettingsRow::showNextEvent() {
    // Visibility follows the next-event item as a whole. The tooltip and icon are updated even
    // while the button is hidden, so they are right when it reappears.
    nextEvent_->setVisible(model_.showNextEvent());
    const bool shown = model_.isInNextEvent(calendar_.id);
    nextEvent_->setToolTip(shown ? core::L10n::text(QStringLiteral("Aparece no próximo evento"),
                                                    QStringLiteral("Shown in next event"))
                                 : core::L10n::text(QStringLiteral("Silenciado no próximo evento"),
                                                    QStringLiteral("Silenced in next event")));
    const QPalette& colors = palette();
    nextEvent_->setIcon(
        shown ? kit::OrvoSymbols::icon(shownSymbol,
                                       kit::OrvoSettingsMetrics::textPrimary().resolve(colors))
              : kit::OrvoSymbols::icon(silencedSymbol,
                                       kit::OrvoSettingsMetrics::textTertiary().resolve(colors)));
}

void CalendarSettingsRow::paintSymbols() {
    const QPalette& colors = palette();
    const qreal ratio = devicePixelRatioF();
    dot_->setPixmap(dotPixmap(colorOf(calendar_.colorValue, colors), ratio));

    // Only the text colour is replaced in the label's palette. The colours are resolved from the
    // row's palette, which this override does not touch.
    QPalette titleColors = title_->palette();
    titleColors.setColor(QPalette::WindowText,
                         kit::OrvoSettingsMetrics::textPrimary().resolve(colors));
    title_->setPalette(titleColors);
    subscribed_->setPixmap(
        kit::OrvoSymbols::pixmap(subscribedSymbol, QSize(10, 10),
                                 kit::OrvoSettingsMetrics::textTertiary().resolve(colors), ratio));
    settings_->setIcon(kit::OrvoSymbols::icon(
        settingsSymbol, kit::OrvoSettingsMetrics::textSecondary().resolve(colors)));
    showNextEvent();
}

} // namespace orvo::app
