#include "OrvoKit/Mascot/OrvoOrvitoCameo.h"

#include "OrvoKit/Foundation/OrvoPreferences.h"
#include "OrvoKit/Mascot/OrvitoView.h"
#include "OrvoKit/Mascot/OrvoOrvitoPreference.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

namespace orvo::kit {

OrvoOrvitoCameo::OrvoOrvitoCameo(OrvitoMood mood, double size, bool defaultVisible,
                                 OrvoPreferences& preferences, QWidget* parent)
    : QWidget(parent), preferences_(preferences), defaultVisible_(defaultVisible),
      figure_(new OrvitoView(mood, size, false, false, false, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(figure_, 0, Qt::AlignCenter);
    auto* shadow = new QGraphicsDropShadowEffect(figure_);
    shadow->setColor(QColor(0, 0, 0, 64));
    shadow->setBlurRadius(2);
    shadow->setOffset(0, 1);
    figure_->setGraphicsEffect(shadow);
    figure_->setTransition(0.3, QPointF(0.5, 1));
    connect(&preferences_, &OrvoPreferences::changed, this, [this](const QString& key) {
        if (key == OrvoOrvitoPreference::defaultsKey())
            follow();
    });
    follow();
}

void OrvoOrvitoCameo::follow() {
    setVisible(OrvoOrvitoPreference::isVisible(preferences_, defaultVisible_));
}

} // namespace orvo::kit
