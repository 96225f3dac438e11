#pragma once

#include "Tivani/Controls/ScaledFont.h"

#include <QPushButton>

#include <optional>

namespace orvo::app {

// A flat text button (the popover's month title) whose font follows the user's text scaling.
// It never takes the keyboard focus.
class TitleButton : public QPushButton {
    Q_OBJECT

public:
    explicit TitleButton(std::optional<platform::rx::Observable<double>> scaling = std::nullopt,
                         QWidget* parent = nullptr);

    void setBaseFont(const std::optional<QFont>& font) { scaledFont_.setBaseFont(font); }
    QFont baseFont() const { return scaledFont_.baseFont(); }

private:
    ScaledFont scaledFont_;
};

} // namespace orvo::app
