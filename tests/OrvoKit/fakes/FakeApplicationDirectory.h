/*
 * Stands in for the application directory in tests: install fills a hash that locate reads, and
 * the entry found there can be passed to icon and open, whose calls leave a record to assert on.
 */
#pragma once

#include "OrvoKit/Desktop/OrvoApplicationDirectory.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

namespace orvo::test {

// Installed applications by identifier, with plain coloured squares for icons; records
// which applications were opened.
class FakeApplicationDirectory : public kit::OrvoApplicationDirectory {
public:
    void install(const QString& id, const QString& name, QColor color = QColor(0x3499FF)) {
        kit::OrvoDesktopEntry entry;
        entry.fileUrl = QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/") + id +
                                            QStringLiteral(".desktop"));
        entry.name = name;
        // The icon field carries a colour name such as "#3499ff", which icon() turns back into a
        // QColor; alpha is lost on the way.
        entry.icon = color.name();
        entries_.insert(id, entry);
    }

    std::optional<kit::OrvoDesktopEntry> locate(const QString& id) const override {
        // Misses count as lookups too; the counter is mutable because locate is const.
        ++lookups_;
        if (!entries_.contains(id))
            return std::nullopt;
        return entries_.value(id);
    }

    QIcon icon(const kit::OrvoDesktopEntry& entry) const override {
        QPixmap pixmap(40, 40);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(entry.icon));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(2, 2, 36, 36), 9, 9);
        return QIcon(pixmap);
    }

    bool open(const kit::OrvoDesktopEntry& entry) override {
        // Repeated openings are kept, in call order.
        opened << entry.desktopId();
        return true;
    }

    // Leaves opened and the lookup count as they were.
    void uninstallAll() { entries_.clear(); }

    QStringList opened;
    int lookups() const { return lookups_; }

private:
    QHash<QString, kit::OrvoDesktopEntry> entries_;
    mutable int lookups_ = 0;
};

} // namespace orvo::test
