#pragma once

#include "Tivani/Controls/ScaledFont.h"
#include "platform/rx/Observable.h"

#include <QComboBox>
#include <QFont>

#include <optional>

namespace orvo::app {

// The application's drop-down list, whose font follows the user's text scaling: a font set on
// it is its unscaled font, shown multiplied by the factor and rescaled when the factor changes.
class Dropdown : public QComboBox {
    Q_OBJECT

public:
    // Scaled by the user's text-scaling preference.
    explicit Dropdown(QWidget* parent = nullptr);
    // Scaled by the given factor stream.
    explicit Dropdown(const platform::rx::Observable<double>& scaling, QWidget* parent = nullptr);

    struct Unscaled {};
    // Keeps the system font as it is and follows no scaling; a font set on it is held as the
    // base font only.
    Dropdown(Unscaled, QWidget* parent = nullptr);

    // QWidget::setFont is not virtual, so callers set the font here. An absent font is ignored.
    void setBaseFont(const std::optional<QFont>& font) { scaledFont_.setBaseFont(font); }
    QFont baseFont() const { return scaledFont_.baseFont(); }

private:
    ScaledFont scaledFont_;
};

} // namespace orvo::app
