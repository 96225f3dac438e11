#pragma once

#include "OrvoKit/About/OrvoAboutInfo.h"

#include <QAbstractButton>

namespace orvo::kit {

// One link of the about pane: symbol and title on the left, an outward arrow on the right;
// the whole row is clickable.
class OrvoLinkRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit OrvoLinkRow(OrvoAboutInfo::Link link, QWidget* parent = nullptr);

    const OrvoAboutInfo::Link& link() const { return link_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrvoAboutInfo::Link link_;
};

} // namespace orvo::kit
