/*
 * Shows the model's account, calendars and state, and sends clicks and edits back to it. The
 * header, the message section and the invitation section are made once; the body is emptied and
 * rebuilt by showAccount when the account changes, either as setup fields or as connected
 * sections. showCalendars refills a holder inside the connected body, and showState adjusts
 * visibility, enabling and texts without rebuilding. Pointers into the body are null while their
 * widgets do not exist, so these two methods test them before use.
 */
#include "Tivani/Settings/AccountsSettingsView.h"

#include "Tivani/ClipboardProvider.h"
#include "Tivani/MonthGrid/GridColor.h"
#include "Tivani/People/PeoplePhotos.h"
#include "Tivani/Settings/AccountsSettingsViewModel.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "OrvoKit/Settings/OrvoPicker.h"
#include "OrvoKit/Settings/OrvoRowLabel.h"
#include "OrvoKit/Settings/OrvoRowWithControl.h"
#include "OrvoKit/Settings/OrvoSection.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Settings/OrvoToggleRow.h"
#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"
#include "OrvoKit/Tokens/OrvoRow.h"
#include "OrvoKit/Tokens/OrvoTheme.h"
#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"
#include "RoridoDizi/Microsoft/Graph/MicrosoftCalendarMapper.h"
#include "platform/userdefaults/UserDefaults.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace orvo::app {
namespace {

using core::L10n;

// The literals hold accented letters, so they are decoded as UTF-8 before L10n picks one of the
// two.
QString tr2(const char* pt, const char* en) {
    return L10n::text(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// Calendar names and the model's messages are shown through this. The format is fixed to plain
// text because a QLabel otherwise guesses, and a name that looks like HTML would be rendered as
// such.
QLabel* plainText(const QString& text, const QFont& font, const kit::OrvoAdaptiveColor& color) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette colors = label->palette();
    // The adaptive colour is resolved here once, against the palette the label has at this moment.
    colors.setColor(QPalette::WindowText, color.resolve(colors));
    label->setPalette(colors);
    return label;
}

QString photosDetail(AccountsSettingsViewModel::PhotosState state) {
    using State = AccountsSettingsViewModel::PhotosState;
    // The askable case shares the final return, which also gives the function a value on every
    // path. Leaving out a default branch lets the compiler warn when a new state is not handled.
    switch (state) {
    case State::granted:
        return tr2("Ligadas: as fotos vêm do Microsoft 365 (e dos Contatos, se o acesso foi dado).",
                   "On: photos come from Microsoft 365 (and from your contacts, if access was "
                   "given).");
    case State::declined:
        return tr2("Você recusou o pedido. Voltar a pedir mostra de novo \"Mostrar fotos\" nos "
                   "detalhes do evento.",
                   "You declined the request. Asking again brings back \"Show photos\" in event "
                   "details.");
    case State::askable:
        break;
    }
    return tr2("Desligadas: os participantes aparecem com iniciais. Mostrar fotos pede "
               "permissão à Microsoft.",
               "Off: participants show as initials. Show photos asks Microsoft for permission.");
}

QPushButton* smallButton(const QString& title) {
    auto* button = new QPushButton(title);
    // Qt honours this attribute on macOS only; elsewhere the button keeps its usual size.
    button->setAttribute(Qt::WA_MacSmallSize);
    return button;
}

QFont monospaced() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Setting a pixel size replaces the point size that came with the system font.
    font.setPixelSize(12);
    return font;
}

QLineEdit* field(int width, const QString& placeholder) {
    auto* edit = new QLineEdit;
    edit->setFixedWidth(width);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// Adding the widgets to the layout makes the holder their parent, so it owns them from then on.
// With stretchFirst the free space goes before them and pushes them to the far end of the row.
QWidget* row(std::initializer_list<QWidget*> widgets, int spacing, bool stretchFirst) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    if (stretchFirst)
        layout->addStretch(1);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

// Only outlookWeb is tested, so a kind added later would get the Teams text until it has a branch
// of its own.
QString composerFooter(core::MeetingComposer composer) {
    if (composer == core::MeetingComposer::outlookWeb)
        return tr2("A reunião abre no Outlook web já preenchida; você clica em Enviar.",
                   "The meeting opens in Outlook on the web, filled in; you click Send.");
    return tr2("Padrão. A reunião abre no app do Teams (ou no Teams web, se o app não estiver "
               "instalado) já preenchida e com o link; você confere e clica em Enviar.",
               "Default. The meeting opens in the Teams app (or Teams on the web if the app "
               "isn't installed), filled in with the link; you check it and click Send.");
}

// One calendar of the account: its colour, name, "default" and whether it makes Teams
// meetings.
QWidget* graphCalendarRow(const core::GraphCalendar& calendar) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* dot = new QLabel;
    const bool dark = kit::OrvoAdaptiveColor::isDark(holder->palette());
    // Drawn at double density to stay sharp: 16 by 16 pixels at a ratio of 2 make 8 by 8 logical
    // units, and those are the units the painter uses below.
    QPixmap circle(8 * 2, 8 * 2);
    circle.setDevicePixelRatio(2);
    // A new pixmap has undefined contents, so it is cleared first; the corners around the circle
    // then stay transparent.
    circle.fill(Qt::transparent);
    {
        // The braces end the painter before the label takes the pixmap, which must not still be
        // painted on when it is handed over.
        QPainter painter(&circle);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(calendarQColor(core::MicrosoftCalendarMapper::color(calendar), dark));
        painter.drawEllipse(QRectF(0, 0, 8, 8));
    }
    dot->setPixmap(circle);
    dot->setFixedSize(8, 8);
    layout->addWidget(dot);
    auto* name = plainText(calendar.name, kit::OrvoRow::titleFont(),
                           kit::OrvoSettingsMetrics::textPrimary());
    name->setWordWrap(false);
    layout->addWidget(name);
    // A calendar that does not say whether it is the default counts as not being it.
    if (calendar.isDefaultCalendar.value_or(false))
        layout->addWidget(plainText(tr2("principal", "default"), kit::OrvoRow::subtitleFont(),
                                    kit::OrvoSettingsMetrics::textTertiary()));
    layout->addStretch(1);
    if (calendar.supportsTeams()) {
        auto* teams = plainText(QStringLiteral("Teams"), kit::OrvoRow::subtitleFont(),
                                kit::OrvoSettingsMetrics::textSecondary());
        auto* symbol = new QLabel;
        symbol->setPixmap(kit::OrvoSymbols::pixmap(
            QStringLiteral("video.fill"), QSize(12, 12),
            kit::OrvoSettingsMetrics::textSecondary().resolve(dark), holder->devicePixelRatioF()));
        layout->addWidget(symbol);
        layout->addWidget(teams);
    }
    return holder;
}

} // namespace

