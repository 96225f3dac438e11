#include "Tivani/Settings/LazyRows.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace orvo::app {

LazyRows::LazyRows(QScrollArea& area, int rowsBuiltAtOnce)
    : area_(area), rowsBuiltAtOnce_(std::max(rowsBuiltAtOnce, 1)) {
    area_.viewport()->installEventFilter(this);
    if (QWidget* list = area_.widget())
        list->installEventFilter(this);
    connect(area_.verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyRows::buildRowsInView);
}

QWidget* LazyRows::add(Build build) {
    // A stand-in needs a built row to take its height from.
    if (added_++ < rowsBuiltAtOnce_ || !sample_) {
        QWidget* row = build();
        if (!sample_)
            sample_ = row;
        return row;
    }
    // Hidden, yet holding its place: every showing of the list would otherwise show each
    // stand-in too.
    auto* standIn = new QWidget;
    standIn->setFixedHeight(rowHeight());
    QSizePolicy policy = standIn->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    standIn->setSizePolicy(policy);
    standIn->hide();
    waiting_.push_back({standIn, std::move(build)});
    return standIn;
}

void LazyRows::clear() {
    waiting_.clear();
    sample_ = nullptr;
    added_ = 0;
}

void LazyRows::matchHeights() {
    const int height = rowHeight();
    for (const Waiting& waiting : waiting_) {
        if (waiting.standIn)
            waiting.standIn->setFixedHeight(height);
    }
}

int LazyRows::rowHeight() const {
    return sample_ ? sample_->sizeHint().height() : 0;
}

void LazyRows::buildRowsInView() {
    // Only a list on screen has its rows where they will be seen: a picture taken of a page
    // not yet shown lays it out while pretending it is visible, with stand-ins not yet placed.
    QWidget* viewport = area_.viewport();
    if (building_ || waiting_.empty() || !area_.window()->isVisible() || !viewport->isVisible())
        return;
    // The scroll area gives the list its full height only when the list's layout request
    // comes; until then the rows are squeezed into the view and every stand-in seems in it.
    // The list's resize brings the look back.
    const QWidget* list = area_.widget();
    if (list->height() < list->minimumSizeHint().height())
        return;
    building_ = true;
    // A view's height either side as well: the rows next to the view are there before a
    // scroll step reaches them, and Tab from the last row in view finds the next one.
    const int reach = viewport->height();
    const QRect view = viewport->rect().adjusted(0, -reach, 0, reach);
    for (Waiting& waiting : waiting_) {
        QWidget* standIn = waiting.standIn;
        if (standIn &&
            QRect(standIn->mapTo(viewport, QPoint(0, 0)), standIn->size()).intersects(view))
            buildInPlace(waiting);
    }
    std::erase_if(waiting_, [](const Waiting& waiting) { return !waiting.standIn; });
    building_ = false;
}

void LazyRows::buildInPlace(Waiting& waiting) {
    QWidget* standIn = waiting.standIn;
    QWidget* holder = standIn->parentWidget();
    QLayout* layout = holder ? holder->layout() : nullptr;
    if (!layout)
        return;
    QWidget* row = waiting.build();
    delete layout->replaceWidget(standIn, row);
    delete standIn;
    // Shown now rather than when the layout would show it, so that it is laid out and drawn
    // with the picture that scrolled it into view.
    if (holder->isVisible())
        row->show();
}

void LazyRows::buildRowsInViewOnceLaidOut() {
    // Showing and resizing move the rows while their layouts are still at work; a queued
    // look comes after all of them, and several requests make one look.
    if (lookQueued_)
        return;
    lookQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        lookQueued_ = false;
        buildRowsInView();
    });
}

bool LazyRows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
        buildRowsInViewOnceLaidOut();
    return QObject::eventFilter(watched, event);
}

} // namespace orvo::app
