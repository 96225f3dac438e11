/*
 * Draws the suggestion popover from the model's state, and holds no search logic of its own. The
 * constructor lays down the fixed title and range lines, then showState() builds the part below
 * them, once directly and again at each stateChanged. A loaded state goes through
 * suggestionButton(), which turns one suggestion into a clickable row of texts and avatars and
 * passes the click to the caller's function. The model is held by reference, so it has to outlive
 * the widget.
 */
#include "Tivani/People/FindMeetingTimeList.h"

#include "Tivani/People/AttendeeAvatar.h"

#include "OrvoKit/Texts/PlainToolTip.h"
#include "RoridoDizi/L10n.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace orvo::app {

using core::L10n;
using core::MeetingTimeSuggestion;

namespace {

// Of the 340 pixels, 24 go to the outer margins and 12 to a slot's own, leaving 304. The 196 kept
// for the unavailable line leave 108 for the gaps, the confidence and the avatars, so these values
// have to change together.
constexpr int kWidth = 340;
constexpr int kFreeAvatars = 5;
constexpr int kAvatarSize = 16;
constexpr int kAvatarOverlap = 4;
// What the left column of a slot has beside its confidence and avatars.
constexpr int kUnavailableWidth = 196;

// A pixel size replaces whatever point size the base font had, so the texts keep their proportions
// to the fixed pixel widths used here.
QFont pixelFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Plain text format matters because names and addresses pass through here: with Qt's automatic
// detection, a name holding markup would be rendered as rich text.
QLabel* plainLabel(const QString& text, const QFont& font, QWidget* parent = nullptr) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    return label;
}

// Fades the label's own text colour to 60% instead of naming a grey, so the result suits a light
// or a dark palette.
void setSecondary(QLabel* label) {
    QPalette palette = label->palette();
    QColor text = palette.color(QPalette::WindowText);
    text.setAlphaF(0.6f);
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
}

// The free people of a slot as overlapping circles, each ringed in the window's colour.
class AvatarStack : public QWidget {
public:
    // Shows at most the first five people, without a mark for the rest; the tooltip set in
    // suggestionButton() names them all.
    explicit AvatarStack(const std::vector<MeetingTimeSuggestion::Person>& people) {
        const int shown = std::min<int>(kFreeAvatars, static_cast<int>(people.size()));
        for (int i = 0; i < shown; ++i) {
            const auto& person = people[static_cast<std::size_t>(i)];
            auto* avatar =
                new AttendeeAvatar(person.name, person.email, kAvatarSize, true, nullptr, this);
            // Each circle starts 12 pixels after the one before (16 less the overlap of 4): x is
            // 1, 13, 25 and so on. The leading 1 leaves room for the ring.
            avatar->move(1 + i * (kAvatarSize - kAvatarOverlap), 1);
        }
        // Three people take 2 + 16 + 2 * 12 = 42 pixels, five take 66. With nobody free the width
        // is set to 0, as the formula would give 6 for an empty stack.
        setFixedSize(shown == 0 ? 0
                                : 2 + kAvatarSize + (shown - 1) * (kAvatarSize - kAvatarOverlap),
                     kAvatarSize + 2);
    }

protected:
    // A parent paints before its children, so these discs lie under the avatars and only their
    // one-pixel rim shows. The loop draws a disc for every child widget, so anything else added to
    // the stack would get one too.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Window));
        for (const QObject* child : children())
            if (const auto* avatar = qobject_cast<const QWidget*>(child))
                painter.drawEllipse(QRectF(avatar->geometry()).adjusted(-1, -1, 1, 1));
    }
};

// A whole slot as one button on a faint rounded ground.
class SuggestionButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // Sized by the texts it holds, not by a button label of its own.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    // The size functions dereference layout() unchecked: a layout has to be installed before
    // anything asks the button for its size, which suggestionButton() does right after creating
    // it.
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    // The height can depend on the width through wrapped labels, so both questions go to the
    // layout; a plain button would answer for its own, empty label.
    bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    // The base class is not called, so no native button frame or label is drawn. The ground is the
    // text colour at 4%, or 9% under the pointer, and therefore contrasts with light and dark
    // windows alike.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ground = palette().color(QPalette::WindowText);
        ground.setAlphaF(underMouse() ? 0.09f : 0.04f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

// The locale comes from the interface language and the zone from the caller, which keeps the
// system's settings out of both the wording and the hours.
platform::DateFormatter formatter(const platform::TimeZone& zone) {
    const platform::Locale locale(L10n::isPortuguese() ? QStringLiteral("pt_BR")
                                                       : QStringLiteral("en_US"));
    return platform::DateFormatter(
        platform::Calendar(platform::Calendar::Identifier::gregorian, locale, zone));
}

} // namespace

