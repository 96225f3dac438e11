/*
 * Gathers the texts for the kit's about view and keeps the switch for automatic checks in step
 * with its model. The constructor makes the model first and the switch after it, since makeSwitch
 * gives null when there is no model. From then on the model decides: after a click, and each time
 * the pane is shown, the switch takes its position from isOn.
 */
#include "Tivani/Settings/AboutSettingsView.h"

#include "Tivani/BuildConfig.h"

#include "OrvoKit/About/OrvoAboutInfo.h"
#include "OrvoKit/About/OrvoAboutView.h"
#include "OrvoKit/Foundation/OrvoKitEnvironment.h"
#include "OrvoKit/Settings/OrvoToggleRow.h"
#include "RoridoDizi/L10n.h"

#include <QVBoxLayout>

namespace orvo::app {

QString AboutSettingsView::versionText(const QString& shortVersion, const QString& buildNumber) {
    // The comparison is on the text, so a build number of "01" would still be shown, as in "1.5.1
    // (01)".
    if (buildNumber == QLatin1String("1"))
        return shortVersion;
    return shortVersion + QStringLiteral(" (") + buildNumber + QLatin1Char(')');
}

QString AboutSettingsView::configuredUpstreamAuthor() {
#ifdef ORVO_UPSTREAM_AUTHOR
    // A name that is defined but empty counts as no name and falls through to the group credit.
    if (const QString name = QStringLiteral(ORVO_UPSTREAM_AUTHOR); !name.isEmpty())
        return name;
#endif
    // A build that names no one still credits the original project whole.
    return core::L10n::text(QStringLiteral("os autores do Tivani"),
                            QStringLiteral("the Tivani authors"));
}

AboutSettingsView::AboutSettingsView(const kit::OrvoKitEnvironment& environment,
                                     QString upstreamAuthor,
                                     std::function<void()> onCheckForUpdates,
                                     AutomaticUpdateChecking* automaticUpdates, QWidget* parent)
    : QWidget(parent), automatic_(AutomaticUpdatesModel::make(automaticUpdates)) {
    const kit::OrvoAboutInfo info{
        QStringLiteral("Orvo Calendar"),
        core::L10n::text(QStringLiteral("Sua agenda com Teams na barra de menus"),
                         QStringLiteral("Your calendar with Teams in the menu bar")),
        versionText(BuildConfig::shortVersion(), BuildConfig::buildNumber()),
        QStringLiteral("agenda"),
        QStringLiteral("Tivani"),
        QStringLiteral("2021"),
        upstreamAuthor.isEmpty() ? configuredUpstreamAuthor() : std::move(upstreamAuthor)};
    const auto language =
        core::L10n::isPortuguese() ? kit::OrvoLanguage::pt : kit::OrvoLanguage::en;
    // Worked out before the call below, which moves the action away. The order in which arguments
    // are evaluated is not fixed, so a test made there could find the action already empty.
    const bool canCheck = static_cast<bool>(onCheckForUpdates);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(new kit::OrvoAboutView(info, language, environment,
                                             std::move(onCheckForUpdates), canCheck,
                                             makeSwitch()));
    setFixedWidth(paneWidth);
}

QWidget* AboutSettingsView::makeSwitch() {
    if (!automatic_)
        return nullptr;
    switch_ = new kit::OrvoToggleRow(
        core::L10n::text(QStringLiteral("Procurar automaticamente"),
                         QStringLiteral("Check automatically")),
        core::L10n::text(QStringLiteral("Uma vez por dia; só avisa, nada é instalado."),
                         QStringLiteral("Once a day; it only tells you, nothing is installed.")),
        automatic_->isOn());
    connect(switch_, &kit::OrvoToggleRow::toggled, this, [this](bool on) {
        automatic_->set(on);
        // The model is read back instead of using `on`, so the switch shows what the call to set
        // left in force.
        switch_->setOn(automatic_->isOn());
    });
    return switch_;
}

void AboutSettingsView::showEvent(QShowEvent* event) {
    // The flag may have changed since the pane was last shown.
    if (automatic_) {
        automatic_->reload();
        // switch_ needs no check of its own: the constructor ran makeSwitch, which creates it
        // whenever automatic_ holds a model.
        switch_->setOn(automatic_->isOn());
    }
    QWidget::showEvent(event);
}

} // namespace orvo::app
