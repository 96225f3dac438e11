#pragma once

#include <QAbstractButton>
#include <QColor>

namespace orvo::kit {

// A text button drawn as a filled capsule in fixed colours, without any bezel of the
// desktop's style. The onboarding's buttons are made from it.
class OrvoCapsuleButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit OrvoCapsuleButton(const QString& title, QWidget* parent = nullptr);

    void setFill(const QColor& fill);
    void setTextColor(const QColor& color);
    void setHorizontalPadding(int padding);
    void setMinimumCapsuleSize(QSize size);
    // The opacity while the button is disabled.
    void setDisabledOpacity(double opacity);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor textColor_ = Qt::white;
    int horizontalPadding_ = 10;
    QSize minimumCapsuleSize_;
    double disabledOpacity_ = 0.4;
};

} // namespace orvo::kit
