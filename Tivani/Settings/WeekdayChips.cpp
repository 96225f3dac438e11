/*
 * Shows a row of round day buttons between two arrow buttons and passes their clicks to the
 * settings view model. No click alters the row directly: it calls the view model, and the row
 * changes when the weekday setting signals a change, which makes showChips() replace the buttons.
 * A button paints itself from the copy of its day taken at construction, so a changed day needs a
 * new button. The model is held by reference and must outlive the widget.
 */
#include "Tivani/Settings/WeekdayChips.h"

#include "RoridoDizi/L10n.h"
#include "OrvoKit/Settings/OrvoButtonStyle.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoTheme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace orvo::app {

using core::L10n;

WeekdayChipButton::WeekdayChipButton(const WeekdayChip& chip, QWidget* parent)
    : QAbstractButton(parent), chip_(chip) {
    setText(chip.title);
    setAccessibleName(chip.title);
    setCursor(Qt::PointingHandCursor);
    // Even though this is a constructor, sizeHint() resolves to this class's own 22 by 22, which
    // keeps the chip a circle in any layout.
    setFixedSize(sizeHint());
    kit::OrvoButtonStyle::setPlain(this);
}

void WeekdayChipButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(chip_.isHighlighted
                         ? kit::OrvoTheme::controlAccent(palette())
                         : kit::OrvoSettingsMetrics::pickerPillFill().resolve(palette()));
    painter.drawEllipse(QRectF(rect()));
    QFont font = this->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    font.setStyleHint(QFont::Monospace);
    painter.setFont(font);
    painter.setPen(chip_.isHighlighted
                       ? QColor(Qt::white)
                       : kit::OrvoSettingsMetrics::textPrimary().resolve(palette()));
    painter.drawText(rect(), Qt::AlignCenter, chip_.title);
}

// Limits clicks to the painted circle, so the corners of the square widget do not react. The
// circle has its centre at (11, 11) and a radius of 11: a press at (2, 2) is about 12.7 away and
// misses.
bool WeekdayChipButton::hitButton(const QPoint& position) const {
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    return circle.contains(position);
}

WeekdayChips::WeekdayChips(GeneralSettingsModel& model, QWidget* parent)
    : QWidget(parent), model_(model), chipLayout_(new QHBoxLayout), earlier_(new QToolButton(this)),
      later_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    chipLayout_->setSpacing(4);
    earlier_->setText(QStringLiteral("\u2039"));
    later_->setText(QStringLiteral("\u203A"));
    earlier_->setAutoRaise(true);
    later_->setAutoRaise(true);
    const QString earlierText = L10n::text(QStringLiteral("Começar a semana um dia antes"),
                                           QStringLiteral("Start the week one day earlier"));
    const QString laterText = L10n::text(QStringLiteral("Começar a semana um dia depois"),
                                         QStringLiteral("Start the week one day later"));
    earlier_->setToolTip(earlierText);
    earlier_->setAccessibleName(earlierText);
    later_->setToolTip(laterText);
    later_->setAccessibleName(laterText);
    layout->addWidget(earlier_);
    layout->addLayout(chipLayout_);
    layout->addWidget(later_);
    connect(earlier_, &QToolButton::clicked, this,
            [this] { model_.viewModel.firstWeekdayPrevObserver(); });
    connect(later_, &QToolButton::clicked, this,
            [this] { model_.viewModel.firstWeekdayNextObserver(); });
    // With this widget as the context object, the connection ends when the widget is destroyed, so
    // no signal reaches a dead row.
    connect(&model_.weekdays, &RxSettingSignals::changed, this, [this] { showChips(); });
    // The connection covers later changes; this call fills the row from the value the model
    // already holds.
    showChips();
}

void WeekdayChips::showChips() {
    // The clicked chip may be the one being replaced: it goes once its click has ended.
    for (WeekdayChipButton* chip : chips_) {
        chipLayout_->removeWidget(chip);
        // Deferred deletion leaves the old chip a child of this widget for a while, so it is
        // hidden at once to keep it from showing among the new ones.
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    for (const WeekdayChip& day : model_.weekdays.value()) {
        auto* chip = new WeekdayChipButton(day, this);
        // The index is copied because the click comes long after this loop, when the list element
        // may be gone.
        const int index = day.index;
        connect(chip, &QAbstractButton::clicked, this,
                [this, index] { model_.viewModel.toggleHighlightedWeekday(index); });
        chipLayout_->addWidget(chip);
        chips_.push_back(chip);
    }
}

} // namespace orvo::app