FindMeetingTimeList::FindMeetingTimeList(FindMeetingTimeModel& model, platform::TimeZone timeZone,
                                         Apply apply, QWidget* parent)
    : QWidget(parent), model_(model), timeZone_(std::move(timeZone)), apply_(std::move(apply)) {
    setFixedWidth(kWidth);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(12, 12, 12, 12);
    layout_->setSpacing(8);
    layout_->addWidget(plainLabel(
        L10n::text(QStringLiteral("Horários sugeridos"), QStringLiteral("Suggested times")),
        pixelFont(font(), 14, QFont::DemiBold)));
    auto* range = plainLabel(L10n::text(QStringLiteral("Próximos 7 dias úteis, no seu horário de "
                                                       "trabalho"),
                                        QStringLiteral("Next 7 business days, within your "
                                                       "working hours")),
                             pixelFont(font(), 11));
    setSecondary(range);
    layout_->addWidget(range);
    // With this widget as the receiver, Qt drops the connection when either side is destroyed.
    connect(&model_, &FindMeetingTimeModel::stateChanged, this, &FindMeetingTimeList::showState);
    // The signal tells only of changes, so the state the model already has must be shown once by
    // hand.
    showState();
}

QString FindMeetingTimeList::confidenceText(double confidence) {
    const double rounded = std::round(confidence); // halves away from zero
    // Converting a double outside the range of qint64 is undefined, hence the bound far below that
    // limit. 86.5 gives "87", while NaN, infinity or 1e15 give "?".
    const QString number = std::isfinite(rounded) && std::abs(rounded) < 1e15
                               ? QString::number(static_cast<qint64>(rounded))
                               : QStringLiteral("?");
    return number + L10n::text(QStringLiteral("% de confiança"), QStringLiteral("% confidence"));
}

QString FindMeetingTimeList::peopleText(const std::vector<MeetingTimeSuggestion::Person>& people) {
    QStringList names;
    // A name that is present but empty counts as missing, so the list never shows a blank between
    // two commas.
    for (const auto& person : people)
        names.append(person.name && !person.name->isEmpty() ? *person.name : person.email);
    return names.join(QStringLiteral(", "));
}

QWidget* FindMeetingTimeList::suggestionButton(const MeetingTimeSuggestion& suggestion,
                                               const platform::DateFormatter& day,
                                               const platform::DateFormatter& time) {
    // Created without a parent: the list's layout adopts the button in showState(), and the
    // button's own layout adopts the labels and avatars added below.
    auto* button = new SuggestionButton();
    button->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(8);
    auto* when = new QVBoxLayout();
    when->setSpacing(2);
    when->addWidget(
        plainLabel(day.string(suggestion.start), pixelFont(font(), 12, QFont::DemiBold)));
    when->addWidget(plainLabel(time.string(suggestion.start) + QStringLiteral(" \u2013 ") +
                                   time.string(suggestion.end),
                               pixelFont(font(), 12)));
    // The line is left out when everyone can come, so such a slot is shorter than its neighbours.
    if (const auto unavailable = suggestion.unavailable(); !unavailable.empty()) {
        auto* cannot = plainLabel(
            L10n::text(QStringLiteral("Não podem: "), QStringLiteral("Can't make it: ")) +
                peopleText(unavailable),
            pixelFont(font(), 10));
        // Wrapped at a width known in advance, at most two lines, so that the row's height
        // is known before the list is laid out.
        cannot->setWordWrap(true);
        cannot->setFixedWidth(kUnavailableWidth);
        // A throwaway label in the same font measures what two lines take, whatever the font's
        // metrics are.
        QLabel twoLines(QStringLiteral("A\nA"));
        twoLines.setFont(cannot->font());
        const int needed = cannot->heightForWidth(kUnavailableWidth);
        // A text that fits on one line keeps its single-line height; one that needs four is cut
        // off after the second. The font and the width have to be set before this, since both
        // decide the needed height.
        cannot->setFixedHeight(std::min(needed, twoLines.sizeHint().height()));
        cannot->setStyleSheet(QStringLiteral("color: #E8861A;"));
        when->addWidget(cannot);
    }
    row->addLayout(when, 1);
    row->addSpacing(4);
    auto* who = new QVBoxLayout();
    who->setSpacing(3);
    auto* confidence = plainLabel(confidenceText(suggestion.confidence), pixelFont(font(), 10));
    if (suggestion.confidence >= 100) {
        confidence->setStyleSheet(QStringLiteral("color: #34A853;"));
    } else {
        setSecondary(confidence);
    }
    who->addWidget(confidence, 0, Qt::AlignRight);
    const auto free = suggestion.free();
    auto* avatars = new AvatarStack(free);
    if (!free.empty())
        avatars->setToolTip(kit::plainToolTip(
            L10n::text(QStringLiteral("Livres: "), QStringLiteral("Free: ")) + peopleText(free)));
    who->addWidget(avatars, 0, Qt::AlignRight);
    who->addStretch();
    row->addLayout(who);
    // The suggestion is captured by value: the model may replace its list while this button still
    // exists, and a reference into that list would then dangle. An empty function makes the click
    // do nothing.
    connect(button, &QPushButton::clicked, this, [this, suggestion] {
        if (apply_)
            apply_(suggestion);
    });
    return button;
}

