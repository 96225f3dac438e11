#pragma once

#include "Tivani/StatusItems/StatusItemBackgroundStyle.h"
#include "Tivani/StatusItems/StatusItemIconStyle.h"

#include "RoridoDizi/Events/DateProviding.h"

#include <QImage>
#include <QString>

#include <optional>

namespace orvo::app {

// The pieces the date item's face is built from.
struct StatusItemIconsAndText {
    struct BirthdayIcon {
        double size = 0;
        friend bool operator==(const BirthdayIcon&, const BirthdayIcon&) = default;
    };
    struct CalendarIcon {
        double size = 0;
        StatusItemIconStyle style = StatusItemIconStyle::calendar;
        friend bool operator==(const CalendarIcon&, const CalendarIcon&) = default;
    };

    std::optional<BirthdayIcon> birthday;
    std::optional<CalendarIcon> calendar;
    QString text;

    friend bool operator==(const StatusItemIconsAndText&, const StatusItemIconsAndText&) = default;
};

// How tall the tray draws an item and how many pixels it has per point.
struct StatusItemMetrics {
    double barThickness = 22;
    double pixelRatio = 1;
};

// Lays the pieces side by side into one mask. Remembers the text's width: while a pattern
// with a clock time is shown the text area never shrinks within one hour, so the item does
// not jitter as the digits change.
class StatusItemFace {
public:
    struct Input {
        StatusItemIconsAndText pieces;
        StatusItemBackgroundStyle background = StatusItemBackgroundStyle::transparent;
        QString dateFormat;
        double textScaling = 1.2;
    };

    StatusItemFace(const core::DateProviding& dateProvider, StatusItemMetrics metrics);

    QImage draw(const Input& input);

    double textWidth() const { return textWidth_; }

    static constexpr double pieceSpacing = 4;
    static constexpr double cornerRadius = 3;

private:
    double measureText(const Input& input, const QFont& font);

    const core::DateProviding& dateProvider_;
    StatusItemMetrics metrics_;
    QString lastDateFormat_;
    int lastHour_ = 0;
    double textWidth_ = 0;
};

} // namespace orvo::app
