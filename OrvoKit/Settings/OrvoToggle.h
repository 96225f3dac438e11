#pragma once

#include <QAbstractButton>

namespace orvo::kit {

// A small on/off switch.
class OrvoToggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit OrvoToggle(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvo::kit
