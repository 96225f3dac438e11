/*
 * Assembles the meeting card: the Teams toggle, the block of invitee rows and a hint below. Edits
 * go straight to the view model, and four of its signals each run one show function that copies
 * the current values back, so the widgets follow the view model and not one another.
 * showSuggestions() rebuilds its rows each time, while showState() settles what is enabled and
 * visible. Rows handed to addInviteesRow() join the invitees block and are shown only while there
 * is no Teams hint.
 */
#include "Tivani/EditorSections/MeetingEditorSection.h"

#include "Tivani/EditorSections/AttendeeSuggestionRow.h"
#include "Tivani/EditorSections/EditorCaption.h"
#include "Tivani/EditorSections/FindMeetingTimeRow.h"
#include "Tivani/EventEditor/EditorDivider.h"
#include "Tivani/EventEditor/EditorMetrics.h"
#include "Tivani/EventEditor/EditorRow.h"
#include "Tivani/EventEditor/EditorTextFieldRow.h"
#include "Tivani/EventEditor/EventEditorViewModel.h"
#include "Tivani/EventList/RowText.h"

#include "OrvoKit/Settings/OrvoToggle.h"
#include "RoridoDizi/L10n.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace orvo::app {

namespace {

using core::L10n;

constexpr int summaryLines = 2;
constexpr int summaryBottom = 6;
constexpr int suggestionsBottom = 4;
constexpr int hintSides = 10;
constexpr int hintBottom = 6;

QString placeholder(bool isEditing) {
    if (isEditing)
        return L10n::text(QStringLiteral("Adicionar convidados (nome ou e-mail)"),
                          QStringLiteral("Add invitees (name or email)"));
    return L10n::text(QStringLiteral("Convidados (nome ou e-mail)"),
                      QStringLiteral("Invitees (name or email)"));
}

// The addresses recognised so far, in the caption font and the secondary colour, in at most
// two lines under the field's text; the second line is cut short when they need more.
class AddressSummary : public QWidget {
public:
    AddressSummary() : text_(RowText::Wrap::words, summaryLines) {
        QFont caption = font();
        caption.setPixelSize(EditorCaption::fontPixels);
        text_.setFont(caption);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    const QString& text() const { return text_.text(); }

    void setText(const QString& text) {
        // A false result ends the call here, without a new layout or repaint.
        if (!text_.setText(text))
            return;
        // The wrapped height depends on the text, so the layout has to ask for it again.
        updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // Rounds up so that the last line is not clipped: a text height of 27.2 gives 28 + 6 = 34.
        return qCeil(text_.height(textWidth(width))) + summaryBottom;
    }
    QSize sizeHint() const override {
        // The width asks for no more than the two side insets, so long addresses never widen the
        // card. The height is an estimate for a widget eight insets wide, which leaves six for the
        // text.
        return {2 * EditorMetrics::dividerInset, heightForWidth(EditorMetrics::dividerInset * 8)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::PlaceholderText));
        // Uses the same text width as heightForWidth(), so the lines break where they were
        // measured.
        text_.draw(painter, QPointF(EditorMetrics::dividerInset, 0), textWidth(width()));
    }

private:
    static qreal textWidth(int width) {
        // Never less than 1, so a widget narrower than its two insets still gives the text a
        // positive width.
        return std::max(1, width - 2 * EditorMetrics::dividerInset);
    }

    RowText text_;
};

} // namespace

MeetingEditorSection::MeetingEditorSection(EventEditorViewModel& viewModel, PeoplePhotos* photos,
                                           QWidget* parent)
    : EditorSection(parent), viewModel_(viewModel), photos_(photos) {
    teams_ = new kit::OrvoToggle;
    teams_->setAccessibleName(
        L10n::text(QStringLiteral("Reunião do Teams"), QStringLiteral("Teams meeting")));
    addRow(new EditorRow(
        L10n::text(QStringLiteral("Reunião do Teams"), QStringLiteral("Teams meeting")),
        QStringLiteral("video"), teams_));
    addRow(makeInviteesBlock());
    hint_ = new EditorCaption;
    hint_->setContentsMargins(hintSides, 0, hintSides, hintBottom);
    addRow(hint_);

    // clicked comes from the user only; the setChecked() call in showTeams() does not emit it, so
    // showing a value does not write it back.
    connect(teams_, &QAbstractButton::clicked, &viewModel_,
            [this](bool checked) { viewModel_.setTeamsMeeting(checked); });
    connect(&viewModel_, &EventEditorViewModel::isTeamsMeetingChanged, this,
            &MeetingEditorSection::showTeams);
    connect(field_, &EditorTextFieldRow::textEdited, &viewModel_,
            [this](const QString& text) { viewModel_.setAttendeesText(text); });
    connect(&viewModel_, &EventEditorViewModel::attendeesTextChanged, this,
            &MeetingEditorSection::showInviteesText);
    connect(&viewModel_, &EventEditorViewModel::attendeeSuggestionsChanged, this,
            &MeetingEditorSection::showSuggestions);
    connect(&viewModel_, &EventEditorViewModel::stateChanged, this,
            &MeetingEditorSection::showState);
    // The signals report later changes only, so each part is filled once here, after all the
    // widgets these functions use have been made.
    showTeams();
    showInviteesText();
    showSuggestions();
    showState();
}

