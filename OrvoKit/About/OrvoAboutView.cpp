/*
 * Builds the pane once, in the constructor, as a column of sections: header with optional update
 * rows, links, credits. The builder methods read the stored members, so these are set before any
 * of them runs. Afterwards only two things change: the check button's enabled state, set by the
 * owner, and the celebration, which passes from the icon's signal to the flag and the family row.
 * Clicks on links leave through the stored environment.
 */
#include "OrvoKit/About/OrvoAboutView.h"

#include "OrvoKit/About/OrvoLinkRow.h"
#include "OrvoKit/Family/OrvoFamilyRow.h"
#include "OrvoKit/Family/OrvoSecretIcon.h"
#include "OrvoKit/Settings/OrvoButtonStyle.h"
#include "OrvoKit/Settings/OrvoRowWithControl.h"
#include "OrvoKit/Settings/OrvoSection.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Texts/OrvoKitStrings.h"
#include "OrvoKit/Tokens/OrvoRow.h"
#include "OrvoKit/Tokens/OrvoTextColoring.h"
#include "OrvoKit/Tokens/OrvoThemeFont.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo::kit {

namespace {

// Plain text format shows a string such as "<b>" as typed instead of reading it as markup. The
// label starts without a parent; the layout that the caller adds it to gives it one.
QLabel* plainLabel(const QString& text, const QFont& font, const OrvoAdaptiveColor& color) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    OrvoTextColoring::apply(label, color);
    return label;
}

} // namespace

OrvoAboutView::OrvoAboutView(OrvoAboutInfo info, OrvoLanguage language,
                             const OrvoKitEnvironment& environment,
                             std::function<void()> onCheckForUpdates, bool canCheckForUpdates,
                             QWidget* updatesExtra, QWidget* parent)
    : QWidget(parent), info_(std::move(info)), language_(language), environment_(environment),
      onCheckForUpdates_(std::move(onCheckForUpdates)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* first = new OrvoSection;
    first->addRow(makeHeader());
    // The member is tested because the parameter of nearly the same name has been moved from by
    // now.
    if (onCheckForUpdates_) {
        checkButton_ =
            new QPushButton(OrvoKitStrings::text(OrvoKitText::checkForUpdatesButton, language_));
        // With this view as the context object, the connection ends when the view is destroyed, so
        // the lambda cannot run on a dead one.
        connect(checkButton_, &QPushButton::clicked, this, [this] { onCheckForUpdates_(); });
        first->addRow(new OrvoRowWithControl(
            OrvoKitStrings::text(OrvoKitText::updates, language_),
            OrvoKitStrings::text(OrvoKitText::updatesDetail, language_), checkButton_));
        // Goes through the setter, which needs the button stored in checkButton_ above.
        setCanCheckForUpdates(canCheckForUpdates);
    }
    if (updatesExtra)
        first->addRow(updatesExtra);
    layout->addWidget(first);
    layout->addWidget(makeLinks());
    layout->addWidget(makeCredits());
    // The stretch takes the spare height, so the sections keep to the top of a tall pane.
    layout->addStretch(1);

    // Comes last, when the check button and the rows are already children of this view.
    OrvoButtonStyle::applyTo(this);
}

QWidget* OrvoAboutView::makeHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(14);

    icon_ = new OrvoSecretIcon(QGuiApplication::windowIcon(), 64, environment_);
    row->addWidget(icon_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(info_.appName, OrvoThemeFont::system(22, QFont::DemiBold),
                                OrvoSettingsMetrics::textPrimary()));
    auto* tagline =
        plainLabel(info_.tagline, OrvoThemeFont::system(13), OrvoSettingsMetrics::textSecondary());
    tagline->setWordWrap(true);
    texts->addWidget(tagline);
    auto* version = plainLabel(info_.versionLine(language_), OrvoRow::subtitleFont(),
                               OrvoSettingsMetrics::textTertiary());
    // Lets the user select the version with the mouse, to copy it for instance.
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    version->setObjectName(QStringLiteral("orvoVersionLine"));
    texts->addWidget(version);
    familyRow_ = new OrvoFamilyRow(20, environment_);
    // A layout of its own only to add space: its top margin of 4 and the column's spacing of 2 put
    // the family row 6 below the version.
    auto* familyFrame = new QVBoxLayout;
    familyFrame->setContentsMargins(0, 4, 0, 0);
    familyFrame->addWidget(familyRow_);
    texts->addLayout(familyFrame);
    row->addLayout(texts, 1);

    // Connected once familyRow_ is set, since the handler uses it without a null check. The flag
    // is stored first, so isCelebrating() already agrees when the family row reacts.
    connect(icon_, &OrvoSecretIcon::celebratingChanged, this, [this](bool celebrating) {
        celebrating_ = celebrating;
        familyRow_->setCelebrating(celebrating);
    });
    return header;
}

QWidget* OrvoAboutView::makeLinks() {
    auto* section = new OrvoSection(OrvoKitStrings::text(OrvoKitText::linksHeader, language_));
    for (const OrvoAboutInfo::Link& link : info_.links(language_)) {
        auto* row = new OrvoLinkRow(link);
        // The list of links is a temporary that dies with the loop, while the click comes much
        // later, so the handler captures a copy of the address and not a reference into the list.
        const QUrl url = link.url;
        connect(row, &OrvoLinkRow::clicked, this, [this, url] { environment_.open(url); });
        section->addRow(row);
    }
    return section;
}

QWidget* OrvoAboutView::makeCredits() {
    auto* credits = new QWidget;
    auto* column = new QVBoxLayout(credits);
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(6);
    for (const QString& line :
         {info_.creditLine(language_), OrvoAboutInfo::signatureLine(language_)}) {
        auto* label =
            plainLabel(line, OrvoThemeFont::system(10), OrvoSettingsMetrics::textTertiary());
        label->setAlignment(Qt::AlignHCenter);
        // Wrapping lets a long translation grow downwards instead of forcing the pane wider.
        label->setWordWrap(true);
        column->addWidget(label);
    }
    return credits;
}

void OrvoAboutView::setCanCheckForUpdates(bool canCheck) {
    // Without a check action there is no button, and the call does nothing.
    if (checkButton_)
        checkButton_->setEnabled(canCheck);
}

} // namespace orvo::kit