AccountsSettingsView::AccountsSettingsView(AccountsSettingsViewModel& model, Services services,
                                           QWidget* parent)
    : kit::OrvoSettingsPage(parent), model_(model), services_(std::move(services)) {
    addBlock(makeHeader());
    body_ = new QWidget;
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(12);
    addBlock(body_);
    addBlock(makeMessageSection());
    addBlock(makeInviteSection());
    // The view is the receiver, so Qt drops these connections when it is destroyed. The model is
    // held by reference and has to outlive the view.
    connect(&model_, &AccountsSettingsViewModel::accountChanged, this,
            &AccountsSettingsView::showAccount);
    connect(&model_, &AccountsSettingsViewModel::calendarsChanged, this,
            &AccountsSettingsView::showCalendars);
    connect(&model_, &AccountsSettingsViewModel::stateChanged, this,
            &AccountsSettingsView::showState);
    // Comes last because it ends in showState, which uses the progress bar, Cancel and the message
    // and invitation sections without testing for null.
    showAccount();
}

QWidget* AccountsSettingsView::makeHeader() {
    auto* section = new kit::OrvoSection;
    auto* symbol = new QLabel;
    symbol->setPixmap(kit::OrvoSymbols::pixmap(QStringLiteral("building.2.crop.circle.fill"),
                                               QSize(30, 30), kit::OrvoTheme::accent(),
                                               devicePixelRatioF()));
    symbol->setAccessibleName(QString());
    auto* label = new kit::OrvoRowLabel(
        QStringLiteral("Microsoft 365"),
        tr2("Agenda do trabalho e reuniões do Teams com convites, como no Outlook.",
            "Work calendar and Teams meetings with invites, like in Outlook."));
    progress_ = new QProgressBar;
    // An equal minimum and maximum put the bar in its busy mode, since there is no measure of how
    // far the work has come.
    progress_->setRange(0, 0);
    progress_->setFixedWidth(60);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(8);
    cancel_ = smallButton(tr2("Cancelar", "Cancel"));
    // Cancel sits in the header and not in the body, because showState disables the body while
    // work is running and this button has to stay clickable.
    connect(cancel_, &QPushButton::clicked, &model_, &AccountsSettingsViewModel::cancelSignIn);
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    layout->addWidget(symbol);
    layout->addWidget(label, 1);
    layout->addSpacing(8);
    layout->addWidget(progress_);
    layout->addWidget(cancel_);
    section->addRow(holder);
    return section;
}

