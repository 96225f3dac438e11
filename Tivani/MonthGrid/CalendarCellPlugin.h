#pragma once

#include "Tivani/MonthGrid/GridColor.h"

#include <QString>

#include <optional>

namespace orvo::app {

// The font of a cell's decoration: the system font at a size and weight.
struct CellFont {
    double pointSize = 9;
    bool semibold = false;

    friend bool operator==(const CellFont&, const CellFont&) = default;
};

class AnyCalendarCellPlugin;

// A day cell's decoration: a short second line under the day number.
class CalendarCellPlugin {
public:
    virtual ~CalendarCellPlugin() = default;

    virtual std::optional<QString> text() const = 0;
    virtual std::optional<GridColor> textColor() const = 0;
    virtual std::optional<CellFont> font() const = 0;
    // The vertical spacing between the rows of the cell.
    virtual std::optional<double> spacing() const = 0;
    // The plugin marks holidays itself, so the cell leaves its day number uncoloured.
    virtual bool replaceHoliday() const = 0;

    AnyCalendarCellPlugin eraseToAnyPlugin() const;
};

// Any plugin's decoration as a plain value; cell models hold decorations only in this form.
class AnyCalendarCellPlugin final : public CalendarCellPlugin {
public:
    AnyCalendarCellPlugin(std::optional<QString> text, std::optional<GridColor> textColor,
                          std::optional<CellFont> font, std::optional<double> spacing,
                          bool replaceHoliday)
        : text_(std::move(text)), textColor_(std::move(textColor)), font_(font), spacing_(spacing),
          replaceHoliday_(replaceHoliday) {}

    std::optional<QString> text() const override { return text_; }
    std::optional<GridColor> textColor() const override { return textColor_; }
    std::optional<CellFont> font() const override { return font_; }
    std::optional<double> spacing() const override { return spacing_; }
    bool replaceHoliday() const override { return replaceHoliday_; }

    friend bool operator==(const AnyCalendarCellPlugin& a, const AnyCalendarCellPlugin& b) {
        return a.text_ == b.text_ && a.textColor_ == b.textColor_ && a.font_ == b.font_ &&
               a.spacing_ == b.spacing_ && a.replaceHoliday_ == b.replaceHoliday_;
    }

private:
    std::optional<QString> text_;
    std::optional<GridColor> textColor_;
    std::optional<CellFont> font_;
    std::optional<double> spacing_;
    bool replaceHoliday_ = false;
};

inline AnyCalendarCellPlugin CalendarCellPlugin::eraseToAnyPlugin() const {
    return AnyCalendarCellPlugin(text(), textColor(), font(), spacing(), replaceHoliday());
}

} // namespace orvo::app
