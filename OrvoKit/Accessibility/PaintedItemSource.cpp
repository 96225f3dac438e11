#include "OrvoKit/Accessibility/PaintedItemSource.h"

#include "OrvoKit/Accessibility/PaintedViewAccessible.h"

#include <QAccessible>
#include <QHash>
#include <QWidget>

namespace orvo::kit {

namespace {

// Hosts and their sources, on the GUI thread only.
QHash<const QObject*, PaintedItemSource*>& sources() {
    static QHash<const QObject*, PaintedItemSource*> registered;
    return registered;
}

QAccessibleInterface* paintedViewFactory(const QString&, QObject* object) {
    if (PaintedItemSource* source = PaintedItemSource::of(object))
        return new PaintedViewAccessible(source->host());
    return nullptr;
}

void send(QWidget* host, QAccessible::Event type) {
    QAccessibleEvent event(host, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

PaintedItemSource::PaintedItemSource(QWidget* host) : host_(host) {
    static const bool installed = [] {
        QAccessible::installFactory(&paintedViewFactory);
        return true;
    }();
    Q_UNUSED(installed)
    sources().insert(host_, this);
    // The host may have been described as a plain widget while the view was being made (a
    // listening reader hears of every new parent, and Qt keeps the first description of an
    // object); that one goes, so the next question reaches the items.
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(host_);
    if (known && !dynamic_cast<PaintedViewAccessible*>(known))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

PaintedItemSource::~PaintedItemSource() {
    const auto found = sources().find(host_);
    if (found != sources().end() && found.value() == this)
        sources().erase(found);
}

PaintedItemSource* PaintedItemSource::of(const QObject* host) {
    return sources().value(host, nullptr);
}

void PaintedItemSource::itemsChanged() {
    ++generation_;
    if (QAccessible::isActive())
        send(host_, QAccessible::ObjectReorder);
}

void PaintedItemSource::hostItemChanged() {
    ++generation_;
    if (!QAccessible::isActive())
        return;
    send(host_, QAccessible::NameChanged);
    send(host_, QAccessible::DescriptionChanged);
    QAccessible::State selection;
    selection.selected = true;
    QAccessibleStateChangeEvent event(host_, selection);
    QAccessible::updateAccessibility(&event);
}

} // namespace orvo::kit
