#pragma once

#include <QWidget>

namespace orvo::app {

// The frame around a text input: a thin rounded outline, dashed red while the text is invalid.
// It paints around whatever it holds and takes no clicks itself.
class InputBorder : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 6;

    explicit InputBorder(QWidget* parent = nullptr);

    bool isInvalid() const { return isInvalid_; }
    void setInvalid(bool invalid);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isInvalid_ = false;
};

} // namespace orvo::app
