/*
 * Keeps the state behind the Microsoft 365 settings page and carries out its operations on the
 * services handed in. Sign-in and the test meeting pass through run, which clears the last result,
 * holds the busy flag while it awaits the operation and turns exceptions into the result line; a
 * sign-out or a calendar load started on its own leaves the flag alone. The coroutines are static
 * and hold a QPointer, because the model can be destroyed while they wait, and they test it again
 * before touching the model. Several fields share stateChanged, so they must be written before the
 * call that emits it.
 */
#include "Tivani/Settings/AccountsSettingsViewModel.h"

#include "Tivani/MeetingNotifications/MeetingNotificationPreference.h"
#include "Tivani/People/PeoplePhotos.h"
#include "Tivani/Settings/AccountCalendarSource.h"
#include "Tivani/Settings/AccountSignIn.h"
#include "Tivani/Settings/TestMeetingCreating.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"
#include "RoridoDizi/Sources/CalendarID.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/async/Cancelled.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/userdefaults/UserDefaults.h"

#include <QRegularExpression>

namespace orvo::app {
namespace {

using core::L10n;

constexpr double hour = 3600;
// In seconds: a meeting that starts at 12:00 ends at 12:15.
constexpr double testMeetingLength = 900;
// Longer than any GUID or domain name: what is typed beyond it is no configuration.
constexpr qsizetype longestConfigurationText = 255;

// The pattern is anchored at both ends and allows only the hyphenated form, so a GUID in braces or
// without hyphens is refused. Upper and lower case both pass.
bool isGuid(const QString& text) {
    static const QRegularExpression guid(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return guid.match(text).hasMatch();
}

// Needs at least one dot: "contoso.com" matches as the label "contoso." plus the ending "com",
// while "contoso" alone fails. A label has 1 to 63 characters with no hyphen at either end, and
// the ending is letters only, which rules out a numeric address such as 192.168.0.1. The length is
// tested first, so overlong text doesn't reach the expression.
bool isDomainName(const QString& text) {
    static const QRegularExpression domain(QStringLiteral(
        "^(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)+[A-Za-z]{2,63}$"));
    return text.size() <= longestConfigurationText && domain.match(text).hasMatch();
}

// An empty tenant is valid, since the constructor shows the default tenant as an empty field. The
// three names are compared with case: "Common" is not in the list and, having no dot, is no domain
// name either.
bool isTenant(const QString& text) {
    static const QStringList named = {QStringLiteral("organizations"), QStringLiteral("common"),
                                      QStringLiteral("consumers")};
    return text.isEmpty() || named.contains(text) || isGuid(text) || isDomainName(text);
}

// Goes from the most specific error type to the least. An exception of neither known type gets a
// general sentence, so its raw what() text doesn't reach the page.
QString describe(const std::exception& error) {
    if (const auto* auth = dynamic_cast<const core::MicrosoftAuthError*>(&error))
        return auth->errorDescription();
    if (const auto* known = dynamic_cast<const Error*>(&error))
        return known->message();
    return L10n::text(QStringLiteral("Algo deu errado."), QStringLiteral("Something went wrong."));
}

// A storage error doesn't undo the connection: the text still names the account and adds that the
// sign-in won't last beyond this run of the app.
QString connectedText(const core::MicrosoftAccount& account,
                      const std::optional<QString>& storageError) {
    if (!storageError)
        return L10n::text(QStringLiteral("Conectado como %1."), QStringLiteral("Connected as %1."))
            .arg(account.email);
    return L10n::text(QStringLiteral("Conectado como %1, mas o login não ficou guardado: %2 Ao "
                                     "reabrir o app, será preciso entrar de novo."),
                      QStringLiteral("Connected as %1, but the sign-in wasn't saved: %2 You'll "
                                     "need to sign in again after reopening the app."))
        .arg(account.email, *storageError);
}

} // namespace

AccountsSettingsViewModel::AccountsSettingsViewModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    // These three are dereferenced without a further test, here or in later calls, whereas auth,
    // provider, store and photos are tested where they are used.
    Q_ASSERT(services_.config && services_.defaults && services_.notificationsDidChange);
    clientId_ = services_.config->clientId().value_or(QString());
    const QString tenant = services_.config->tenant();
    // The default tenant appears as an empty field, and any other value is shown as stored.
    tenant_ = tenant == core::MicrosoftConfig::defaultTenant ? QString() : tenant;
    composer_ = core::MeetingComposer::current(*services_.defaults);
    meetingNotificationsEnabled_ = MeetingNotificationPreference::isEnabled(*services_.defaults);
    if (!services_.auth)
        return;
    // Assigned directly, without accountChanged, as nobody can be connected to the model during
    // its construction. It has to precede loadCalendars, which remembers the account it started
    // for.
    account_ = services_.auth->account();
    followAccount();
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    if (account_)
        loadCalendars();
}

AccountsSettingsViewModel::~AccountsSettingsViewModel() = default;

// Keeps account_ in step with changes that begin outside this model. The subscription lives in
// disposeBag_, and the QPointer covers a callback that comes when the model is gone. Only the loss
// of the account empties the calendars here; a sign-in fills them through load.
void AccountsSettingsViewModel::followAccount() {
    QPointer<AccountsSettingsViewModel> self(this);
    disposeBag_.insert((services_.auth->accountChanges() | platform::rx::distinctUntilChanged())
                           .subscribe([self](const std::optional<core::MicrosoftAccount>&) {
                               if (!self)
                                   return;
                               // The sign-in's own answer, not the value passed along.
                               self->setAccount(self->services_.auth->account());
                               if (!self->account_)
                                   self->setCalendars({});
                           }));
}

void AccountsSettingsViewModel::setComposer(core::MeetingComposer composer) {
    composer_ = composer;
    core::MeetingComposer::setCurrent(composer, *services_.defaults);
}

void AccountsSettingsViewModel::setMeetingNotificationsEnabled(bool enabled) {
    if (enabled == meetingNotificationsEnabled_)
        return;
    // Updated before the preference is written and announced, so a listener that asks the model
    // during the announcement reads the new value.
    meetingNotificationsEnabled_ = enabled;
    MeetingNotificationPreference::set(enabled, *services_.defaults,
                                       *services_.notificationsDidChange);
}

// A loose test meant for enabling the button: "abc" passes here and is refused by
// saveConfiguration, which checks for a GUID.
bool AccountsSettingsViewModel::canSignIn() const {
    // Blanks alone leave it off; line breaks count, as the text field can hold them only
    // when pasted.
    for (const QChar character : clientId_)
        if (character != QLatin1Char(' ') && character != QLatin1Char('\t'))
            return true;
    return false;
}

// Both values are checked before either is stored, so a bad tenant can't leave a new client id
// beside the old tenant. The edited fields keep their untrimmed text.
bool AccountsSettingsViewModel::saveConfiguration() {
    const QString clientId = core::trimmed(clientId_);
    const QString tenant = core::trimmed(tenant_);
    if (!isGuid(clientId)) {
        setMessage(L10n::text(QStringLiteral("O ID do aplicativo (cliente) é um GUID, como "
                                             "00000000-0000-0000-0000-000000000000."),
                              QStringLiteral("The application (client) ID is a GUID, like "
                                             "00000000-0000-0000-0000-000000000000.")),
                   true);
        return false;
    }
    if (!isTenant(tenant)) {
        setMessage(L10n::text(QStringLiteral("O tenant é um GUID, um domínio (ex.: empresa.com) "
                                             "ou organizations, common ou consumers."),
                              QStringLiteral("The tenant is a GUID, a domain name (e.g. "
                                             "contoso.com) or organizations, common or "
                                             "consumers.")),
                   true);
        return false;
    }
    services_.config->setClientId(clientId);
    services_.config->setTenant(tenant);
    return true;
}

// Does not store the edited fields itself; a caller that wants them used must have called
// saveConfiguration first.
void AccountsSettingsViewModel::signIn() {
    run(this, &AccountsSettingsViewModel::signInOperation);
}

// Leaves the busy flag alone. The awaited sign-in ends with a cancellation, and run then lowers
// the flag.
void AccountsSettingsViewModel::cancelSignIn() {
    if (services_.auth)
        services_.auth->cancelSignIn();
}

void AccountsSettingsViewModel::signOut() {
    if (services_.auth)
        services_.auth->signOut();
    // account_ isn't touched here; it follows through the subscription made in followAccount. The
    // join link is dropped before setMessage, whose signal also tells the page to read the link
    // again.
    setCalendars({});
    testJoinURL_.reset();
    setMessage(L10n::text(QStringLiteral("Conta desconectada."),
                          QStringLiteral("Account disconnected.")),
               false);
}

QCoro::Task<void> AccountsSettingsViewModel::loadCalendars() {
    return load(this);
}

// A granted permission wins over an earlier refusal, and askable is what remains when neither
// holds.
std::optional<AccountsSettingsViewModel::PhotosState>
AccountsSettingsViewModel::photosState() const {
    const PeoplePhotos* photos = services_.photos;
    if (photos == nullptr)
        return std::nullopt;
    if (photos->hasPermission())
        return PhotosState::granted;
    return photos->isDeclined() ? PhotosState::declined : PhotosState::askable;
}

// A second call while a request is open does nothing.
void AccountsSettingsViewModel::requestPhotos() {
    // Neither busy nor a result line: the photos tell their own progress.
    if (services_.photos != nullptr && !services_.photos->isRequestingPermission())
        (void)services_.photos->requestPermission();
}

void AccountsSettingsViewModel::createTestMeeting() {
    run(this, &AccountsSettingsViewModel::testMeetingOperation);
}

// The operation is taken by value so that it stays alive in the coroutine's frame across the wait.
// An operation reports success through setMessage itself; only failures are written here.
QCoro::Task<void> AccountsSettingsViewModel::run(QPointer<AccountsSettingsViewModel> self,
                                                 Operation operation) {
    self->setWorking(true);
    self->message_.reset();
    self->showsOutlookFallback_ = false;
    // Emitted again because setWorking signalled before the old message and fallback were cleared,
    // and it emits nothing if the flag was already up.
    Q_EMIT self->stateChanged();
    std::optional<QString> failure;
    bool consent = false;
    try {
        co_await operation(self);
    } catch (const core::MicrosoftAuthError& error) {
        // A cancelled sign-in leaves failure empty, so no message appears. The handlers only fill
        // locals, since self may be null by now and is tested after them.
        if (error.kind() != core::MicrosoftAuthError::Kind::cancelled)
            failure = error.errorDescription();
        consent = error.isConsentProblem();
    } catch (const platform::Cancelled&) {
        // Closed by the user: nothing to say.
    } catch (const std::exception& error) {
        failure = describe(error);
    }
    if (!self)
        co_return;
    // Set before setMessage and setWorking, whose signals make it visible. The flag comes down
    // last, when the whole result is in place.
    self->showsOutlookFallback_ = consent;
    if (failure)
        self->setMessage(failure, true);
    self->setWorking(false);
}

QCoro::Task<void> AccountsSettingsViewModel::load(QPointer<AccountsSettingsViewModel> self) {
    AccountCalendarSource* provider = self->services_.provider;
    if (!provider)
        co_return;
    // Remembered to recognise a late answer: if the user signs out during the wait, account_ no
    // longer equals this copy and the list or error is dropped.
    const auto startedFor = self->account_;
    std::vector<core::GraphCalendar> loaded;
    std::optional<QString> failure;
    provider->invalidate();
    try {
        loaded = co_await provider->graphCalendars();
    } catch (const std::exception& error) {
        failure = describe(error);
    }
    // A list that arrives after a sign-out, or for another account, is not this account's.
    if (!self || self->account_ != startedFor)
        co_return;
    if (failure)
        self->setMessage(failure, true);
    else
        self->setCalendars(std::move(loaded));
}

QCoro::Task<void>
AccountsSettingsViewModel::signInOperation(QPointer<AccountsSettingsViewModel> self) {
    AccountSignIn* auth = self->services_.auth;
    if (!auth)
        co_return;
    const core::MicrosoftAccount account = co_await auth->signIn();
    if (!self)
        co_return;
    // Must come before load, which compares the account at its start with the one at its end. If
    // the sign-in has already announced this account, the call changes nothing and emits nothing.
    self->setAccount(account);
    co_await load(self);
    if (!self)
        co_return;
    const auto storageError = auth->storageErrorDescription();
    self->setMessage(connectedText(account, storageError), storageError.has_value());
}

QCoro::Task<void>
AccountsSettingsViewModel::testMeetingOperation(QPointer<AccountsSettingsViewModel> self) {
    AccountCalendarSource* provider = self->services_.provider;
    TestMeetingCreating* store = self->services_.store;
    if (!provider || !store)
        co_return;
    const std::vector<core::GraphCalendar> calendars = co_await provider->graphCalendars();
    if (!self)
        co_return;
    const auto isDefault = [](const core::GraphCalendar& calendar) {
        return calendar.isDefaultCalendar.value_or(false);
    };
    // A calendar that doesn't say whether it is the default counts as not being it. Without a
    // default the first one is used; an empty list leaves chosen at the end, and the exception
    // reaches the result line through run.
    auto chosen = std::find_if(calendars.begin(), calendars.end(), isDefault);
    if (chosen == calendars.end())
        chosen = calendars.begin();
    if (chosen == calendars.end())
        throw core::MicrosoftAuthError::server(L10n::text(
            QStringLiteral("Nenhum calendário encontrado."), QStringLiteral("No calendar found.")));
    const core::GraphCalendar calendar = *chosen;
    const platform::Date start =
        testMeetingStart(self->services_.now(), self->services_.calendar);
    const core::MeetingDraft draft = core::MeetingDraft::make(
        QStringLiteral("Teste Orvo Calendar"), core::CalendarID::microsoft(calendar.id).appId(),
        start, start.addingSeconds(testMeetingLength), false,
        self->services_.calendar.timeZone(), std::nullopt, std::nullopt,
        L10n::text(QStringLiteral("Evento de teste criado pelo Orvo Calendar. Pode apagar."),
                   QStringLiteral("Test event created by Orvo Calendar. Safe to delete.")),
        std::nullopt, {}, true, std::nullopt, std::nullopt);
    const core::MeetingResult result = co_await store->createEvent(draft);
    if (!self)
        co_return;
    // Stored before either message so that the page finds it on stateChanged. A result without a
    // link also clears the link of an earlier test.
    self->testJoinURL_ = result.joinURL;
    if (!result.joinURL) {
        self->setMessage(
            L10n::text(QStringLiteral("O evento foi criado, mas o Microsoft 365 não devolveu link "
                                      "do Teams. A conta pode não ter licença do Teams."),
                       QStringLiteral("The event was created, but Microsoft 365 returned no "
                                      "Teams link. The account may not have a Teams license.")),
            true);
        co_return;
    }
    // Fully encoded, so the text shown is a complete link. The two-argument arg below fills both
    // places in one pass; chained calls could take a "%2" in a calendar's name, or an escape in
    // the link, for a placeholder.
    const QString link = result.joinURL->toString(QUrl::FullyEncoded);
    self->setMessage(
        L10n::text(QStringLiteral("Funcionou! Reunião criada no calendário \"%1\" com link do "
                                  "Teams:\n%2"),
                   QStringLiteral("It works! Meeting created in \"%1\" with a Teams link:\n%2"))
            .arg(calendar.name, link),
        false);
}

// At 10:20 the hour added gives 11:20, and the next time with minute and second zero is 12:00. If
// the calendar finds no such time, 11:20 itself is used.
platform::Date AccountsSettingsViewModel::testMeetingStart(platform::Date now,
                                                           const platform::Calendar& calendar) {
    const platform::Date inAnHour = now.addingSeconds(hour);
    platform::DateComponents wholeHour;
    wholeHour.minute = 0;
    wholeHour.second = 0;
    return calendar.nextDate(inAnHour, wholeHour).value_or(inAnHour);
}

void AccountsSettingsViewModel::setAccount(std::optional<core::MicrosoftAccount> account) {
    if (account == account_)
        return;
    account_ = std::move(account);
    Q_EMIT accountChanged();
}

// An equal list is not announced, which spares the page a rebuild after a reload that brought
// nothing new.
void AccountsSettingsViewModel::setCalendars(std::vector<core::GraphCalendar> calendars) {
    if (calendars == calendars_)
        return;
    calendars_ = std::move(calendars);
    Q_EMIT calendarsChanged();
}

// Emits even for an unchanged text, because callers rely on this signal to publish the join link
// and the fallback flag they have just set.
void AccountsSettingsViewModel::setMessage(std::optional<QString> message, bool isError) {
    message_ = std::move(message);
    isError_ = isError;
    Q_EMIT stateChanged();
}

void AccountsSettingsViewModel::setWorking(bool working) {
    if (working == isWorking_)
        return;
    isWorking_ = working;
    Q_EMIT stateChanged();
}

} // namespace orvo::app
