/*
 * Builds the alert's widgets once, in the constructor, and turns clicks, keys and slider moves
 * into calls on the shared view model. It closes nothing itself: a press asks the model, which
 * refuses while locked, and the model's dismissal signal is what ends the alert. State comes back
 * through two subscriptions, one enabling the buttons when the lock lifts and one repainting the
 * backdrop for a new level. The first show event reports the appearance to the model, which starts
 * the lock's countdown, so a view that has not been shown stays locked.
 */
#include "Tivani/NextEvent/EventFullScreenView.h"

#include "Tivani/NextEvent/EventFullScreenTitle.h"

#include "Tivani/Controls/Icons.h"
#include "Tivani/Strings/Strings.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace orvo::app {

namespace {

// Resolves the dark variant to suit the dark alert and sets full opacity, whatever alpha the
// calendar's colour carries.
QColor toColor(const core::CalendarColor& color) {
    const auto srgb = color.resolved(core::CalendarColor::Appearance::dark);
    return QColor::fromRgbF(float(srgb.red), float(srgb.green), float(srgb.blue), 1.0f);
}

QLabel* whiteText(const QString& text, double pointSize, QFont::Weight weight) {
    auto* label = new QLabel(text);
    // Titles come from invitations: never read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// The event's colour as a rounded bar beside the title.
class Capsule final : public QWidget {
public:
    explicit Capsule(QColor color) : color_(color) { setFixedWidth(8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF bar = QRectF(rect()).adjusted(0, 2, 0, 2);
        path.addRoundedRect(bar, 4, 4);
        painter.fillPath(path, color_);
    }

private:
    QColor color_;
};

// A throwaway button box supplies Qt's own translated OK label. The text is copied out before the
// box destroys its button, and the mnemonic's ampersand is removed.
QString okText() {
    QDialogButtonBox box;
    return box.addButton(QDialogButtonBox::Ok)->text().remove(QLatin1Char('&'));
}

} // namespace

EventFullScreenView::EventFullScreenView(std::shared_ptr<EventFullScreenViewModel> viewModel,
                                         QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    // Lets the window give the view itself the keyboard focus, so that Escape and Return reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // The alert is dark whatever the desktop's look.
    setPalette(kit::OrvoApplicationAppearance::palette(kit::OrvoColorScheme::dark));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);

    close_ = new QToolButton;
    close_->setIcon(
        Icons::icon(QStringLiteral("CalendarSettings"), QStringLiteral("close"), Qt::white));
    close_->setIconSize(QSize(28, 28));
    close_->setAutoRaise(true);
    connect(close_, &QToolButton::clicked, this, [this] { viewModel_->performClose(); });

    grid->addWidget(close_, 0, 0, Qt::AlignTop | Qt::AlignLeading);
    grid->addWidget(makeContent(), 1, 1, Qt::AlignCenter);
    grid->addWidget(makeGearButton(), 2, 2, Qt::AlignBottom | Qt::AlignTrailing);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    // Subscribing to a behaviour subject delivers its current value at once, so the buttons start
    // disabled under the lock. The lambda uses close_ and primary_ unchecked, so this has to stay
    // after both are created, the latter by makeContent().
    disposeBag_.insert(viewModel_->isDismissLockedObservable().subscribe([this](bool locked) {
        close_->setEnabled(!locked);
        primary_->setEnabled(!locked);
        if (skip_ != nullptr)
            skip_->setEnabled(!locked);
    }));
    // The emitted level is ignored because paintEvent reads the current one from the model.
    disposeBag_.insert(
        viewModel_->transparencyLevelObservable().subscribe([this](int) { update(); }));
}

QWidget* EventFullScreenView::makeContent() {
    auto* content = new QWidget;
    // At the full 1024 the margins take 200, the capsule 8 and the row's spacing 16, which leaves
    // the title 800 to wrap in.
    content->setMaximumWidth(1024);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(100, 100, 100, 100);
    column->setSpacing(16);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(16);
    titleRow->addWidget(new Capsule(toColor(viewModel_->barColor())));
    QFont titleFont = content->font();
    titleFont.setPointSizeF(40);
    titleFont.setWeight(QFont::Medium);
    title_ = new EventFullScreenTitle(viewModel_->title(), titleFont);
    titleRow->addWidget(title_, 1);
    column->addLayout(titleRow);
    column->addWidget(whiteText(viewModel_->duration(), 24, QFont::Normal));
    column->addSpacing(64);
    column->addWidget(makeButtons(), 0, Qt::AlignLeading);
    column->addSpacing(32);
    return content;
}

QWidget* EventFullScreenView::makeButtons() {
    auto* buttons = new QWidget;
    buttons->setFixedWidth(200);
    auto* stack = new QVBoxLayout(buttons);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    // A meeting link reads Join, another link shows its host, such as "example.com", and a link
    // without a host falls back to Open. With no link at all the button is OK and just closes.
    const auto& link = viewModel_->link();
    if (link) {
        const QString text = link->isMeeting               ? Strings::Event::Action::join()
                             : !link->url.host().isEmpty() ? link->url.host()
                                                           : Strings::Event::Action::open();
        primary_ = new QPushButton(
            Icons::icon(QStringLiteral("Event"),
                        link->isMeeting ? QStringLiteral("video") : QStringLiteral("link"),
                        Qt::white),
            text);
        connect(primary_, &QPushButton::clicked, this, [this] { viewModel_->join(); });
    } else {
        primary_ = new QPushButton(okText());
        connect(primary_, &QPushButton::clicked, this, [this] { viewModel_->performClose(); });
    }
    primary_->setDefault(true);
    primary_->setMinimumHeight(36);
    stack->addWidget(primary_);
    // Without a skip action, as for a reminder, skip_ stays null, and users of it have to check.
    if (viewModel_->showSkip()) {
        skip_ =
            new QPushButton(Icons::icon(QStringLiteral("Event"), QStringLiteral("skip"), Qt::white),
                            Strings::Event::Action::skip());
        skip_->setMinimumHeight(36);
        connect(skip_, &QPushButton::clicked, this, [this] { viewModel_->skip(); });
        stack->addWidget(skip_);
    }
    return buttons;
}

QToolButton* EventFullScreenView::makeGearButton() {
    auto* gear = new QToolButton;
    gear->setIcon(Icons::icon(QStringLiteral("Settings"), QStringLiteral("general"), Qt::white));
    gear->setIconSize(QSize(28, 28));
    gear->setAutoRaise(true);
    // The gear has no action of its own; a press opens the menu straight away.
    gear->setPopupMode(QToolButton::InstantPopup);

    auto* menu = new QMenu(gear);
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setSpacing(12);
    auto* heading = new QLabel(Strings::Settings::Appearance::transparency());
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setWeight(QFont::DemiBold);
    heading->setFont(bold);
    column->addWidget(heading);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* thick = new QLabel;
    thick->setPixmap(
        Icons::icon(QStringLiteral("Settings"), QStringLiteral("transparencyLow")).pixmap(16, 16));
    auto* thin = new QLabel;
    thin->setPixmap(
        Icons::icon(QStringLiteral("Settings"), QStringLiteral("transparencyHigh")).pixmap(16, 16));
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setRange(0, 4);
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    // The two 16-pixel icons and two 8-pixel gaps come off a row of 200, leaving the slider 152.
    slider_->setFixedWidth(200 - 2 * 16 - 2 * 8);
    // Set before the signal is connected, so showing the stored level does not write it back. A
    // stored level outside 0 to 4 appears at the nearest end and stays as stored until the slider
    // moves.
    slider_->setValue(std::clamp(viewModel_->transparencyLevel(), 0, 4));
    connect(slider_, &QSlider::valueChanged, this,
            [this](int level) { viewModel_->setTransparencyLevel(level); });
    row->addWidget(thick);
    row->addWidget(slider_);
    row->addWidget(thin);
    column->addLayout(row);
    // Ownership runs from gear to menu to action to panel, so the slider lives as long as the gear
    // does.
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(panel);
    menu->addAction(action);
    gear->setMenu(menu);
    return gear;
}

void EventFullScreenView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor backdrop(Qt::black);
    backdrop.setAlphaF(translucent_ ? float(EventFullScreenViewModel::backdropAlpha(
                                          viewModel_->transparencyLevel()))
                                    : 1.0f);
    // Source mode replaces the pixels, alpha included, instead of blending. With the default
    // blending, a repaint over an earlier backdrop would add to it and make it denser than the
    // chosen level.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), backdrop);
}

void EventFullScreenView::keyPressEvent(QKeyEvent* event) {
    // The model drops this request while the lock is on, so Escape needs no check here.
    if (event->key() == Qt::Key_Escape) {
        viewModel_->performClose();
        return;
    }
    // Does whatever the primary button does, be it join, open or OK. click() has no effect on a
    // disabled button, so the lock covers this path too.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        primary_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A window can be shown again after being hidden; the flag keeps the later show events from
// reporting another appearance.
void EventFullScreenView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!appeared_) {
        appeared_ = true;
        viewModel_->onAppear();
    }
}

} // namespace orvo::app
