/*
 * Shows one step of the introduction at a time and turns clicks and Escape into calls on the
 * model. The constructor builds the lasting top row with dots and skip button; rebuild() then
 * replaces everything below it whenever the model reports a new step or an access request. Control
 * runs in a circle: a button calls the model through later(), the model emits a signal, and the
 * signal redraws the view. The view holds the model by reference, so the model must outlive it.
 */
#include "Tivani/Onboarding/AgendaOnboardingView.h"

#include "Tivani/Onboarding/PresenceOptionButton.h"

#include "OrvoKit/Onboarding/OrvoPermissionRow.h"
#include "OrvoKit/Onboarding/OrvoPillButton.h"
#include "OrvoKit/Onboarding/OrvoStepDots.h"
#include "OrvoKit/Texts/OrvoKitText.h"
#include "OrvoKit/Tokens/OrvoTextColoring.h"
#include "OrvoKit/Tokens/OrvoTheme.h"
#include "OrvoKit/Tokens/OrvoThemeFont.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orvo::app {
namespace {

using Step = AgendaOnboardingModel::Step;

// The width the panel leaves its content, and what the welcome step's icon takes of it.
constexpr int contentWidth = 520 - 2 * 24;
// Comes to 256, and contentWidth above to 472.
constexpr int contentHeight = 300 - 20 - 24;
// The icon's side plus the row spacing set in addWelcome(): 80, which leaves 392 for the text
// beside it.
constexpr int iconColumn = 64 + 16;

// A label wrapped to a known width, as tall as its lines: nested layouts do not pass the
// height a wrapped label needs for its width on to their parents.
QLabel* label(const QString& text, const QFont& font, const QColor& color, int width) {
    auto* result = new QLabel(text);
    result->setTextFormat(Qt::PlainText);
    result->setWordWrap(true);
    result->setFont(font);
    kit::OrvoTextColoring::apply(result, color);
    result->setFixedWidth(width);
    // Depends on the font, the wrapping and the text, so it has to come after all of them are set;
    // changing the text later would leave the old height in place.
    result->setFixedHeight(result->heightForWidth(width));
    return result;
}

QPixmap applicationIcon() {
    // The desktop's icon theme is asked first; the icon in the application's own resources is the
    // fallback when the theme has none of that name.
    const QIcon themed =
        QIcon::fromTheme(QStringLiteral("com.mavelin.orvo.agenda"),
                         QIcon(QStringLiteral(":/orvo/com.mavelin.orvo.agenda.svg")));
    // QIcon may return a smaller pixmap than asked for, so addWelcome() fixes the label's size
    // itself to keep the text column in place.
    return themed.pixmap(64, 64);
}

} // namespace

AgendaOnboardingView::AgendaOnboardingView(AgendaOnboardingModel& model, kit::OrvoLanguage language,
                                           QWidget* parent)
    : QWidget(parent), model_(model), language_(language),
      texts_(AgendaOnboardingTexts::of(language == kit::OrvoLanguage::pt)) {
    // Lets the view take keyboard focus by click or Tab, which keyPressEvent() needs to see
    // Escape.
    setFocusPolicy(Qt::StrongFocus);
    // The panel places its content at the top: taking all of it keeps the buttons at the bottom.
    setFixedSize(contentWidth, contentHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* top = new QHBoxLayout;
    dots_ = new kit::OrvoStepDots(AgendaOnboardingModel::stepCount, 0);
    top->addWidget(dots_, 0, Qt::AlignVCenter);
    top->addStretch();
    auto* skip = new QPushButton(kit::text(kit::OrvoKitText::skip, language_));
    skip->setFlat(true);
    skip->setFont(kit::OrvoThemeFont::button());
    skip->setCursor(Qt::PointingHandCursor);
    skip->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; }")
                            .arg(kit::OrvoTheme::textSecondary().name()));
    connect(skip, &QPushButton::clicked, this, later([this] { model_.finish(); }));
    skip_ = skip;
    top->addWidget(skip);
    layout->addLayout(top);

    // Continuing from the calendar step for the first time emits both signals, access first, so
    // the content is rebuilt twice in a row; rebuild() has to stay cheap and repeatable.
    connect(&model_, &AgendaOnboardingModel::stepChanged, this, &AgendaOnboardingView::rebuild);
    connect(&model_, &AgendaOnboardingModel::accessRequestedChanged, this,
            &AgendaOnboardingView::rebuild);
    // Updates the two options in place instead of rebuilding, so the option being clicked survives
    // its own click. On the other steps both pointers are null and nothing happens.
    connect(&model_, &AgendaOnboardingModel::showInDockChanged, this, [this] {
        if (taskbar_)
            taskbar_->setSelected(model_.showInDock());
        if (tray_)
            tray_->setSelected(!model_.showInDock());
    });
    rebuild();
}

