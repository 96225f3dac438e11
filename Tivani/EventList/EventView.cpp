#include "Tivani/EventList/EventView.h"

#include "Tivani/Controls/Icons.h"
#include "Tivani/Controls/ImageButton.h"
#include "Tivani/Controls/Label.h"
#include "Tivani/EventDetails/SystemColors.h"
#include "Tivani/EventList/EventViewModel.h"
#include "Tivani/EventList/RowPainting.h"
#include "Tivani/MonthGrid/GridColor.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/ObserveOnMainNow.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvo::app {
namespace {

namespace rx = platform::rx;

constexpr qreal kCornerRadius = 8;
constexpr int kBarWidth = 4;
constexpr int kSpacing = 4;
constexpr qreal kBallSize = 8;
// Outside text longer than this is cut; no row needs more.
constexpr int kMaximumTextLength = 2000;

QString capped(const QString& text) {
    return text.size() > kMaximumTextLength ? text.left(kMaximumTextLength) : text;
}

QFont points(qreal size) {
    QFont font;
    font.setPointSizeF(size);
    return font;
}

int iconPixels(qreal points, double scaling) {
    return static_cast<int>(std::lround(points * scaling * 4.0 / 3.0));
}

QLabel* iconLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->hide();
    return label;
}

void setIcon(QLabel* label, const char* group, const char* name, const QColor& color, int pixels) {
    const QIcon icon = Icons::icon(QString::fromLatin1(group), QString::fromLatin1(name), color);
    label->setPixmap(icon.pixmap(pixels, pixels));
}

QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets, int spacing) {
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return line;
}

} // namespace

EventView::EventView(std::shared_ptr<EventViewModel> viewModel,
                     const rx::Observable<double>& scaling, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    setAttribute(Qt::WA_Hover);
    buildLayout(scaling);
    setData();
    setUpBindings(scaling);
    applyColors();
}

EventView::~EventView() = default;

void EventView::buildLayout(const rx::Observable<double>& scaling) {
    birthdayIcon_ = iconLabel(this);
    recurrenceIcon_ = iconLabel(this);
    flaggedIcon_ = iconLabel(this);
    completeButton_ = new ImageButton(QIcon(), QCursor(Qt::PointingHandCursor), this);
    completeButton_->hide();
    linkButton_ = new ImageButton(QIcon(), QCursor(Qt::PointingHandCursor), this);
    priority_ = new Label({}, points(13), std::nullopt, Qt::AlignLeft, scaling, this);
    priority_->hide();
    title_ = new Label({}, points(12), std::nullopt, Qt::AlignLeft, scaling, this);
    title_->setWordWrap(true);
    subtitle_ = new Label({}, points(10), std::nullopt, Qt::AlignLeft, scaling, this);
    subtitle_->setWordWrap(true);
    subtitleLink_ = new Label({}, points(11), std::nullopt, Qt::AlignLeft, scaling, this);
    tags_ = new Label({}, points(10), std::nullopt, Qt::AlignLeft, scaling, this);
    tags_->setWordWrap(true);
    tags_->hide();
    duration_ = new Label({}, points(11), std::nullopt, Qt::AlignLeft, scaling, this);
    duration_->setWordWrap(true);
    relativeDuration_ = new Label({}, points(10), std::nullopt, Qt::AlignLeft, scaling, this);
    relativeDuration_->hide();
    for (QWidget* fixed :
         {static_cast<QWidget*>(priority_), static_cast<QWidget*>(relativeDuration_)})
        fixed->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tags_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    duration_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    subtitleLink_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    QWidget* titleLine =
        row(this,
            {birthdayIcon_, completeButton_, priority_, title_, flaggedIcon_, recurrenceIcon_}, 3);
    linkLine_ = row(this, {subtitleLink_, linkButton_}, 0);
    timeLine_ = row(this, {duration_, relativeDuration_}, 3);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(0, 4, 0, 4);
    content->setSpacing(3);
    for (QWidget* line : {titleLine, static_cast<QWidget*>(subtitle_), linkLine_, timeLine_,
                          static_cast<QWidget*>(tags_)})
        content->addWidget(line);

    auto* rowLayout = new QHBoxLayout(this);
    rowLayout->setContentsMargins(kSpacing + kBarWidth + kSpacing + kSpacing, 0, kSpacing, 0);
    rowLayout->setSpacing(0);
    rowLayout->addLayout(content);
}

