#include "Tivani/Settings/AboutSettingsView.h"

#include "Tivani/BuildConfig.h"

#include "OrvoKit/About/OrvoAboutInfo.h"
#include "OrvoKit/About/OrvoAboutView.h"
#include "OrvoKit/Foundation/OrvoKitEnvironment.h"
#include "RoridoDizi/L10n.h"

#include <QVBoxLayout>

namespace orvo::app {

QString AboutSettingsView::versionText(const QString& shortVersion, const QString& buildNumber) {
    if (buildNumber == QLatin1String("1"))
        return shortVersion;
    return shortVersion + QStringLiteral(" (") + buildNumber + QLatin1Char(')');
}

AboutSettingsView::AboutSettingsView(const kit::OrvoKitEnvironment& environment,
                                     QString upstreamAuthor,
                                     std::function<void()> onCheckForUpdates, QWidget* parent)
    : QWidget(parent) {
    const kit::OrvoAboutInfo info{
        QStringLiteral("Orvo Calendar"),
        core::L10n::text(QStringLiteral("Rovore com Teams na barra de menus"),
                         QStringLiteral("Your calendar with Teams in the menu bar")),
        versionText(BuildConfig::shortVersion(), BuildConfig::buildNumber()),
        QStringLiteral("agenda"),
        QStringLiteral("Tivani"),
        QStringLiteral("2021"),
        std::move(upstreamAuthor)};
    const auto language =
        core::L10n::isPortuguese() ? kit::OrvoLanguage::pt : kit::OrvoLanguage::en;
    const bool canCheck = static_cast<bool>(onCheckForUpdates);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(new kit::OrvoAboutView(info, language, environment,
                                             std::move(onCheckForUpdates), canCheck));
    setFixedWidth(paneWidth);
}

} // namespace orvo::app