void AccountsSettingsView::showAccount() {
    // Taking an item out of a layout leaves its widget alive under the parent, so both are
    // deleted. An item without a widget gives null here, and deleting null does nothing.
    while (QLayoutItem* item = bodyLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The widgets behind these pointers were just deleted. Whichever sections are built next set
    // only their own pointers, and null tells showState and showCalendars to skip the others.
    signIn_ = nullptr;
    clientId_ = tenant_ = nullptr;
    openLink_ = nullptr;
    calendarsHolder_ = nullptr;
    if (model_.account())
        addConnectedSections();
    else
        addSetupSections();
    // The widgets just built do not yet reflect the model's state, such as whether signing in is
    // possible or a test link exists.
    showState();
}

void AccountsSettingsView::addSetupSections() {
    auto* setup = new kit::OrvoSection(
        tr2("Conectar o Microsoft 365", "Connect Microsoft 365"),
        tr2("Deixe o tenant vazio se o app for multi-tenant. Se registrou só no tenant da "
            "empresa, use o domínio dela.",
            "Leave the tenant empty for a multi-tenant app. If registered in a single tenant, "
            "use its domain."));
    const QString redirect = core::MicrosoftConfig::redirectURIForRegistration;
    auto* copy = smallButton(tr2("Copiar", "Copy"));
    copy->setToolTip(redirect);
    // The address is captured by value because the click comes long after this function has
    // returned.
    connect(copy, &QPushButton::clicked, this,
            [this, redirect] { services_.clipboard->setText(redirect); });
    setup->addRow(new kit::OrvoRowWithControl(
        tr2("Endereço de redirecionamento", "Redirect URI"),
        tr2("Registre o app no Microsoft Entra com este endereço (veja \"Microsoft 365 "
            "accounts\" no README).",
            "Register the app in Microsoft Entra with this address (see \"Microsoft 365 "
            "accounts\" in the README)."),
        copy));
    auto* address =
        plainText(redirect, monospaced(), kit::OrvoSettingsMetrics::textSecondary());
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setup->addRow(address);

    clientId_ = field(250, QStringLiteral("00000000-0000-0000-0000-000000000000"));
    clientId_->setFont(monospaced());
    clientId_->setText(model_.clientId());
    setup->addRow(new kit::OrvoRowWithControl(
        tr2("ID do aplicativo (cliente)", "Application (client) ID"), std::nullopt, clientId_));
    tenant_ = field(250, tr2("opcional, ex.: ", "optional, e.g. ") +
                             QStringLiteral("contoso.onmicrosoft.com"));
    tenant_->setText(model_.tenant());
    setup->addRow(new kit::OrvoRowWithControl(QStringLiteral("Tenant"), std::nullopt, tenant_));

    signIn_ = new QPushButton(tr2("Entrar com a Microsoft", "Sign in with Microsoft"));
    setup->addRow(row({signIn_}, 0, true));
    // textEdited reports what the user types and not calls to setText. The model gets the new text
    // first, so that canSignIn is asked about the current id at every keystroke.
    connect(clientId_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setClientId(text);
        signIn_->setEnabled(model_.canSignIn());
    });
    connect(tenant_, &QLineEdit::textEdited, &model_, &AccountsSettingsViewModel::setTenant);
    connect(signIn_, &QPushButton::clicked, this, [this] {
        // The configuration is saved before the sign-in starts; when saving reports false, no
        // sign-in is started.
        if (model_.saveConfiguration())
            model_.signIn();
    });
    bodyLayout_->addWidget(setup);
    bodyLayout_->addWidget(makeComposerSection());
}