// Wraps an action so that calling the result only queues it for the next turn of the event loop.
// The inner closure copies the action rather than moving it, because the same button can be
// pressed more than once.
std::function<void()> AgendaOnboardingView::later(std::function<void()> action) {
    QPointer<AgendaOnboardingView> self(this);
    return [self, action = std::move(action)] {
        // Runs after the pressed button's own handling, and only while this view still exists:
        // the step it starts may replace the view.
        QTimer::singleShot(0, qApp, [self, action] {
            // The actions capture a raw `this`, so this check is what keeps a queued one from
            // touching a destroyed view.
            if (self)
                action();
        });
    };
}

bool AgendaOnboardingView::hasSkip() const {
    return model_.step() == Step::welcome || model_.step() == Step::presence;
}

void AgendaOnboardingView::rebuild() {
    // The enum values double as the zero-based dot index: welcome is 0, done is 3.
    dots_->setCurrent(static_cast<int>(model_.step()));
    skip_->setVisible(hasSkip());
    // Both options belong to the content about to be deleted. Clearing the pointers first keeps
    // the showInDockChanged handler from reaching dead widgets; addPresence() sets them again.
    taskbar_ = nullptr;
    tray_ = nullptr;
    // Deletion waits for the event loop, so widgets of the old content stay valid until the
    // current call chain has returned. On the first run there is nothing to delete.
    if (content_)
        content_->deleteLater();
    content_ = new QWidget(this);
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(model_.step() == Step::presence ? 12 : 16);
    switch (model_.step()) {
    case Step::welcome:
        addWelcome(layout);
        break;
    case Step::calendar:
        addCalendar(layout);
        break;
    case Step::presence:
        addPresence(layout);
        break;
    case Step::done:
        addDone(layout);
        break;
    }
    // The cast holds because the constructor installs a QVBoxLayout before its first rebuild().
    // The stretch of 1 hands the content all height below the top row, and the stretch inside each
    // step then pushes its buttons to the bottom.
    static_cast<QVBoxLayout*>(this->layout())->addWidget(content_, 1);
}

// Returns a widget without a parent; the layout it is added to gives it one, and with that an
// owner. The same goes for buttonRow(). The width must be the real room available, since label()
// fixes each text to it.
QWidget* AgendaOnboardingView::header(const QString& title, const QString& subtitle, int width) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel* heading =
        label(title, kit::OrvoThemeFont::title(), kit::OrvoTheme::textPrimary(), width);
    heading->setAccessibleName(title);
    layout->addWidget(heading);
    layout->addWidget(
        label(subtitle, kit::OrvoThemeFont::instruction(), kit::OrvoTheme::textDetail(), width));
    return box;
}

QWidget* AgendaOnboardingView::buttonRow(const QString& secondary,
                                         std::function<void()> secondaryAction,
                                         const QString& primary,
                                         std::function<void()> primaryAction) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addStretch();
    // An empty caption leaves the secondary button out and its action unused, as on the welcome
    // and calendar steps.
    if (!secondary.isEmpty())
        layout->addWidget(
            new kit::OrvoPillButton(secondary, false, later(std::move(secondaryAction))));
    layout->addWidget(new kit::OrvoPillButton(primary, true, later(std::move(primaryAction))));
    return row;
}

