#include "Tivani/EditorSections/CustomRepeatView.h"

#include "Tivani/Controls/Dropdown.h"
#include "Tivani/EditorSections/EditorCaption.h"
#include "Tivani/EventEditor/EditorBasics.h"

#include "RoridoDizi/L10n.h"
#include "platform/foundation/DateFormatSymbols.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

namespace orvo::app {

namespace {

using core::EventRecurrence;
using core::L10n;
using Frequency = EventRecurrence::Frequency;

constexpr int chipSpacing = 4;
constexpr int chipSide = 28;
constexpr int chipFontPixels = 11;
constexpr int chipTextInset = 4;
constexpr int chipBorder = 1;

QString frequencyTitle(Frequency frequency) {
    switch (frequency) {
    case Frequency::daily:
        return L10n::text(QStringLiteral("Diária"), QStringLiteral("Daily"));
    case Frequency::weekly:
        return L10n::text(QStringLiteral("Semanal"), QStringLiteral("Weekly"));
    case Frequency::monthly:
        return L10n::text(QStringLiteral("Mensal"), QStringLiteral("Monthly"));
    case Frequency::yearly:
        return L10n::text(QStringLiteral("Anual"), QStringLiteral("Yearly"));
    }
    return {};
}

// Chips that are on take the accent, as a toggle drawn as a button does. Each chip carries
// the rules itself: the popover hangs from the repeat button, and a rule of an ancestor's
// sheet (the button's own padding) would otherwise reach the chips and squeeze their labels
// out of sight; a widget's own sheet wins over every inherited one.
QString chipStyle() {
    return QStringLiteral(
               "QToolButton { border: %1px solid palette(mid); border-radius: 6px;"
               " padding: 0px %2px; background: palette(button); color: palette(button-text);"
               " font-size: %3px; }"
               "QToolButton:checked { background: palette(highlight);"
               " border-color: palette(highlight); color: palette(highlighted-text); }")
        .arg(chipBorder)
        .arg(chipTextInset)
        .arg(chipFontPixels);
}

QToolButton* makeChip(const QString& title) {
    auto* chip = new QToolButton;
    chip->setText(title);
    chip->setCheckable(true);
    chip->setStyleSheet(chipStyle());
    chip->setFocusPolicy(Qt::TabFocus);
    chip->setCursor(Qt::PointingHandCursor);
    return chip;
}

// One width for every chip, wide enough for the widest label: a language's shortest weekday
// names may be wider than one letter.
int chipWidth(const std::vector<QAbstractButton*>& chips) {
    int widest = chipSide;
    for (const QAbstractButton* chip : chips)
        widest = std::max(widest, chip->sizeHint().width());
    return widest;
}

// The text of a radio option, wrapping over as many lines as it needs: a rule's sentence can
// be wider than the popover. Clicking it clicks its button, as a button's own text would.
class OptionText : public QLabel {
public:
    OptionText(const QString& text, QAbstractButton* button) : QLabel(text), button_(button) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (rect().contains(event->position().toPoint()))
            button_->click();
    }

private:
    QAbstractButton* button_;
};

// A radio button whose text is an OptionText beside it; the button itself carries the text
// for assistive technology.
std::pair<QRadioButton*, QLabel*> addOption(QVBoxLayout* options, const QString& text) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* button = new QRadioButton;
    button->setAccessibleName(text);
    auto* label = new OptionText(text, button);
    row->addWidget(button, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    options->addLayout(row);
    return {button, label};
}

// What follows the head of a summary ("Todo ano, a terceira quinta de dezembro" gives "A
// terceira quinta de dezembro"); the whole summary when it has no head of its own.
QString optionTitleOf(const QString& summary) {
    const qsizetype comma = summary.indexOf(QLatin1Char(','));
    QString title = comma >= 0 && comma + 1 < summary.size() ? summary.mid(comma + 1) : summary;
    title = title.trimmed();
    if (title.isEmpty())
        return title;
    return title.left(1).toUpper() + title.mid(1);
}

} // namespace

CustomRepeatView::CustomRepeatView(EditorBasics& basics, platform::Date start,
                                   platform::Calendar calendar, QWidget* parent)
    : QWidget(parent), basics_(&basics), start_(start), calendar_(std::move(calendar)) {
    setFixedWidth(width);
    buildControls();
    bindControls();
    showRule();
}

QString CustomRepeatView::shortName(int weekday, const platform::Calendar& calendar) {
    const platform::Calendar named = calendar.withLocale(EventRecurrence::appLocale());
    const QStringList symbols = platform::DateFormatSymbols::weekdaySymbols(
        named, platform::SymbolWidth::narrow, platform::SymbolContext::format);
    if (weekday < 1 || weekday > symbols.size())
        return {};
    return symbols.at(weekday - 1);
}

std::vector<int> CustomRepeatView::chipWeekdays(const platform::Calendar& calendar) {
    std::vector<int> weekdays;
    for (int index = 0; index < 7; ++index)
        weekdays.push_back((calendar.firstWeekday() - 1 + index) % 7 + 1);
    return weekdays;
}

QString CustomRepeatView::weekdayOptionTitle(Frequency frequency, platform::Date start,
                                             const platform::Calendar& calendar) {
    if (frequency != Frequency::yearly)
        return EditorBasics::nthWeekdayLabel(start, calendar);
    // A yearly rule keeps the start's month too, so the option names it.
    const EventRecurrence rule(Frequency::yearly, 1, {}, std::nullopt,
                               EventRecurrence::NthWeekday::of(start, calendar),
                               calendar.component(platform::CalendarComponent::month, start),
                               EventRecurrence::End::never());
    return optionTitleOf(rule.summary(start, calendar, EventRecurrence::appLocale()));
}

