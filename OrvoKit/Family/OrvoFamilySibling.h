#pragma once

#include "OrvoKit/Desktop/OrvoDesktopEntry.h"
#include "OrvoKit/Family/OrvoFamilyApp.h"

#include <QUrl>

namespace orvo::kit {

// Another product of the family, installed here.
struct OrvoFamilySibling {
    OrvoFamilyApp app;
    OrvoDesktopEntry entry;

    const QString& id() const { return app.id; }
    const QUrl& url() const { return entry.fileUrl; }
    // The name its desktop entry gives, else the entry's file name without extension.
    QString name() const;

    friend bool operator==(const OrvoFamilySibling&, const OrvoFamilySibling&) = default;
};

} // namespace orvo::kit