void AgendaOnboardingView::addWelcome(QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* icon = new QLabel;
    icon->setPixmap(applicationIcon());
    icon->setFixedSize(64, 64);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(header(texts_.welcomeTitle, texts_.welcomeSubtitle, contentWidth - iconColumn),
                   1, Qt::AlignTop);
    layout->addLayout(row);
    layout->addStretch();
    layout->addWidget(
        buttonRow({}, {}, kit::text(kit::OrvoKitText::next, language_), [this] { model_.next(); }));
}

void AgendaOnboardingView::addCalendar(QVBoxLayout* layout) {
    layout->addWidget(header(texts_.calendarTitle, texts_.calendarSubtitle, contentWidth));
    // On a first visit with access still undecided the row is absent; after continuing and then
    // going back it appears, since the request has been recorded. The granted state is read once
    // here and refreshed only by another rebuild.
    if (model_.showsPermissionRow())
        // The row informs only: its set-up button does nothing.
        layout->addWidget(new kit::OrvoPermissionRow(texts_.permissionTitle,
                                                     texts_.permissionDetail,
                                                     model_.accessGranted(), language_, [] {}));
    layout->addStretch();
    layout->addWidget(buttonRow({}, {}, kit::text(kit::OrvoKitText::continue_, language_),
                                [this] { model_.continueFromCalendar(); }));
}

void AgendaOnboardingView::addPresence(QVBoxLayout* layout) {
    layout->addWidget(header(texts_.presenceTitle, texts_.presenceSubtitle, contentWidth));
    auto* options = new QHBoxLayout;
    options->setSpacing(10);
    taskbar_ = new PresenceOptionButton(PresenceOptionButton::Place::taskbar, texts_.taskbarTitle,
                                        texts_.taskbarDetail);
    tray_ = new PresenceOptionButton(PresenceOptionButton::Place::tray, texts_.trayTitle,
                                     texts_.trayDetail);
    // New buttons start unselected, and showInDockChanged fires only on a change, so the current
    // choice has to be set by hand.
    taskbar_->setSelected(model_.showInDock());
    tray_->setSelected(!model_.showInDock());
    // Connected without later(): choosePresence() emits at most showInDockChanged, which does not
    // replace the content holding the button.
    connect(taskbar_, &QAbstractButton::clicked, this, [this] { model_.choosePresence(true); });
    connect(tray_, &QAbstractButton::clicked, this, [this] { model_.choosePresence(false); });
    options->addWidget(taskbar_);
    options->addWidget(tray_);
    layout->addLayout(options);
    layout->addStretch();
    layout->addWidget(buttonRow(
        kit::text(kit::OrvoKitText::back, language_), [this] { model_.back(); },
        kit::text(kit::OrvoKitText::next, language_), [this] { model_.next(); }));
}

void AgendaOnboardingView::addDone(QVBoxLayout* layout) {
    layout->addWidget(header(texts_.doneTitle, texts_.doneSubtitle, contentWidth));
    layout->addStretch();
    // getStarted() applies the presence choice before finishing, so a default the user never
    // touched is applied too; skipping goes straight to finish() and leaves that call out.
    layout->addWidget(buttonRow(
        kit::text(kit::OrvoKitText::back, language_), [this] { model_.back(); },
        kit::text(kit::OrvoKitText::getStarted, language_), [this] { model_.getStarted(); }));
}

void AgendaOnboardingView::keyPressEvent(QKeyEvent* event) {
    // Escape follows the skip button: it finishes from the welcome and presence steps, and on the
    // other two it passes to QWidget like other keys.
    if (event->key() == Qt::Key_Escape && hasSkip()) {
        // later() only builds the function; the second pair of parentheses runs it, which queues
        // the finish.
        later([this] { model_.finish(); })();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace orvo::app
