#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace orvo::widget {

class WidgetHost;

// "ReloadAllTimelines", which the application calls after each snapshot it writes.
class WidgetCenterAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.mavelin.orvo.agenda.WidgetCenter")
public:
    explicit WidgetCenterAdaptor(QObject* owner, std::function<void()> reload);

public Q_SLOTS:
    Q_NOREPLY void ReloadAllTimelines();

private:
    std::function<void()> reload_;
};

// The desktop's application interface: activating the program (the settings row, its desktop
// entry, a second start) opens the gallery.
class WidgetApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit WidgetApplicationAdaptor(QObject* owner, std::function<void()> activate);

public Q_SLOTS:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter,
                        const QVariantMap& platformData);

private:
    std::function<void()> activate_;
};

} // namespace orvo::widget
