#pragma once

#include "Tivani/Controls/ScaledFont.h"

#include <QColor>
#include <QLabel>

#include <optional>

namespace orvo::app {

// A read-only line of plain text whose font follows the user's text scaling.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(const QString& text = QString(), std::optional<QFont> font = std::nullopt,
                   std::optional<QColor> textColor = std::nullopt,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                   std::optional<platform::rx::Observable<double>> scaling = std::nullopt,
                   QWidget* parent = nullptr);

    // The unscaled font; the label shows it scaled. An absent font is ignored.
    void setBaseFont(const std::optional<QFont>& font) { scaledFont_.setBaseFont(font); }
    QFont baseFont() const { return scaledFont_.baseFont(); }

private:
    ScaledFont scaledFont_;
};

} // namespace orvo::app
