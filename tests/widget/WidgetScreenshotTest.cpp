// Draws both widgets in every size and state, light and dark, in Portuguese and English, and
// writes them as PNG files for a person to look at.
#include "widget/AgendaLayout.h"
#include "widget/RemindersLayout.h"
#include "widget/WidgetConfigurationDialog.h"
#include "widget/WidgetGallery.h"
#include "widget/WidgetSnapshotSource.h"
#include "widget/WidgetText.h"
#include "widget/WidgetSurface.h"

#include "tests/support/AsyncTestSupport.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnvironment.h"
#include "tests/widget/WidgetScreenshots.h"
#include "tests/widget/WidgetTestSupport.h"

#include <QHBoxLayout>
#include <QListWidget>

#include <gtest/gtest.h>

using orvo::core::AgendaSnapshot;
using orvo::test::calendarIn;
using orvo::test::snapshotEvent;
using orvo::test::snapshotReminder;
using orvo::test::utc;
using namespace orvo::widget;

namespace {

// The snapshot times below are offsets in seconds from this midnight, so the fixtures show the
// same times on each run.
constexpr double monday = 1528675200; // 2018-06-11T00:00Z
constexpr double hour = 3600;
// 10:15 on that Monday: the event from 10:00 to 10:30 is in progress and the one at 11:00 is still
// to come.
constexpr double now = monday + 10.25 * hour;

// Takes a length in seconds rather than an end, so a start of 10:00 with 1800 ends at 10:30. The
// id and colour are read as Latin-1 and must stay plain ASCII; the title arrives as a QString
// because it may hold accents.
AgendaSnapshot::Event event(const char* id, const QString& title, double start, double length,
                            const char* color, bool meeting = false, bool allDay = false) {
    AgendaSnapshot::Event made =
        snapshotEvent(QString::fromLatin1(id), title, start, start + length, allDay);
    made.colorHex = QString::fromLatin1(color);
    // AgendaLayout draws its join capsule and button only for an address that
    // AgendaSnapshot::allowedMeetingURL lets through, so the fixture uses a full meeting address.
    if (meeting)
        made.meetingURL = QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/abc"));
    return made;
}

// Titles are chosen for the language in force at the moment of the call, so the caller must set up
// the environment first and build a new snapshot for each look.
AgendaSnapshot agendaSnapshot() {
    const auto t = [](const char* pt, const char* en) {
        return WidgetLanguage::text(QString::fromUtf8(pt), QString::fromUtf8(en));
    };
    // The all-day event must stay first, because the "nothing-left" state keeps only that one.
    // Five timed events end on Monday after 10:15, one more than the medium widget's limit of four
    // rows. Offsets of 34 and 40 hours fall on Tuesday at 10:00 and 16:00 and feed the large
    // widget's list for tomorrow.
    std::vector<AgendaSnapshot::Event> events{
        event("s", t("Sprint 12", "Sprint 12"), monday, 86'400, "#BF5AF2", false, true),
        event("a", t("Daily do time", "Team daily"), monday + 10 * hour, 1800, "#3499FF", true),
        event("b",
              t("Revisão do projeto com a equipe de design", "Project review with the design team"),
              monday + 11 * hour, hour, "#30D158"),
        event("c", t("Almoço com a Ana", "Lunch with Ana"), monday + 12.5 * hour, hour, "#FF9F0A"),
        event("d", t("Conversa 1:1", "One-on-one"), monday + 15 * hour, 1800, "#3499FF", true),
        event("e", t("Academia", "Gym"), monday + 18 * hour, hour, "#FF453A"),
        event("f", t("Kickoff com cliente", "Client kickoff"), monday + 34 * hour, hour, "#FF9F0A",
              true),
        event("g", t("Dentista", "Dentist"), monday + 40 * hour, hour, "#30D158"),
    };
    return AgendaSnapshot(utc(now), std::move(events), std::nullopt, std::nullopt);
}

AgendaSnapshot remindersSnapshot() {
    const auto t = [](const char* pt, const char* en) {
        return WidgetLanguage::text(QString::fromUtf8(pt), QString::fromUtf8(en));
    };
    auto reminder = [&](const char* id, const QString& title, double due, bool allDay,
                        const char* color, bool flagged = false) {
        AgendaSnapshot::Reminder made = snapshotReminder(QString::fromLatin1(id), title, due);
        made.isAllDay = allDay;
        made.colorHex = QString::fromLatin1(color);
        made.isFlagged = flagged;
        return made;
    };
    // Measured against 10:15 on Monday, "a" was due the day before, "b" is over an hour late, "c"
    // comes later today and "d" is due today without a time. "e" is due on Tuesday and "f" on
    // Thursday at 10:00. The flagged ones are "a" and "f", one past and one to come.
    std::vector<AgendaSnapshot::Reminder> list{
        reminder("a", t("Pagar o aluguel", "Pay the rent"), monday - 86'400, true, "#FF453A", true),
        reminder("b", t("Enviar a proposta", "Send the proposal"), monday + 9 * hour, false,
                 "#FF9F0A"),
        reminder("c", t("Ligar para o contador", "Call the accountant"), monday + 14 * hour, false,
                 "#3499FF"),
        reminder("d", t("Comprar pão", "Buy bread"), monday, true, "#30D158"),
        reminder("e", t("Renovar o seguro", "Renew the insurance"), monday + 86'400, true,
                 "#30D158"),
        reminder("f", t("Revisar o contrato", "Review the contract"),
                 monday + 3 * 86'400 + 10 * hour, false, "#3499FF", true),
    };
    // The reminders argument is set here, and the test relies on that when it reaches through the
    // optional to clear the list.
    return AgendaSnapshot(utc(now), {}, std::vector<AgendaSnapshot::CalendarInfo>{},
                          std::move(list));
}

// Each test of this suite runs once for each look in shotLooks.
class WidgetScreenshots : public ::testing::TestWithParam<orvo::test::ShotLook> {};

TEST_P(WidgetScreenshots, BothKindsInEverySizeAndState) {
    const orvo::test::ShotLook look = GetParam();
    // Has to come before the snapshots and drawings are made, since their words are picked while
    // they are built, and stays in a named variable so that it lasts to the end of the test.
    const orvo::test::ScopedEnvironment language = orvo::test::languageOf(look);
    // The fixture times are UTC, so a UTC calendar shows 10:00 as 10:00 whatever the zone of the
    // machine.
    const auto calendar = calendarIn("UTC");
    const WidgetColors colors = WidgetColors::forScheme(look.scheme);
    struct State {
        const char* name;
        std::optional<AgendaSnapshot> agenda;
        std::optional<AgendaSnapshot> reminders;
        bool partial;
    };
    AgendaSnapshot agendaNothingLeft = agendaSnapshot();
    // Keeps the all-day event at the front and drops the timed ones, today's and tomorrow's alike.
    agendaNothingLeft.events.resize(1);
    AgendaSnapshot remindersDone = remindersSnapshot();
    // The list becomes empty but the optional stays set: there is data with nothing in it, unlike
    // the "empty" state, where there is no snapshot.
    remindersDone.reminders->clear();
    const State states[] = {
        {"full", agendaSnapshot(), remindersSnapshot(), false},
        {"empty", std::nullopt, std::nullopt, false},
        {"nothing-left", agendaNothingLeft, remindersDone, false},
        {"partial", agendaSnapshot(), remindersSnapshot(), true},
    };
    // Four states for two kinds, less the skipped pair, make 7 pictures for a look and 28 for the
    // four looks.
    for (const State& state : states) {
        for (const bool agenda : {true, false}) {
            if (state.partial && !agenda)
                continue; // reminders come from the application's file only
            QWidget desktop;
            // Built with the desktop as parent, the layout belongs to it and goes away with it at
            // the end of the pass.
            auto* row = new QHBoxLayout(&desktop);
            row->setContentsMargins(24, 24, 24, 24);
            row->setSpacing(24);
            row->setAlignment(Qt::AlignTop);
            for (WidgetFamily family :
                 {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}) {
                // Created without a parent; addWidget below hands it to the desktop, which deletes
                // it.
                auto* surface = new WidgetSurface;
                surface->setDrawing(
                    agenda
                        ? AgendaLayout::make(family,
                                             {utc(now), shareSnapshot(state.agenda), state.partial},
                                             calendar, colors)
                        : RemindersLayout::make(family, {utc(now), shareSnapshot(state.reminders)},
                                                calendar, colors));
                row->addWidget(surface, 0, Qt::AlignTop);
            }
            // Must run before the picture is saved, as it sets both the forced scheme and the
            // backdrop. The drawings already carry their own colours from WidgetColors::forScheme.
            orvo::test::paintDesktop(&desktop, look.scheme);
            // Kind, state and look together keep the names apart, as in
            // "agenda-nothing-left-light-en".
            orvo::test::saveScreenshot(&desktop, orvo::test::widgetShotFolder(),
                                       QStringLiteral("%1-%2-%3")
                                           .arg(QLatin1String(agenda ? "agenda" : "reminders"),
                                                QLatin1String(state.name), look.suffix()));
        }
    }
}

TEST_P(WidgetScreenshots, GalleryAndConfigurationDialog) {
    const orvo::test::ShotLook look = GetParam();
    const orvo::test::ScopedEnvironment language = orvo::test::languageOf(look);
    const auto calendar = calendarIn("UTC");
    const WidgetSnapshotSource nothingWritten(std::nullopt, {});
    WidgetGallery gallery(nothingWritten, utc(now), calendar, WidgetColors::forScheme(look.scheme),
                          true);
    bool previewsShown = false;
    // Connected before events are processed, so a signal that arrives through the event loop is
    // seen. If it does not come, the assertion ends the test before a picture without previews is
    // saved.
    QObject::connect(&gallery, &WidgetGallery::previewsShown, [&] { previewsShown = true; });
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return previewsShown; }));
    // Called here for the forced scheme. The two lines after it take back the fill and the
    // palette, so the gallery is saved with its own background instead of the desktop colour.
    orvo::test::paintDesktop(&gallery, look.scheme);
    gallery.setAutoFillBackground(false);
    gallery.setPalette(QPalette());
    orvo::test::saveScreenshot(&gallery, orvo::test::widgetShotFolder(),
                               QStringLiteral("gallery-%1").arg(look.suffix()));

    // Two event calendars and one reminder list, with no events: the dialogs need only the names
    // to choose from.
    const AgendaSnapshot written(
        utc(now), {},
        std::vector{orvo::test::calendarInfo("A", "Trabalho", false, "Google"),
                    orvo::test::calendarInfo("B", "Family", false, "Local"),
                    orvo::test::calendarInfo("R", "Errands", true, "Local")},
        std::nullopt);
    WidgetConfiguration chosen;
    chosen.ids = QStringList{"B"};
    WidgetConfigurationDialog agendaDialog(WidgetKind::agenda, chosen, written);
    orvo::test::saveScreenshot(&agendaDialog, orvo::test::widgetShotFolder(),
                               QStringLiteral("dialog-agenda-%1").arg(look.suffix()));
    // The choice handed to the dialog has to come back unchanged when nobody touches it.
    EXPECT_EQ(agendaDialog.configuration().ids, QStringList{"B"});
    WidgetConfigurationDialog remindersDialog(WidgetKind::reminders, {}, written);
    // Of the three entries only "R" is a reminder list, so the two event calendars must not
    // appear.
    EXPECT_EQ(remindersDialog.list()->count(), 1);
    // With no choice made, ids stays unset; it must not turn into a list of what is shown.
    EXPECT_FALSE(remindersDialog.configuration().ids);
    orvo::test::saveScreenshot(&remindersDialog, orvo::test::widgetShotFolder(),
                               QStringLiteral("dialog-reminders-%1").arg(look.suffix()));
}

INSTANTIATE_TEST_SUITE_P(Looks, WidgetScreenshots, ::testing::ValuesIn(orvo::test::shotLooks),
                         [](const auto& look) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "light-en" becomes "light_en".
                             return look.param.suffix().replace(u'-', u'_').toStdString();
                         });

} // namespace
