/*
 * Lays out a label and a small Return symbol in a row and paints a rounded, half-transparent
 * accent shape behind them. The label starts empty and gets its text through textField(). Its font
 * follows the scaling stream passed in or, without one, the shared one.
 */
#include "Tivani/Controls/SearchSuggestionView.h"

#include "Tivani/Controls/Label.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "OrvoKit/Tokens/OrvoTheme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace orvo::app {

namespace {

QFont smallFont() {
    QFont font;
    font.setPointSizeF(11);
    return font;
}

} // namespace

SearchSuggestionView::SearchSuggestionView(std::optional<platform::rx::Observable<double>> scaling,
                                           QWidget* parent)
    : QWidget(parent), textField_(new Label(QString(), smallFont(), std::nullopt,
                                            Qt::AlignLeft | Qt::AlignVCenter, std::move(scaling))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 5, 8, 5);
    layout->setSpacing(4);
    // The layout puts both parentless children under this widget, which then owns them.
    layout->addWidget(textField_);
    auto* returnSymbol = new QLabel;
    // Colour and pixel ratio are read once here, so the pixmap keeps those of construction time.
    const qreal ratio = devicePixelRatioF();
    returnSymbol->setPixmap(kit::OrvoSymbols::pixmap(QStringLiteral("return"), QSize(10, 10),
                                                     palette().color(QPalette::WindowText), ratio));
    layout->addWidget(returnSymbol, 0, Qt::AlignVCenter);
}

void SearchSuggestionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = kit::OrvoTheme::accent();
    background.setAlphaF(0.5f);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, background);
}

} // namespace orvo::app
