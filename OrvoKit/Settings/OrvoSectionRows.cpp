/*
 * Lays rows out from top to bottom and paints the rounded card behind them. Each added row is
 * wrapped in a padded cell, preceded by a separator unless it is the first, so three rows give two
 * separators. The widget starts hidden and the first row reveals it, which is why an empty section
 * draws no card.
 */
#include "OrvoKit/Settings/OrvoSectionRows.h"

#include "OrvoKit/Settings/OrvoSettingsMetrics.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvo::kit {

namespace {

// A one-pixel line inset from both sides of the card.
class RowSeparator : public QWidget {
public:
    explicit RowSeparator(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("orvoRowSeparator"));
        setFixedHeight(OrvoSettingsMetrics::rowBorderWidth);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int inset = OrvoSettingsMetrics::rowHorizontalInset;
        // The inset comes off both ends: a card 300 wide gets a line from x = 14 that is 272 long.
        painter.fillRect(QRect(inset, 0, width() - 2 * inset, height()),
                         OrvoSettingsMetrics::rowBorder().resolve(palette()));
    }
};

} // namespace

OrvoSectionRows::OrvoSectionRows(QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setVisible(false);
}

// Takes ownership of the row through its cell. The cell is at least 44 high and grows with a
// taller row, which keeps 8 above and below it.
void OrvoSectionRows::addRow(QWidget* row) {
    if (rowCount_ > 0)
        layout_->addWidget(new RowSeparator(this));
    auto* cell = new QWidget(this);
    auto* cellLayout = new QVBoxLayout(cell);
    const int inset = OrvoSettingsMetrics::rowHorizontalInset;
    cellLayout->setContentsMargins(inset, 8, inset, 8);
    cellLayout->addWidget(row);
    cell->setMinimumHeight(OrvoSettingsMetrics::rowHeight);
    layout_->addWidget(cell);
    ++rowCount_;
    setVisible(true);
}

// Counts by the object name RowSeparator gives itself, among direct children only, so widgets
// inside the rows are not searched.
int OrvoSectionRows::separatorCount() const {
    return static_cast<int>(
        findChildren<QWidget*>(QStringLiteral("orvoRowSeparator"), Qt::FindDirectChildrenOnly)
            .size());
}

void OrvoSectionRows::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = OrvoSettingsMetrics::rowRadius;
    // The pen is centred on the outline, so half a pixel of inset keeps a one-pixel border whole
    // and inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(OrvoSettingsMetrics::rowColor().resolve(palette()));
    painter.setPen(QPen(OrvoSettingsMetrics::rowBorder().resolve(palette()),
                        OrvoSettingsMetrics::rowBorderWidth));
    painter.drawRoundedRect(card, radius, radius);
}

} // namespace orvo::kit
