#pragma once

#include <QWidget>

namespace orvo::kit {

// A row of small dots, one per step, the current one bright. Read aloud as "2/4".
class OrvoStepDots : public QWidget {
    Q_OBJECT
public:
    OrvoStepDots(int count, int current, QWidget* parent = nullptr);

    int count() const { return count_; }
    int current() const { return current_; }
    void setCurrent(int current);

    static QString accessibilityLabel(int count, int current);

    QSize sizeHint() const override;

    static constexpr int dotSide = 6;
    static constexpr int spacing = 6;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    int current_;
};

} // namespace orvo::kit
