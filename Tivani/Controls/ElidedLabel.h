#pragma once

#include <QLabel>
#include <QString>

namespace orvo::app {

// One line of plain text cut with an ellipsis at the width it is given; the whole text stays
// its accessible name and its tooltip when cut.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    const QString& fullText() const { return fullText_; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString fullText_;
};

} // namespace orvo::app
