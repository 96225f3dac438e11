#pragma once

#include <QWidget>

namespace orvo::app {

// One line of title text that, when short of room, first shrinks down to 0.7 of its size and
// only then is cut at the end. Plain text; the whole title is its tooltip.
class ShrinkingTitle final : public QWidget {
    Q_OBJECT
public:
    static constexpr double smallestScale = 0.7;

    explicit ShrinkingTitle(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // The font size and text it draws at its current width.
    double scale() const;
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fontAt(double scale) const;

    QString text_;
};

} // namespace orvo::app
