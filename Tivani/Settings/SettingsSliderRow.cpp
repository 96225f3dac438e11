/*
 * Shows a numeric setting as a slider between two marks and writes the user's moves back to it.
 * The slider counts in units of 60 per position, so a stored value can stand between two positions
 * while a user's move is rounded to a whole one. Moves go from actionTriggered to moveToTick and
 * on to the setting; changes of the setting come back through showSettingValue. Both directions
 * block the slider's signals while they place the handle.
 */
#include "Tivani/Settings/SettingsSliderRow.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace orvo::app {
namespace {

constexpr int sliderWidth = 180;
constexpr int markSize = 16;
constexpr int markWidth = 30;

// Ends the kit draws no symbol for are written as small texts.
struct TextMark {
    const char* symbol;
    const char* text;
    int pointSize;
};

// Symbol names with the text and point size that stand in for them; paintMarks looks here only
// after the kit has no symbol of that name.
constexpr TextMark textMarks[] = {
    {"textformat.size.smaller", "A", 9},     {"textformat.size.larger", "A", 14},
    {"minus.magnifyingglass", "\u2212", 12}, {"plus.magnifyingglass", "+", 14},
    {"character.textbox", "a", 11},          {"textformat.abc", "abc", 11},
};

} // namespace

SettingsSliderRow::SettingsSliderRow(const QString& title, SettingsSliderRange range,
                                     Setting setting, const QString& low, const QString& high,
                                     QWidget* parent)
    : kit::OrvoRowWithControl(title, std::nullopt, new QWidget, parent), range_(range),
      setting_(setting), lowName_(low), highName_(high), low_(new QLabel(control())),
      slider_(new QSlider(Qt::Horizontal, control())), high_(new QLabel(control())) {
    auto* layout = new QHBoxLayout(control());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(low_);
    layout->addWidget(slider_);
    layout->addWidget(high_);
    low_->setAlignment(Qt::AlignCenter);
    high_->setAlignment(Qt::AlignCenter);
    // Marks of one width keep the sliders of a page in one column.
    low_->setFixedWidth(markWidth);
    high_->setFixedWidth(markWidth);

    slider_->setFixedWidth(sliderWidth);
    slider_->setAccessibleName(title);
    // With 3 ticks the last is 2, so the slider runs from 0 to 120 and each key or page step moves
    // 60.
    slider_->setRange(0, range_.lastTick() * unitsPerTick);
    slider_->setSingleStep(unitsPerTick);
    slider_->setPageStep(unitsPerTick);
    slider_->setTickInterval(unitsPerTick);
    paintMarks();
    showSettingValue();

    // Every user move (drag, click, key) lands on the nearest position.
    connect(slider_, &QSlider::actionTriggered, this, [this] {
        // When actionTriggered is emitted, sliderPosition() already holds the new place but
        // value() still holds the old one. A handle at 100 gives 100 / 60 = 1.67, so it goes to
        // tick 2, or 120.
        const int position = slider_->sliderPosition();
        moveToTick(static_cast<int>(std::lround(static_cast<double>(position) / unitsPerTick)));
    });
    // The variant holds a pointer to one of two setting types; visiting it makes the same
    // connection for either.
    std::visit(
        [this](auto* bound) {
            connect(bound, &RxSettingSignals::changed, this, [this] { showSettingValue(); });
        },
        setting_);
}

void SettingsSliderRow::moveToTick(int tick) {
    // Setting the position can itself trigger a slider action, which would call this method again;
    // the blocker stops that.
    const QSignalBlocker blocker(slider_);
    slider_->setSliderPosition(tick * unitsPerTick);
    slider_->setValue(tick * unitsPerTick);
    // A whole-number setting gets its value from integer arithmetic, the other from rounded
    // doubles.
    if (auto* const* whole = std::get_if<RxSetting<int>*>(&setting_))
        (*whole)->set(range_.intValue(tick));
    else
        std::get<RxSetting<double>*>(setting_)->set(range_.value(tick));
}

double SettingsSliderRow::settingValue() const {
    return std::visit([](auto* bound) { return static_cast<double>(bound->value()); }, setting_);
}

void SettingsSliderRow::showSettingValue() {
    // During a drag the handle belongs to the user: the change that the drag itself causes must
    // not move it.
    if (slider_->isSliderDown())
        return;
    const QSignalBlocker blocker(slider_);
    // A value at position 1.5 is placed at 90, halfway between two stops.
    slider_->setValue(
        static_cast<int>(std::lround(range_.position(settingValue()) * unitsPerTick)));
}

void SettingsSliderRow::changeEvent(QEvent* event) {
    kit::OrvoRowWithControl::changeEvent(event);
    // The marks carry a resolved colour, which does not follow the palette by itself, so they are
    // painted again when the theme or the enabled state changes.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        paintMarks();
}

void SettingsSliderRow::paintMarks() {
    const QColor color = kit::OrvoSettingsMetrics::textSecondary().resolve(palette());
    for (auto [label, name] : {std::pair{low_, lowName_}, std::pair{high_, highName_}}) {
        if (kit::OrvoSymbols::contains(name)) {
            label->setPixmap(kit::OrvoSymbols::pixmap(name, QSize(markSize, markSize), color,
                                                      devicePixelRatioF()));
            continue;
        }
        // A name found neither in the kit nor in this table leaves its label without a mark,
        // though the label keeps its fixed width.
        for (const TextMark& mark : textMarks) {
            if (name != QLatin1String(mark.symbol))
                continue;
            QFont font = label->font();
            font.setPointSize(mark.pointSize);
            label->setFont(font);
            label->setText(QString::fromUtf8(mark.text));
            QPalette colours = label->palette();
            colours.setColor(QPalette::WindowText, color);
            label->setPalette(colours);
        }
    }
}

} // namespace orvo::app