QWidget* AccountsSettingsView::makeComposerSection() {
    auto* section = new kit::OrvoSection(tr2("Sem conta conectada", "Without an account"),
                                         composerFooter(model_.composer()));
    std::vector<kit::OrvoPickerOption> options;
    // The number of each kind serves as the option's value, and the handler below turns it back
    // into a kind.
    for (const auto kind : core::MeetingComposer::allCases)
        options.push_back({static_cast<int>(kind), kind == core::MeetingComposer::teamsApp
                                                       ? tr2("App do Teams", "Teams app")
                                                       : tr2("Outlook web", "Outlook on the web")});
    // The composer is converted to its Kind first, and the Kind to the number that marks the
    // chosen option.
    auto* picker = new kit::OrvoPicker(
        options, static_cast<int>(static_cast<core::MeetingComposer::Kind>(model_.composer())));
    connect(picker, &kit::OrvoPicker::chosen, section, [this, section](const QVariant& value) {
        const auto composer = static_cast<core::MeetingComposer::Kind>(value.toInt());
        model_.setComposer(composer);
        // The footer text is replaced in place, so the section and its picker need not be rebuilt
        // while the user is choosing. If the footer is not a QLabel the cast gives null and the
        // text stays.
        if (auto* footer = qobject_cast<QLabel*>(section->footer()))
            footer->setText(composerFooter(composer));
    });
    section->addRow(new kit::OrvoRowWithControl(
        tr2("Criar reuniões do Teams por", "Create Teams meetings via"), std::nullopt, picker));
    return section;
}