void EventView::setData() {
    const auto& model = *viewModel_;
    const auto& type = model.type();
    if (type.isReminder()) {
        priority_->setText(model.priority().value_or(QString()));
        priority_->setVisible(model.priority().has_value());
        flaggedIcon_->setVisible(model.flagged());
        QStringList marked;
        for (const QString& tag : model.tags())
            marked.push_back(u'#' + tag);
        tags_->setText(capped(marked.join(u' ')));
        tags_->setVisible(!model.tags().isEmpty());
        completeButton_->show();
    } else if (type.isBirthday()) {
        birthdayIcon_->show();
    }
    QFont titleFont = title_->baseFont();
    titleFont.setStrikeOut(model.isDeclined());
    title_->setBaseFont(titleFont);
    title_->setText(capped(model.title()));
    subtitle_->setText(capped(model.subtitle()));
    subtitleLink_->setText(capped(model.subtitleLink().value_or(QString())));
    subtitleLink_->setVisible(model.subtitleLink().has_value());
    linkButton_->setVisible(model.link().has_value());
    if (model.link())
        linkButton_->setToolTip(model.link()->url.toString(QUrl::FullyEncoded));
    connect(linkButton_, &QToolButton::clicked, this, [this] { viewModel_->tapLink(); });
    connect(completeButton_, &QToolButton::clicked, this, [this] { viewModel_->tapComplete(); });
}

void EventView::setUpBindings(const rx::Observable<double>& scaling) {
    const auto& model = *viewModel_;
    QPointer<EventView> self(this);
    const auto bind = [this](auto stream, auto apply) {
        disposeBag_.insert((stream | rx::observeOnMainNow()).subscribe(std::move(apply)));
    };

    bind(model.duration(), [self](const QString& text) {
        if (!self)
            return;
        self->duration_->setText(text);
        self->duration_->setVisible(!text.isEmpty());
        self->timeLine_->setVisible(!text.isEmpty() || self->relativeDuration_->isVisibleTo(self));
    });

    bind(model.showDetails(), [self](bool show) {
        if (!self)
            return;
        self->showDetails_ = show;
        const auto& row = *self->viewModel_;
        self->subtitle_->setVisible(show && !row.subtitle().isEmpty());
        self->linkLine_->setVisible(show && (row.subtitleLink() || row.link()));
        self->tags_->setVisible(show && !row.tags().isEmpty());
    });

    if (model.link()) {
        const bool isMeeting = model.link()->isMeeting;
        bind(rx::combineLatest(model.isInProgress(), scaling),
             [self, isMeeting](const std::tuple<bool, double>& state) {
                 if (!self)
                     return;
                 const auto [running, factor] = state;
                 const QPalette& palette = self->palette();
                 const QColor tint = running ? SystemColors::controlAccent(palette)
                                             : SystemColors::secondaryLabel(palette);
                 const char* name = !isMeeting ? "link" : running ? "video_fill" : "video";
                 self->linkButton_->setIcon(
                     Icons::icon(QStringLiteral("Event"), QString::fromLatin1(name), tint));
                 const int pixels = iconPixels(10, factor);
                 self->linkButton_->setIconSize(QSize(pixels, pixels));
             });
    }

    if (model.type().isBirthday()) {
        bind(scaling, [self](double factor) {
            if (self)
                setIcon(self->birthdayIcon_, "Event", "birthday", SystemColors::red(),
                        iconPixels(10, factor));
        });
    } else {
        bind(model.isFaded(), [self](bool faded) {
            if (self)
                self->setFaded(faded);
        });
        bind(rx::combineLatest(model.showRecurrenceIndicator(), scaling),
             [self](const std::tuple<bool, double>& state) {
                 if (!self)
                     return;
                 const auto [show, factor] = state;
                 self->recurrenceIcon_->setVisible(show);
                 if (show)
                     setIcon(self->recurrenceIcon_, "Event", "recurrence",
                             SystemColors::secondaryLabel(self->palette()), iconPixels(10, factor));
             });
    }

    if (model.type().isEvent()) {
        // A tick repaints the line; nothing is laid out again.
        bind(model.progress(), [self](const std::optional<double>& progress) {
            if (!self)
                return;
            self->progress_ = progress;
            self->update();
        });
    }

    if (model.type().isReminder()) {
        bind(rx::combineLatest(model.isCompleted(), scaling),
             [self](const std::tuple<bool, double>& state) {
                 if (!self)
                     return;
                 const auto [completed, factor] = state;
                 const QColor tint =
                     GridColor::of(self->viewModel_->color()).resolved(self->palette());
                 self->completeButton_->setIcon(Icons::icon(
                     QStringLiteral("Reminder"),
                     completed ? QStringLiteral("complete") : QStringLiteral("incomplete"), tint));
                 const int pixels = iconPixels(12, factor);
                 self->completeButton_->setIconSize(QSize(pixels, pixels));
                 setIcon(self->flaggedIcon_, "Event", "flagged", SystemColors::orange(),
                         iconPixels(10, factor));
             });
        bind(model.relativeDuration(), [self](const QString& text) {
            if (!self)
                return;
            self->relativeDuration_->setText(text);
            self->relativeDuration_->setVisible(!text.isEmpty());
            self->timeLine_->setVisible(true);
        });
    }

    bind(model.backgroundColor(), [self](const EventBackground& background) {
        if (!self)
            return;
        self->background_ = background;
        self->update();
    });
}

