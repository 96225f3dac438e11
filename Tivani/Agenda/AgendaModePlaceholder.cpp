/*
 * Paints the mode's title with the count of filtered events below it, centred and faded; the count
 * is read from the model during painting, so a change of events needs just a repaint.
 */
#include "Tivani/Agenda/AgendaModePlaceholder.h"

#include "Tivani/Agenda/AgendaViewModel.h"

#include "RoridoDizi/L10n.h"

#include <QPainter>

namespace orvo::app {

AgendaModePlaceholder::AgendaModePlaceholder(AgendaMode mode, AgendaViewModel& model,
                                             QWidget* parent)
    : QWidget(parent), mode_(mode), model_(model) {
    // QWidget::update has several overloads, so the one without arguments is picked by name.
    connect(&model_, &AgendaViewModel::eventsChanged, this, qOverload<>(&QWidget::update));
}

void AgendaModePlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor color = palette().color(QPalette::WindowText);
    color.setAlphaF(0.45F);
    painter.setPen(color);
    const auto count = model_.filteredEvents().size();
    const QString text =
        title(mode_) + QStringLiteral("\n") +
        core::L10n::text(QStringLiteral("%1 eventos"), QStringLiteral("%1 events")).arg(count);
    painter.drawText(rect(), Qt::AlignCenter, text);
}

} // namespace orvo::app