void AccountsSettingsView::addConnectedSections() {
    // The dereference relies on showAccount having found an account just before calling this.
    const core::MicrosoftAccount account = *model_.account();
    auto* accountSection = new kit::OrvoSection(tr2("Conta", "Account"));
    auto* signOut = smallButton(tr2("Sair", "Sign out"));
    connect(signOut, &QPushButton::clicked, &model_, &AccountsSettingsViewModel::signOut);
    accountSection->addRow(new kit::OrvoRowWithControl(account.name, account.email, signOut));
    bodyLayout_->addWidget(accountSection);

    // The calendars get a holder of their own, so that showCalendars can replace them without
    // touching the sections around it.
    calendarsHolder_ = new QWidget;
    auto* holderLayout = new QVBoxLayout(calendarsHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->addWidget(calendarsHolder_);
    // Filled at once from what the model already has; calendars loaded before this body was built
    // would otherwise not appear until the next calendarsChanged.
    showCalendars();

    auto* alerts = new kit::OrvoSection(tr2("Avisos e fotos", "Alerts and photos"));
    auto* notifications = new kit::OrvoToggleRow(
        tr2("Avisar 1 min antes", "Alert 1 min before"),
        tr2("Notificação \"começa em 1 min · Entrar\" para as reuniões do Teams do Microsoft "
            "365. Desligar tira os avisos já agendados.",
            "\"Starts in 1 min · Join\" notification for Microsoft 365 Teams meetings. Turning "
            "it off removes alerts already scheduled."),
        model_.meetingNotificationsEnabled());
    connect(notifications, &kit::OrvoToggleRow::toggled, &model_,
            &AccountsSettingsViewModel::setMeetingNotificationsEnabled);
    alerts->addRow(notifications);
    if (model_.photos() != nullptr)
        alerts->addRow(makePhotosRow());
    bodyLayout_->addWidget(alerts);

    auto* test = new kit::OrvoSection(tr2("Teste", "Test"));
    // Kept in a member because showState shows the button only while the model has a test link.
    openLink_ = smallButton(tr2("Abrir link", "Open link"));
    // The link is looked up at the click, so it is the one the model holds then. Without a link or
    // without an action to open it, nothing happens.
    connect(openLink_, &QPushButton::clicked, this, [this] {
        if (const auto& link = model_.testJoinURL(); link && services_.openMeetingLink)
            services_.openMeetingLink(*link);
    });
    auto* run = smallButton(tr2("Testar", "Test"));
    connect(run, &QPushButton::clicked, &model_, &AccountsSettingsViewModel::createTestMeeting);
    test->addRow(new kit::OrvoRowWithControl(
        tr2("Testar reunião do Teams", "Test Teams meeting"),
        tr2("Cria \"Teste Orvo Calendar\" daqui a 1 hora, só para você, com link do Teams.",
            "Creates \"Teste Orvo Calendar\" in one hour, only for you, with a Teams link."),
        row({openLink_, run}, 6, false)));
    bodyLayout_->addWidget(test);
}

// Two buttons share the row and at most one is visible: Ask again after a refusal, Show photos
// while the permission can be requested, and neither once it is granted.
QWidget* AccountsSettingsView::makePhotosRow() {
    PeoplePhotos* photos = model_.photos();
    auto* askAgain = smallButton(tr2("Voltar a pedir", "Ask again"));
    connect(askAgain, &QPushButton::clicked, photos, &PeoplePhotos::allowAskingAgain);
    auto* show = smallButton(tr2("Mostrar fotos", "Show photos"));
    connect(show, &QPushButton::clicked, &model_, &AccountsSettingsViewModel::requestPhotos);
    auto* photosRow = new kit::OrvoRowWithControl(tr2("Fotos dos participantes", "Participant photos"),
                                                  QString(), row({askAgain, show}, 6, false));
    // Everything is captured by value, because each connection below keeps its own copy of this
    // function after makePhotosRow has returned.
    const auto refresh = [this, photosRow, askAgain, show, photos] {
        using State = AccountsSettingsViewModel::PhotosState;
        // When the model gives no state, the row is shown as if the permission could still be
        // requested.
        const State state = model_.photosState().value_or(State::askable);
        photosRow->label()->setSubtitle(photosDetail(state));
        askAgain->setVisible(state == State::declined);
        show->setVisible(state == State::askable);
        // Disabled while a request is under way, so that a second click cannot start another from
        // here.
        show->setEnabled(!photos->isRequestingPermission());
    };
    // The row is the context of these connections: when the body is rebuilt and the row deleted,
    // Qt cuts them, and refresh is not called with pointers to deleted buttons.
    for (auto signal : {&PeoplePhotos::isDeclinedChanged,
                        &PeoplePhotos::isRequestingPermissionChanged,
                        &PeoplePhotos::generationChanged})
        connect(photos, signal, photosRow, refresh);
    // The signals tell of later changes, so the first state has to be set by hand.
    refresh();
    return photosRow;
}

void AccountsSettingsView::showCalendars() {
    // The setup body has no holder, and calendarsChanged may still arrive while it is shown.
    if (!calendarsHolder_)
        return;
    // The cast holds because addConnectedSections gives the holder a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(calendarsHolder_->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Tested after the old section is removed, so that a list that became empty leaves nothing
    // behind, not even a title.
    if (model_.calendars().empty())
        return;
    auto* section =
        new kit::OrvoSection(tr2("Calendários do Microsoft 365", "Microsoft 365 calendars"));
    for (const core::GraphCalendar& calendar : model_.calendars())
        section->addRow(graphCalendarRow(calendar));
    layout->addWidget(section);
}

QWidget* AccountsSettingsView::makeMessageSection() {
    auto* section = new kit::OrvoSection;
    // Starts empty; showState later sets its text, colour and visibility.
    message_ = plainText(QString(), kit::OrvoRow::subtitleFont(),
                         kit::OrvoSettingsMetrics::textSecondary());
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // This text is fixed, and showState only shows or hides it, independently of the message above
    // it.
    fallback_ = plainText(
        tr2("Enquanto a aprovação não sai, o editor de eventos oferece \"Abrir no Outlook\" com "
            "a reunião preenchida.",
            "Until approval comes through, the event editor offers \"Open in Outlook\" with the "
            "meeting filled in."),
        kit::OrvoRow::subtitleFont(), kit::OrvoSettingsMetrics::textSecondary());
    // One row for both lines, so that a hidden one leaves no empty row behind.
    auto* lines = new QWidget;
    auto* layout = new QVBoxLayout(lines);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(message_);
    layout->addWidget(fallback_);
    section->addRow(lines);
    messageSection_ = section;
    return section;
}

QWidget* AccountsSettingsView::makeInviteSection() {
    auto* section = new kit::OrvoSection(
        tr2("Convites por e-mail", "Email invitations"),
        tr2("Vai como organizador nos convites dos calendários locais e CalDAV, quando a "
            "conta não diz o e-mail, para os convidados responderem. Fica só neste computador.",
            "Goes as the organizer in invitations from local and CalDAV calendars when the "
            "account doesn't give the email, so invitees can reply. It stays on this "
            "computer."));
    inviteEmail_ = field(220, tr2("voce@exemplo.com.br", "you@example.com"));
    // A setting that was never stored shows as an empty field.
    inviteEmail_->setText(services_.defaults->string(inviteEmailKey).value_or(QString()));
    // Every keystroke is kept as typed; the invitations trim it when they read it.
    connect(inviteEmail_, &QLineEdit::textEdited, this,
            [this](const QString& text) { services_.defaults->set(text, inviteEmailKey); });
    section->addRow(new kit::OrvoRowWithControl(
        tr2("Seu e-mail nos convites", "Your email in invitations"), std::nullopt, inviteEmail_));
    inviteSection_ = section;
    return section;
}

void AccountsSettingsView::showState() {
    const bool working = model_.isWorking();
    // Must be read before the bar is shown below, because the bar itself records whether work was
    // already going on. A second stateChanged during the same work finds it visible and does not
    // scroll again. isVisible would not do, as it is also false while the window is hidden.
    const bool startedWorking = working && !progress_->isVisibleTo(this);
    progress_->setVisible(working);
    cancel_->setVisible(working);
    // Disabling a parent disables its children but keeps their own settings, so what is set on the
    // sign-in button below takes effect once the body is enabled again.
    body_->setEnabled(!working);
    messageSection_->setEnabled(!working);
    inviteSection_->setEnabled(!working);
    if (signIn_)
        signIn_->setEnabled(model_.canSignIn());
    if (openLink_)
        openLink_->setVisible(model_.testJoinURL().has_value());
    const auto& message = model_.message();
    message_->setVisible(message.has_value());
    message_->setText(message.value_or(QString()));
    // The same label carries errors and ordinary messages, so the colour is chosen again each
    // time; otherwise an error's colour would stay on the next message.
    QPalette colors = message_->palette();
    colors.setColor(QPalette::WindowText,
                    model_.isError() ? kit::OrvoTheme::alert().resolve(colors)
                                     : kit::OrvoSettingsMetrics::textSecondary().resolve(colors));
    message_->setPalette(colors);
    fallback_->setVisible(model_.showsOutlookFallback());
    // The section goes only when both of its lines are hidden, so that no empty frame is left on
    // the page.
    messageSection_->setVisible(message.has_value() || model_.showsOutlookFallback());
    // The progress and Cancel sit at the top and the line may land below the fold, far from
    // the button that caused either.
    if (startedWorking)
        scrollToShow(cancel_);
    // Scrolls only for a message that differs from the last one shown, so unrelated state changes
    // do not move the page. With "A" shown twice in a row the second does not scroll; with "A",
    // none, "A" the last one does, because none is remembered too.
    if (message && message != shownMessage_)
        scrollToShow(message_);
    shownMessage_ = message;
}

} // namespace orvo::app