void EventView::applyColors() {
    const QPalette& colours = palette();
    const auto tint = [](QWidget* widget, const QColor& color) {
        QPalette own = widget->palette();
        own.setColor(QPalette::WindowText, color);
        widget->setPalette(own);
    };
    tint(title_, SystemColors::label(colours));
    for (QWidget* secondary :
         {static_cast<QWidget*>(duration_), static_cast<QWidget*>(relativeDuration_),
          static_cast<QWidget*>(subtitle_), static_cast<QWidget*>(subtitleLink_)})
        tint(secondary, SystemColors::secondaryLabel(colours));
    const QColor calendarColor = GridColor::of(viewModel_->color()).resolved(colours);
    tint(priority_, calendarColor);
    tint(tags_, calendarColor);
}

void EventView::setFaded(bool faded) {
    // The effect exists only while faded: an opacity effect renders the row off screen.
    if (faded == (graphicsEffect() != nullptr))
        return;
    if (faded) {
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.5);
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}

void EventView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF bounds = rect();
    RowPainting::paintBackground(painter, bounds, kCornerRadius, background_, palette());
    if (hovered_) {
        QColor hover = SystemColors::gray();
        hover.setAlphaF(0.2f);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(bounds, kCornerRadius, kCornerRadius);
        painter.restore();
    }
    const QRectF bar(kSpacing, 6, kBarWidth, std::max(0.0, bounds.height() - 12));
    RowPainting::paintBar(painter, bar, viewModel_->barStyle(),
                          GridColor::of(viewModel_->color()).resolved(palette()));
    if (progress_) {
        const qreal y = std::max(1.0, bounds.height() * *progress_ - kBallSize / 2);
        RowPainting::paintProgress(painter, bounds, y, palette());
    }
}

void EventView::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void EventView::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void EventView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void EventView::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        Q_EMIT clicked(viewModel_);
    event->accept();
}

void EventView::contextMenuEvent(QContextMenuEvent* event) {
    Q_EMIT contextMenuRequested(viewModel_, event->globalPos());
    event->accept();
}

void EventView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    QWidget::changeEvent(event);
}

} // namespace orvo::app