EventRecurrence CustomRepeatView::displayedRule() const {
    const EventRecurrence rule = basics_ ? basics_->recurrence().value_or(EventRecurrence::weekly())
                                         : EventRecurrence::weekly();
    return rule.resolved(start_, calendar_);
}

void CustomRepeatView::buildControls() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    auto* frequencyRow = new QHBoxLayout;
    frequencyRow->setSpacing(8);
    auto* frequencyLabel =
        new QLabel(L10n::text(QStringLiteral("Frequência"), QStringLiteral("Frequency")));
    frequencyLabel->setTextFormat(Qt::PlainText);
    frequency_ = new Dropdown;
    for (const Frequency frequency : EventRecurrence::allFrequencies)
        frequency_->addItem(frequencyTitle(frequency), static_cast<int>(frequency));
    frequency_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    frequencyLabel->setBuddy(frequency_);
    frequencyRow->addWidget(frequencyLabel);
    frequencyRow->addWidget(frequency_);
    frequencyRow->addStretch();
    column->addLayout(frequencyRow);

    interval_ = new QSpinBox;
    interval_->setRange(1, 99);
    interval_->setSingleStep(1);
    interval_->setPrefix(L10n::text(QStringLiteral("A cada "), QStringLiteral("Every ")));
    // Wide enough for two digits, so that stepping never moves the arrows.
    interval_->setMinimumWidth(interval_->sizeHint().width());
    column->addWidget(interval_, 0, Qt::AlignLeft);

    weekdayRow_ = new QWidget;
    auto* chips = new QHBoxLayout(weekdayRow_);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(chipSpacing);
    for (const int weekday : chipWeekdays(calendar_)) {
        QToolButton* chip = makeChip(shortName(weekday, calendar_));
        chip->setProperty("weekday", weekday);
        chips->addWidget(chip, 0, Qt::AlignVCenter);
        chips_.push_back(chip);
    }
    const int chipsWidth = chipWidth(chips_);
    for (QAbstractButton* chip : chips_)
        chip->setFixedSize(chipsWidth, chipSide);
    chips->addStretch();
    column->addWidget(weekdayRow_);

    dayChoice_ = new QWidget;
    auto* options = new QVBoxLayout(dayChoice_);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(6);
    const int day = calendar_.component(platform::CalendarComponent::day, start_);
    onDay_ = addOption(options, L10n::text(QStringLiteral("No dia "), QStringLiteral("On day ")) +
                                    QString::number(day))
                 .first;
    std::tie(onWeekday_, onWeekdayText_) =
        addOption(options, weekdayOptionTitle(Frequency::monthly, start_, calendar_));
    dayOptions_ = new QButtonGroup(this);
    dayOptions_->addButton(onDay_, 0);
    dayOptions_->addButton(onWeekday_, 1);
    column->addWidget(dayChoice_);

    summary_ = new EditorCaption;
    column->addWidget(summary_);
}

void CustomRepeatView::bindControls() {
    // Every handler shows the rule again afterwards: a change that leaves the rule as it was
    // (the last chip clicked off) sends no signal, yet the control must go back.
    connect(frequency_, &QComboBox::activated, this, [this](int index) {
        if (basics_)
            basics_->setFrequency(static_cast<Frequency>(frequency_->itemData(index).toInt()),
                                  start_, calendar_);
        showRule();
    });
    connect(interval_, &QSpinBox::valueChanged, this, [this](int value) {
        if (basics_)
            basics_->setInterval(value, start_, calendar_);
        showRule();
    });
    for (QAbstractButton* chip : chips_) {
        connect(chip, &QAbstractButton::clicked, this, [this, chip] {
            if (basics_)
                basics_->toggleWeekday(chip->property("weekday").toInt(), start_, calendar_);
            showRule();
        });
    }
    connect(dayOptions_, &QButtonGroup::idClicked, this, [this](int id) {
        if (basics_)
            basics_->setByWeekday(id == 1, start_, calendar_);
        showRule();
    });
    if (basics_) {
        connect(basics_, &EditorBasics::recurrenceChanged, this, [this] { showRule(); });
        connect(basics_, &EditorBasics::hasUnknownRecurrenceChanged, this, [this] { showRule(); });
    }
}

void CustomRepeatView::showRule() {
    const EventRecurrence rule = displayedRule();
    {
        const QSignalBlocker quiet(frequency_);
        frequency_->setCurrentIndex(frequency_->findData(static_cast<int>(rule.frequency)));
    }
    {
        const QSignalBlocker quiet(interval_);
        interval_->setValue(rule.interval);
    }
    weekdayRow_->setVisible(rule.frequency == Frequency::weekly);
    for (QAbstractButton* chip : chips_) {
        const int weekday = chip->property("weekday").toInt();
        chip->setChecked(std::find(rule.weekdays.begin(), rule.weekdays.end(), weekday) !=
                         rule.weekdays.end());
    }
    const bool byDay = rule.frequency == Frequency::monthly || rule.frequency == Frequency::yearly;
    dayChoice_->setVisible(byDay);
    if (byDay) {
        const QString weekdayTitle = weekdayOptionTitle(rule.frequency, start_, calendar_);
        onWeekdayText_->setText(weekdayTitle);
        onWeekday_->setAccessibleName(weekdayTitle);
    }
    (rule.nthWeekday ? onWeekday_ : onDay_)->setChecked(true);
    summary_->setText(rule.summary(start_, calendar_, EventRecurrence::appLocale()));
    adjustSize();
}

} // namespace orvo::app
