/*
 * Stacks the headers, a divider and the hour grid without gaps, and passes sizes between them: the
 * grid's viewport width sets the header's columns, and this widget's height goes to the header.
 */
#include "Tivani/Agenda/AgendaTimeGridView.h"

#include "Tivani/Agenda/TimeGridBody.h"
#include "Tivani/Agenda/TimeGridHeader.h"

#include <QFrame>
#include <QVBoxLayout>

namespace orvo::app {

AgendaTimeGridView::AgendaTimeGridView(AgendaViewModel& model, AgendaEventCardFactory eventCard,
                                       QWidget* parent)
    : QWidget(parent), header_(new TimeGridHeader(model, eventCard)),
      body_(new TimeGridBody(model, eventCard)) {
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(divider);
    // The grid alone has a stretch factor, so it takes the height the header and divider leave.
    layout->addWidget(body_, 1);
    connect(body_, &TimeGridBody::viewportWidthChanged, header_, &TimeGridHeader::setColumnsWidth);
}

void AgendaTimeGridView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The height passed on is that of the whole pane, not the header's own.
    header_->setPaneHeight(height());
}

} // namespace orvo::app
