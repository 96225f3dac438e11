/*
 * Offers the photo permission as a link-like button whose look follows the photo service. A click
 * starts the service's request, and three of the service's change signals lead to refresh, which
 * reads the service again for both the enabled state and the visibility. The button holds the
 * service by reference, so the service must outlive it.
 */
#include "Tivani/People/PeoplePhotosPermissionButton.h"

#include "Tivani/People/PeoplePhotos.h"

#include "RoridoDizi/L10n.h"

namespace orvo::app {

using core::L10n;

PeoplePhotosPermissionButton::PeoplePhotosPermissionButton(PeoplePhotos* photos, QWidget* parent)
    : QPushButton(parent), photos_(photos ? *photos : PeoplePhotos::shared()) {
    setText(L10n::text(QStringLiteral("Mostrar fotos"), QStringLiteral("Show photos")));
    setToolTip(L10n::text(
        QStringLiteral("Pede à Microsoft permissão para ler o perfil básico das pessoas da "
                       "empresa (User.ReadBasic.All)."),
        QStringLiteral("Asks Microsoft for permission to read basic profiles of people in your "
                       "organization (User.ReadBasic.All).")));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    QFont caption = font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    setFont(caption);
    setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: palette(link); }"
                                 "QPushButton:disabled { color: palette(mid); }"));
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(false);
    setSizePolicy(policy);
    // The offer is checked again here because a button without a parent is never hidden by refresh
    // and can be clicked when nothing is offered. The returned task is dropped; progress comes
    // back through the signals connected below.
    connect(this, &QPushButton::clicked, this, [this] {
        if (isOffered() && !photos_.isRequestingPermission())
            (void)photos_.requestPermission();
    });
    for (auto signal :
         {&PeoplePhotos::isDeclinedChanged, &PeoplePhotos::isRequestingPermissionChanged,
          &PeoplePhotos::generationChanged})
        connect(&photos_, signal, this, &PeoplePhotosPermissionButton::refresh);
    // Signals report only later changes, so the first state is read here.
    refresh();
}

bool PeoplePhotosPermissionButton::isOffered() const {
    return photos_.canOfferPermission() && !photos_.hasPermission() && !photos_.isDeclined();
}

void PeoplePhotosPermissionButton::refresh() {
    setEnabled(!photos_.isRequestingPermission());
    // A button without a parent would become a window of its own.
    if (parentWidget())
        setVisible(isOffered());
}

} // namespace orvo::app
