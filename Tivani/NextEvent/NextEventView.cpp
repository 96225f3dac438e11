/*
 * Draws the countdown item and keeps it in step with its view model. Each binding stores or
 * forwards one value, then lays the view out again, while the same stream also reports to
 * updateSubject_. The debounced form of that subject tells the host when to draw, so a burst of
 * changes costs one drawing. Colours are stored unresolved and turned into real ones while
 * painting, according to the palette of that moment. Full-screen alerts take a separate path, as
 * they don't alter the picture.
 */
#include "Tivani/NextEvent/NextEventView.h"

#include "Tivani/Controls/Label.h"
#include "Tivani/NextEvent/EventFullScreenPresenter.h"
#include "Tivani/NextEvent/NextEventViewModel.h"

#include "platform/rx/CombineLatest.h"
#include "platform/rx/Debounce.h"
#include "platform/rx/MainThreadScheduler.h"
#include "platform/rx/Share.h"
#include "platform/rx/StartWith.h"
#include "platform/rx/Track.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace orvo::app {

namespace rx = platform::rx;

namespace {

constexpr auto burst = std::chrono::milliseconds(50);
constexpr double baseFontSize = 10;

bool isDarkPalette(const QPalette& palette) {
    // Qt gives lightness from 0 to 255, so a window colour in the lower half counts as dark.
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor toColor(const core::CalendarColor& color, const QPalette& palette) {
    const auto srgb =
        color.resolved(isDarkPalette(palette) ? core::CalendarColor::Appearance::dark
                                              : core::CalendarColor::Appearance::light);
    return QColor::fromRgbF(float(srgb.red), float(srgb.green), float(srgb.blue),
                            float(srgb.alpha));
}

// Paints the colour bar: filled, or a one-pixel outline for an event the user may attend.
class ColorBar final : public QWidget {
public:
    using QWidget::QWidget;
    bool bordered = false;
    core::CalendarColor color = core::CalendarColor::clear;

protected:
    // The owner sets the two fields and then calls update, as plain fields don't ask for a repaint
    // themselves.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor shown = toColor(color, palette());
        QPainterPath path;
        if (bordered) {
            // The pen is centred on the path, so half a pixel is taken off each side to keep the
            // one-pixel line inside the widget instead of being clipped at its edges.
            path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
            painter.strokePath(path, QPen(shown, 1));
        } else {
            path.addRoundedRect(QRectF(rect()), 1.5, 1.5);
            painter.fillPath(path, shown);
        }
    }
};

Label* makeLabel(const rx::Observable<double>& scaling) {
    QFont font;
    font.setPointSizeF(baseFontSize);
    // Made without a parent: adding it to the row in configureLayout makes the view its parent and
    // so its owner.
    auto* label =
        new Label(QString(), font, std::nullopt, Qt::AlignLeft | Qt::AlignVCenter, scaling);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

} // namespace

NextEventView::NextEventView(NextEventViewModel& viewModel, AlertPresenter presentAlert,
                             rx::SchedulerPtr scheduler, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), presentAlert_(std::move(presentAlert)),
      colorBar_(new ColorBar(this)), title_(makeLabel(viewModel.textScaling())),
      time_(makeLabel(viewModel.textScaling())) {
    // Settled before the debounce below is built, which takes the scheduler by value of this
    // moment.
    if (!scheduler)
        scheduler = rx::MainThreadScheduler::instance();
    if (!presentAlert_)
        presentAlert_ = EventFullScreenPresenter::present;
    // startWith stands after share, so each subscriber gets its own first value at once while all
    // of them use one debounce timer.
    viewUpdated_ =
        updateSubject_.asObservable() | rx::debounce(burst, scheduler) | rx::share() |
        [](const rx::Observable<rx::Unit>& updates) { return updates | rx::startWith(rx::Unit{}); };
    // The layout has to come first, because a binding may deliver a value as soon as it is made.
    // Making the title visible while it has no parent would open it as a window.
    configureLayout();
    setUpBindings();
}

NextEventView::~NextEventView() = default;

void NextEventView::configureLayout() {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    colorBar_->setFixedSize(3, 14);
    row->addWidget(colorBar_);
    row->addWidget(title_);
    row->addWidget(time_);
    // The layout holds the view at its size hint, so the item becomes narrower when the title is
    // hidden or a text gets shorter.
    row->setSizeConstraint(QLayout::SetFixedSize);
}

void NextEventView::setUpBindings() {
    const auto tracker = updateSubject_.asObserver();
    // Qt puts off layout work for widgets that are not shown, and this one never is. Activating
    // the layout by hand gives the view its new size before the host draws it.
    const auto changed = [this] {
        updateGeometry();
        if (layout() != nullptr)
            layout()->activate();
        update();
    };
    disposeBag_.insert((viewModel_.textScaling() | rx::track(tracker)).subscribe([changed](double) {
        changed();
    }));
    disposeBag_.insert(
        (rx::combineLatest(viewModel_.barStyle(), viewModel_.barColor()) | rx::track(tracker))
            .subscribe([this, changed](const std::tuple<EventBarStyle, core::CalendarColor>& bar) {
                // The cast holds because the constructor creates this member as a ColorBar; the
                // header knows it only as a QWidget, since the class is local here.
                auto* colorBar = static_cast<ColorBar*>(colorBar_);
                colorBar->bordered = std::get<0>(bar) == EventBarStyle::bordered;
                colorBar->color = std::get<1>(bar);
                colorBar->update();
                changed();
            }));
    disposeBag_.insert((viewModel_.backgroundColor() | rx::track(tracker))
                           .subscribe([this, changed](const core::CalendarColor& color) {
                               background_ = color;
                               changed();
                           }));
    disposeBag_.insert(
        (viewModel_.isPending() | rx::track(tracker)).subscribe([this, changed](bool pending) {
            isPending_ = pending;
            changed();
        }));
    disposeBag_.insert(
        (viewModel_.title() | rx::track(tracker)).subscribe([this, changed](const QString& text) {
            title_->setText(text);
            changed();
        }));
    disposeBag_.insert(
        (viewModel_.isTitleVisible() | rx::track(tracker)).subscribe([this, changed](bool visible) {
            title_->setVisible(visible);
            changed();
        }));
    disposeBag_.insert(
        (viewModel_.time() | rx::track(tracker)).subscribe([this, changed](const QString& text) {
            time_->setText(text);
            changed();
        }));
    // The new alert is shown before the previous one closes.
    disposeBag_.insert(viewModel_.fullScreenViewModel().subscribe(
        [this](const std::shared_ptr<EventFullScreenViewModel>& alert) {
            // The presenter runs while the argument is evaluated, before set disposes of the alert
            // held so far. A null model presents nothing and just closes the current alert.
            alert_.set(alert ? presentAlert_(alert) : rx::Disposable());
        }));
}

void NextEventView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    // Filled first, so that the striped edge of a pending invitation lies on top of the
    // background.
    painter.fillPath(box, toColor(background_, palette()));
    if (isPending_) {
        // An invitation still waiting for an answer: a striped edge in the text colour.
        QColor stripes = palette().color(QPalette::WindowText);
        stripes.setAlphaF(0.5f);
        painter.strokePath(box, QPen(QBrush(stripes, Qt::BDiagPattern), 1.5));
    }
}

} // namespace orvo::app
