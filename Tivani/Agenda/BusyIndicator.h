#pragma once

#include <QTimer>
#include <QWidget>

namespace orvo::app {

// A small spinning wheel for work whose length is unknown. It turns only while shown, and
// stands still when the desktop asks for reduced motion.
class BusyIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    int step_ = 0;
};

} // namespace orvo::app
