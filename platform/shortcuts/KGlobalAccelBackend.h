#pragma once

#include "platform/shortcuts/ShortcutBackend.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

namespace orvo::platform {

// Shortcuts through the desktop's global-accelerator service (org.kde.kglobalaccel on the
// session bus): each name is an action of our component, bound with our own keys (the
// service's saved ones are not loaded over them). Acts on release when the service reports
// releases, else on press.
class KGlobalAccelBackend final : public QObject, public ShortcutBackend {
    Q_OBJECT

public:
    static inline const QString serviceName = QStringLiteral("org.kde.kglobalaccel");

    // Whether the service is on the bus now.
    static bool isServiceRunning(const QDBusConnection& bus);

    // `component` names our application to the service; `friendlyName` is what its settings
    // show.
    KGlobalAccelBackend(QDBusConnection bus, QString component, QString friendlyName,
                        QObject* parent = nullptr);

    bool bind(const QString& name, const QKeySequence& keys) override;
    void unbind(const QString& name) override;
    QString describe() const override;

    bool actsOnRelease() const { return actsOnRelease_; }

private Q_SLOTS:
    void shortcutPressed(const QString& component, const QString& action, qlonglong timestamp);
    void shortcutReleased(const QString& component, const QString& action, qlonglong timestamp);

private:
    QStringList actionId(const QString& name) const;
    void listenToComponent();

    QDBusConnection bus_;
    QString component_;
    QString friendlyName_;
    bool listening_ = false;
    bool actsOnRelease_ = false;
};

} // namespace orvo::platform