void FindMeetingTimeList::showState() {
    if (content_) {
        // Gone from the window at once; deleted later, since a click inside it may be what
        // changed the state.
        layout_->removeWidget(content_);
        // A widget without a parent is a window of its own, so it is hidden before it is detached.
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    const FindMeetingTimeModel::State& state = model_.state();
    using Kind = FindMeetingTimeModel::State::Kind;
    // Each case must set content_ to a new widget. A kind that did not would pass the old one,
    // already due for deletion, back to the layout below.
    switch (state.kind()) {
    // Idle looks the same as loading, so a popover opened just before its search starts does not
    // flicker between two views.
    case Kind::idle:
    case Kind::loading: {
        content_ = new QWidget();
        auto* centred = new QHBoxLayout(content_);
        centred->setContentsMargins(0, 20, 0, 20);
        auto* spinner = new QProgressBar();
        // An empty range from 0 to 0 puts a progress bar in its busy mode, without a percentage.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedSize(60, 6);
        centred->addStretch();
        centred->addWidget(spinner);
        centred->addStretch();
        break;
    }
    case Kind::empty:
    case Kind::failed:
    case Kind::refused: {
        auto* message = plainLabel(state.text(), pixelFont(font(), 13));
        message->setWordWrap(true);
        message->setContentsMargins(0, 8, 0, 8);
        setSecondary(message);
        content_ = message;
        break;
    }
    case Kind::loaded: {
        // One pair of formatters for the whole list.
        platform::DateFormatter day = formatter(timeZone_);
        // The template only names the fields wanted (weekday, day, short month); their order and
        // punctuation follow the formatter's locale.
        day.setLocalizedDateFormatFromTemplate(QStringLiteral("EEEEdMMM"));
        platform::DateFormatter time = formatter(timeZone_);
        time.setDateStyle(platform::DateStyle::none);
        time.setTimeStyle(platform::DateStyle::short_);
        auto* list = new QWidget();
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        for (const MeetingTimeSuggestion& suggestion : state.suggestions())
            rows->addWidget(suggestionButton(suggestion, day, time));
        rows->addStretch();
        auto* scroll = new QScrollArea();
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        list->setAutoFillBackground(false);
        scroll->setWidget(list);
        // The area is as tall as its rows up to 320 pixels: rows of 180 give 180, rows of 500 give
        // 320 and scroll. This relies on the row heights being fixed beforehand, as
        // suggestionButton() does for its wrapped line.
        scroll->setFixedHeight(std::min(320, list->sizeHint().height()));
        content_ = scroll;
        break;
    }
    }
    layout_->addWidget(content_);
    // Contents differ in height, so the widget takes its new preferred size after each swap; the
    // width stays fixed.
    adjustSize();
}

} // namespace orvo::app