MeetingEditorSection::~MeetingEditorSection() = default;

// Creates the members that the show functions rely on, so it has to run before them. The order of
// the calls is the order on screen: suggestions sit right under the field, and rows from
// addInviteesRow() come after the find-time row. The divider is part of the block and hides with
// it.
QWidget* MeetingEditorSection::makeInviteesBlock() {
    invitees_ = new QWidget;
    inviteesRows_ = new QVBoxLayout(invitees_);
    inviteesRows_->setContentsMargins(0, 0, 0, 0);
    inviteesRows_->setSpacing(0);
    inviteesRows_->addWidget(new EditorDivider);
    field_ =
        new EditorTextFieldRow(placeholder(viewModel_.isEditing()), QStringLiteral("person.2"));
    inviteesRows_->addWidget(field_);
    suggestions_ = new QWidget;
    auto* rows = new QVBoxLayout(suggestions_);
    rows->setContentsMargins(0, 0, 0, suggestionsBottom);
    rows->setSpacing(0);
    inviteesRows_->addWidget(suggestions_);
    // Kept as a plain widget, since its class is known in this file only. The casts in
    // summaryText() and showState() rely on it being an AddressSummary.
    summary_ = new AddressSummary;
    inviteesRows_->addWidget(summary_);
    findTime_ = new FindMeetingTimeRow(viewModel_, invitees_);
    inviteesRows_->addWidget(findTime_);
    return invitees_;
}

// The row takes the visibility that the hint calls for now, and showState() sets it again on every
// state change. A row that hides itself would be shown again, so it should hide its contents
// instead.
void MeetingEditorSection::addInviteesRow(QWidget* row) {
    inviteesRows_->addWidget(row);
    furtherRows_.append(row);
    row->setVisible(!viewModel_.teamsHint().has_value());
}

QList<AttendeeSuggestionRow*> MeetingEditorSection::suggestionRows() const {
    return rows_;
}

QString MeetingEditorSection::summaryText() const {
    return static_cast<const AddressSummary*>(summary_)->text();
}

void MeetingEditorSection::showTeams() {
    teams_->setChecked(viewModel_.isTeamsMeeting());
}

void MeetingEditorSection::showInviteesText() {
    field_->setText(viewModel_.attendeesText());
}

void MeetingEditorSection::showSuggestions() {
    auto* rows = static_cast<QVBoxLayout*>(suggestions_->layout());
    // The rows go later: the click on one of them may be what changed the list. They stay
    // the list's children until then, so that they go with the card if it goes first.
    for (AttendeeSuggestionRow* row : std::exchange(rows_, {})) {
        // Taken out of the layout at once, so that rows waiting for deletion do not share the
        // space with the new ones. rows_ is already empty by now.
        rows->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    const std::set<QString>& microsoft = viewModel_.microsoftSuggestionEmails();
    for (const core::MeetingAttendee& person : viewModel_.attendeeSuggestions()) {
        // True or unset, never false: an address missing from the set only means that nothing is
        // known. The lookup is in lower case, so the set has to hold its addresses that way too.
        const std::optional<bool> remote =
            microsoft.contains(person.email.toLower()) ? std::optional(true) : std::nullopt;
        auto* row = new AttendeeSuggestionRow(person, remote, photos_, suggestions_);
        // The person is captured by value, because the loop variable refers into a list that may
        // change while the row still exists.
        connect(row, &QAbstractButton::clicked, &viewModel_,
                [this, person] { viewModel_.pickSuggestion(person); });
        rows->addWidget(row);
        rows_.append(row);
    }
    suggestions_->setVisible(!viewModel_.attendeeSuggestions().empty());
}

void MeetingEditorSection::showState() {
    teams_->setEnabled(viewModel_.canUseTeams());
    // Hiding the block hides every row in it, but each keeps its own setting and comes back with
    // it when the block is shown again.
    invitees_->setVisible(viewModel_.canInviteAttendees());

    QStringList addresses;
    for (const core::MeetingAttendee& attendee : viewModel_.attendees())
        addresses << attendee.email;
    auto* summary = static_cast<AddressSummary*>(summary_);
    summary->setText(addresses.join(QStringLiteral(" \u00B7 ")));
    summary->setVisible(!addresses.isEmpty());

    const std::optional<QString> hint = viewModel_.teamsHint();
    // This runs on every state change, so the label is written only when its text differs; no hint
    // counts as empty text.
    if (hint_->text() != hint.value_or(QString()))
        hint_->setText(hint.value_or(QString()));
    hint_->setVisible(hint.has_value());
    for (QWidget* row : std::as_const(furtherRows_))
        row->setVisible(!hint.has_value());
}

} // namespace orvo::app
