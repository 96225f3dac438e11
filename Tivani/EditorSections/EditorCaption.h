#pragma once

#include <QLabel>
#include <QString>

namespace orvo::app {

// A short explanation among the editor's rows: plain text in the caption size and the
// secondary colour, wrapped onto as many lines as it needs.
class EditorCaption : public QLabel {
    Q_OBJECT

public:
    static constexpr int fontPixels = 11;

    explicit EditorCaption(const QString& text = QString(), QWidget* parent = nullptr);
};

} // namespace orvo::app
