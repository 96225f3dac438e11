#include "OrvoKit/Mascot/OrvoOrvitoCameo.h"

#include "OrvoKit/Foundation/OrvoPreferences.h"
#include "OrvoKit/Mascot/OrvitoOverhang.h"
#include "OrvoKit/Mascot/OrvitoView.h"
#include "OrvoKit/Mascot/OrvoOrvitoPreference.h"
#include "OrvoKit/Motion/OrvoMotion.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

namespace orvo::kit {

OrvoOrvitoCameo::OrvoOrvitoCameo(OrvitoMood mood, double size, bool defaultVisible,
                                 OrvoPreferences& preferences, QWidget* parent)
    : QFrame(parent), preferences_(preferences), defaultVisible_(defaultVisible),
      figure_(new OrvitoView(mood, size, false, false, false, this)) {
    // The cameo takes the figure's frame in its caller's layout and overhangs it as the
    // figure does, so nothing of the figure is cut at the cameo's edge.
    const QMargins overhang = OrvitoView::overhang(size);
    OrvitoOverhang::apply(this, overhang);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(overhang);
    layout->addWidget(figure_, 0, Qt::AlignCenter);
    auto* shadow = new QGraphicsDropShadowEffect(figure_);
    shadow->setColor(QColor(0, 0, 0, 64));
    shadow->setBlurRadius(2);
    shadow->setOffset(0, 1);
    figure_->setGraphicsEffect(shadow);
    figure_->setTransition(0.3, QPointF(0.5, 1));
    // Once the figure has left, the cameo gives its room back.
    connect(figure_, &OrvitoView::departed, this, &QWidget::hide);
    connect(&preferences_, &OrvoPreferences::changed, this, [this](const QString& key) {
        if (key == OrvoOrvitoPreference::defaultsKey())
            follow(true);
    });
    follow(false);
}

void OrvoOrvitoCameo::follow(bool animated) {
    const bool visible = OrvoOrvitoPreference::isVisible(preferences_, defaultVisible_);
    if (!animated) {
        if (!visible)
            hide();
        figure_->setPresented(visible, std::nullopt);
        return;
    }
    if (visible == figure_->isPresented())
        return;
    // The room is taken before the figure grows into it.
    if (visible && isHidden())
        show();
    figure_->setPresented(visible, OrvoMotion::respectingReduceMotion(
                                       visible ? OrvoMotion::peekIn : OrvoMotion::peekOut));
}

} // namespace orvo::kit
