#pragma once

#include <QAbstractButton>

namespace orvo::app {

// One of the introduction's two presence choices: a small drawing of where the application
// lives (the taskbar or the tray), a title and a detail, framed in the accent colour while
// chosen.
class PresenceOptionButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Place { taskbar, tray };

    PresenceOptionButton(Place place, QString title, QString detail, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPlace(QPainter& painter, QRectF box, const QColor& color) const;

    Place place_;
    QString title_;
    QString detail_;
    bool selected_ = false;
};

} // namespace orvo::app
