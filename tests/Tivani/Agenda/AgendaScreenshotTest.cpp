// Builds the agenda window's parts offscreen with sample data, in the light and the dark
// appearance, and writes what they draw as PNG files for a person to look at.
#include "tests/Tivani/Agenda/AgendaWindowFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnvironment.h"

#include "Tivani/Agenda/AgendaSidebar.h"
#include "Tivani/Agenda/AgendaToolbar.h"
#include "Tivani/Agenda/AgendaView.h"
#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/AgendaWindow.h"
#include "Tivani/Agenda/UpcomingRow.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "platform/foundation/Error.h"

#include <QApplication>
#include <QMessageBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using orvo::core::EventModel;
using orvo::kit::OrvoApplicationAppearance;
using orvo::kit::OrvoColorScheme;
using orvo::test::agendaCalendarModel;
using orvo::test::agendaEvent;

namespace {

// One test parameter. `name` ends both the test's name and the picture's file name, so two entries
// must not share it, and gtest accepts only ASCII letters, digits and underscores there.
struct Appearance {
    const char* name;
    OrvoColorScheme scheme;
};

constexpr Appearance appearances[] = {{"light", OrvoColorScheme::light},
                                      {"dark", OrvoColorScheme::dark}};

// A directory named in the environment wins over the one compiled in and gets its own subfolder:
// "/tmp/out" gives "/tmp/out/Agenda". An unset variable and an empty one both fall back to the
// compiled-in path, which is used as it stands.
QDir outputDirectory() {
    QString path = qEnvironmentVariable("ORVO_TEST_OUTPUT_DIR");
    path = path.isEmpty() ? QStringLiteral(ORVO_AGENDA_TEST_OUTPUT_DIR) : path + QStringLiteral("/Agenda");
    QDir directory(path);
    // Creates the directory itself along with any missing parents, and does nothing when it is
    // already there.
    directory.mkpath(QStringLiteral("."));
    return directory;
}

orvo::core::CalendarModel coloured(const char* id, const char* title, const char* account,
                                   orvo::core::CalendarColor::Named color) {
    auto calendar = agendaCalendarModel(QString::fromUtf8(id), QString::fromUtf8(title), QString::fromUtf8(account));
    calendar.colorValue = orvo::core::CalendarColor::named(color);
    return calendar;
}

class AgendaScreenshots : public ::testing::TestWithParam<Appearance> {
protected:
    // Runs before the test body, so the scheme and the sample data are in place by the time a test
    // shows the window.
    void SetUp() override {
        OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
        using Named = orvo::core::CalendarColor::Named;
        const auto work = coloured("w", "Work", "iCloud", Named::systemBlue);
        const auto home = coloured("h", "Home", "iCloud", Named::systemGreen);
        const auto team = coloured("t", "Team", "Exchange", Named::systemOrange);
        const auto birthdays = coloured("b", "Birthdays", "Local", Named::systemPurple);
        f.service->calendarList = {work, home, team, birthdays};
        // "h" is the id of Home, so one of the four calendars is drawn switched off beside three
        // that are on.
        f.preferences.disabledCalendars.set({QStringLiteral("h")});
        EventModel standup = agendaEvent("1", "Standup with the platform team", f.at(2026, 3, 11, 10, 30),
                                         f.at(2026, 3, 11, 10, 45), work);
        standup.url = QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij"));
        f.service->entries = {
            standup,
            agendaEvent("2", "Dentist", f.at(2026, 3, 11, 15), f.at(2026, 3, 11, 16), team),
            agendaEvent("3", "Quarterly planning review and budget", f.at(2026, 3, 12, 9), f.at(2026, 3, 12, 11), team),
            agendaEvent("4", "Lunch with Ana", f.at(2026, 3, 13, 12, 30), f.at(2026, 3, 13, 13, 30), work)};
    }
    // The appearance object is shared by the whole process; without this reset the forced scheme
    // would carry over into whatever test runs next.
    void TearDown() override { OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt); }

