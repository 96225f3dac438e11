#pragma once

#include <QFont>
#include <QRadioButton>

#include <optional>

namespace orvo::app {

// A radio button whose font is set like a label's, but shown as given: radios sit in pages
// that size their own text, so nothing scales it.
class Radio : public QRadioButton {
    Q_OBJECT

public:
    explicit Radio(const QString& text = QString(), QWidget* parent = nullptr)
        : QRadioButton(text, parent) {}

    // An absent font is ignored, as for a label.
    void setBaseFont(const std::optional<QFont>& font) {
        if (font)
            setFont(*font);
    }
    QFont baseFont() const { return font(); }
};

} // namespace orvo::app
