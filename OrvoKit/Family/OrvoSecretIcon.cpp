/*
 * Paints the application icon and sets the mascot on its top-right corner. What the mascot shows
 * depends on the family level, counted again when the program shows the widget, on the celebration
 * flag and on the visibility preference; changes to them are applied through updateMascot. A left
 * click on the icon goes through tap to the tap counter, and a completed run either calls the
 * alternative action or starts a celebration that a timer ends.
 */
#include "OrvoKit/Family/OrvoSecretIcon.h"

#include "OrvoKit/Family/OrvoFamily.h"
#include "OrvoKit/Family/OrvoFamilyGreeting.h"
#include "OrvoKit/Foundation/OrvoPreferences.h"
#include "OrvoKit/Mascot/OrvitoView.h"
#include "OrvoKit/Mascot/OrvoOrvitoPreference.h"
#include "OrvoKit/Motion/OrvoMotion.h"
#include "OrvoKit/Motion/OrvoRhythm.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace orvo::kit {

namespace {

double mascotSize(int iconSize) {
    return 0.3 * iconSize;
}

// Room above the icon for the mascot, which sits up and out from its top-right corner.
int topMarginFor(int iconSize) {
    // For an icon of 100 the mascot is 30 and its frame rises 14 above the icon; the canvas margin
    // is added to that, and rounding up keeps a fraction of a pixel from being cut off.
    return static_cast<int>(
        std::ceil(0.14 * iconSize + OrvitoView::canvasMargins(mascotSize(iconSize)).top()));
}

int widthFor(int iconSize) {
    return static_cast<int>(
        std::ceil(1.1 * iconSize + OrvitoView::canvasMargins(mascotSize(iconSize)).right()));
}

} // namespace

OrvoSecretIcon::OrvoSecretIcon(const QIcon& image, int size, const OrvoKitEnvironment& environment,
                               std::function<void()> onOptionSecret, QWidget* parent)
    : QWidget(parent), image_(image), size_(size), topMargin_(topMarginFor(size)),
      environment_(environment), onOptionSecret_(std::move(onOptionSecret)),
      now_([] { return OrvoSecretTaps::Clock::now(); }),
      celebrationDuration_(OrvoFamilyGreeting::duration),
      mascot_(new OrvitoView(OrvitoMood::idle, mascotSize(size), false, false, false, this)) {
    setFixedSize(widthFor(size), topMargin_ + size);
    setCursor(Qt::PointingHandCursor);

    // Clicks on the mascot fall through to this widget, where the test against iconRect decides
    // whether they count.
    mascot_->setAttribute(Qt::WA_TransparentForMouseEvents);
    mascot_->setTransition(0.2, QPointF(0, 1));
    auto* shadow = new QGraphicsDropShadowEffect(mascot_);
    shadow->setColor(QColor(0, 0, 0, 77));
    shadow->setBlurRadius(2);
    shadow->setOffset(0, 1);
    mascot_->setGraphicsEffect(shadow);
    // The frame's top-right corner lies 0.1 × size right of and 0.14 × size above the icon's.
    const QRectF frame = mascot_->frameRect();
    const QPointF frameTopRight(1.1 * size, topMargin_ - 0.14 * size);
    // The move places the canvas, not the frame, so the frame's offset inside the canvas is
    // subtracted first. For a size of 100 the frame's right edge lands at x = 110, up to rounding.
    mascot_->move((frameTopRight - QPointF(frame.right(), frame.top())).toPoint());

    if (environment_.preferences)
        connect(environment_.preferences, &OrvoPreferences::changed, this,
                [this](const QString& key) {
                    if (key == OrvoOrvitoPreference::defaultsKey())
                        updateMascot(false);
                });
    // The level is still alone at this point; showEvent sets the real one.
    updateMascot(false);
}

QRect OrvoSecretIcon::iconRect() const {
    return {0, topMargin_, size_, size_};
}

bool OrvoSecretIcon::mascotWanted() const {
    const bool visible = !environment_.preferences ||
                         OrvoOrvitoPreference::isVisible(*environment_.preferences, true);
    // A celebration brings the mascot out even when the preference hides it.
    return visible || celebrating_;
}

void OrvoSecretIcon::updateMascot(bool animated) {
    const OrvoRhythmSpring numbers = springOf(OrvoRhythmChoice::current());
    // The rhythm's own damping is used just for the celebration; otherwise it is fixed at 1.
    const OrvoSpring spring{numbers.response, celebrating_ ? numbers.damping : 1.0, 0};
    const auto animation = animated ? OrvoMotion::respectingReduceMotion(spring) : std::nullopt;
    const bool wanted = mascotWanted();
    // A mascot that is leaving keeps the mood and dress it had, so it does not change on its way
    // out.
    if (wanted) {
        mascot_->setMood(celebrating_ ? OrvitoMood::happy : moodOf(level_));
        mascot_->setDress(hasGlow(level_), hasHat(level_));
    }
    // A new celebration state is a new figure: it hops in afresh.
    if (animated && wanted)
        mascot_->rebuild();
    // An unanimated call with the same presence is skipped, while an animated one goes through
    // because the figure may just have been rebuilt.
    if (wanted != mascot_->isPresented() || animated)
        mascot_->setPresented(wanted, animation);
}

void OrvoSecretIcon::setCelebrating(bool celebrating) {
    // A repeated value stops here without a signal, so a caller may connect celebratingChanged
    // back to this setter without a loop.
    if (celebrating == celebrating_)
        return;
    // Set before updateMascot, which reads the flag for mood, damping and presence.
    celebrating_ = celebrating;
    updateMascot(true);
    Q_EMIT celebratingChanged(celebrating_);
}

void OrvoSecretIcon::setClock(std::function<OrvoSecretTaps::Clock::time_point()> now) {
    now_ = std::move(now);
}

void OrvoSecretIcon::setCelebrationDuration(std::chrono::milliseconds duration) {
    celebrationDuration_ = duration;
}

void OrvoSecretIcon::tap(OrvoSecretTaps::Clock::time_point at, Qt::KeyboardModifiers modifiers) {
    // The tap is counted before the modifiers are looked at, so Alt matters just on the tap that
    // completes the run.
    if (!taps_.tap(at))
        return;
    if (modifiers.testFlag(Qt::AltModifier) && onOptionSecret_) {
        onOptionSecret_();
        return;
    }
    // With the default four seconds, a celebration begun at 0 and set off again at 3 ends at 4,
    // not at 7.
    setCelebrating(true);
    // Every surprise ends its own celebration; a second one does not move the first's end.
    QTimer::singleShot(celebrationDuration_, this, [this] { setCelebrating(false); });
}

void OrvoSecretIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    image_.paint(&painter, iconRect());
}

void OrvoSecretIcon::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !iconRect().contains(event->position().toPoint())) {
        // An ignored press goes on to the parent widget, so the room around the icon does not
        // swallow clicks.
        event->ignore();
        return;
    }
    tap(now_(), event->modifiers());
}

void OrvoSecretIcon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    const auto siblings = environment_.applications
                              ? OrvoFamily::installedSiblings(*environment_.applications)
                              : std::vector<OrvoFamilySibling>();
    // The level has to be stored before updateMascot, which derives mood and dress from it.
    level_ = OrvoFamilyLevels::fromSiblings(static_cast<int>(siblings.size()));
    updateMascot(false);
}

} // namespace orvo::kit
