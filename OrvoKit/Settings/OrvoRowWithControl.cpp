/*
 * Builds one horizontal row in which the label takes the spare width and the control gets no share
 * of it, which keeps the control at the right edge.
 */
#include "OrvoKit/Settings/OrvoRowWithControl.h"

#include "OrvoKit/Settings/OrvoRowLabel.h"

#include <QHBoxLayout>

namespace orvo::kit {

OrvoRowWithControl::OrvoRowWithControl(const QString& title, const std::optional<QString>& subtitle,
                                       QWidget* control, QWidget* parent)
    : QWidget(parent), label_(new OrvoRowLabel(title, subtitle, this)), control_(control) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    label_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(label_, 1);
    layout->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    // A null control leaves a row with only its label; any other becomes the row's child and is
    // destroyed with it.
    if (control_) {
        control_->setParent(this);
        layout->addWidget(control_, 0, Qt::AlignVCenter);
    }
}

} // namespace orvo::kit