    // "agenda-window" in the dark run becomes "agenda-window-dark", which keeps the two runs from
    // overwriting each other's pictures.
    QString name(const char* screen) const {
        return QString::fromLatin1(screen) + u'-' + QString::fromLatin1(GetParam().name);
    }

    // Declared before `f` so that the English settings are in force while the fixture is built and
    // are dropped only after it is gone.
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    orvo::test::AgendaWindowFixture f;
};

TEST_P(AgendaScreenshots, Window) {
    f.controller.show();
    QWidget* window = f.controller.window();
    window->resize(1180, 760);
    orvo::test::saveScreenshot(window, outputDirectory(), name("agenda-window"));
}

TEST_P(AgendaScreenshots, ToolbarWhileLoading) {
    // Has to be set before the window is shown: the load must stay unanswered for the toolbar to
    // be caught in its loading state.
    f.service->holdEvents = true;
    f.controller.show(true);
    auto* toolbar = f.controller.rootView()->toolbar();
    ASSERT_TRUE(f.controller.viewModel()->isLoading());
    // Cuts the toolbar out of the window so that it is drawn alone. With no parent it belongs to
    // the test, which deletes it below while the model is still alive.
    toolbar->setParent(nullptr);
    toolbar->resize(930, toolbar->sizeHint().height());
    orvo::test::saveScreenshot(toolbar, outputDirectory(), name("agenda-toolbar-loading"));
    delete toolbar;
}

TEST_P(AgendaScreenshots, SidebarWithThreeAccountsAndTheMicrosoftNote) {
    f.controller.show();
    auto* sidebar = f.controller.rootView()->sidebar();
    // Detached as the toolbar is above, and owned by the test from here on.
    sidebar->setParent(nullptr);
    sidebar->resize(250, 760);
    orvo::test::saveScreenshot(sidebar, outputDirectory(), name("agenda-sidebar"));
    delete sidebar;
}

TEST_P(AgendaScreenshots, UpNextRow) {
    f.controller.show();
    const auto& rows = f.controller.rootView()->sidebar()->upcomingRows();
    ASSERT_FALSE(rows.empty());
    auto* frame = new QWidget;
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(14, 10, 14, 10);
    // A second row made from the first row's event, so the sidebar keeps its own. The null
    // argument stands where the card-making function goes; nothing clicks this row. The layout
    // gives the row to `frame`, whose deletion takes it along.
    auto* row = new orvo::app::UpcomingRow(rows.front()->event(), *f.controller.viewModel(), f.workspace, nullptr);
    layout->addWidget(row);
    frame->resize(250, frame->sizeHint().height());
    orvo::test::saveScreenshot(frame, outputDirectory(), name("agenda-up-next-row"));
    delete frame;
}

TEST_P(AgendaScreenshots, Alert) {
    // Set before the window is shown, so that reading the calendars fails during that load and the
    // view has an error to report.
    f.service->calendarsFailure =
        std::make_exception_ptr(orvo::Error(QStringLiteral("The calendar folder could not be read.")));
    f.controller.show();
    QMessageBox* alert = f.controller.rootView()->alert();
    ASSERT_NE(alert, nullptr);
    alert->setWindowModality(Qt::NonModal);
    orvo::test::saveScreenshot(alert, outputDirectory(), name("agenda-alert"));
    // Closes the dialog with a result, as an answer from the user would, before the fixture is
    // torn down.
    alert->done(QMessageBox::Ok);
}

// Runs the five tests once per appearance, with the name as the suffix, as in
// "Appearances/AgendaScreenshots.Window/light".
INSTANTIATE_TEST_SUITE_P(Appearances, AgendaScreenshots, ::testing::ValuesIn(appearances),
                         [](const ::testing::TestParamInfo<Appearance>& shown) { return std::string(shown.param.name); });

} // namespace
