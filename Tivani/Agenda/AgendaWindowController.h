#pragma once

#include "Tivani/Agenda/AgendaEventActions.h"
#include "Tivani/Agenda/AgendaMode.h"
#include "Tivani/App/AppPresence.h"

#include "platform/foundation/Date.h"
#include "platform/rx/Scheduler.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QMenuBar;
class QWidget;

namespace orvo::app {

class AgendaView;
class AgendaViewModel;
class AgendaWindow;
class CalendarServiceProviding;
class LocalStorageProvider;
class ObservableDateProviding;
class WorkspaceServiceProviding;
struct AgendaEditorRouter;

// Makes the view of a display mode for the window's content area.
using AgendaModeViewFactory = std::function<QWidget*(AgendaMode mode, AgendaViewModel& model)>;

// The one way to the agenda window. It owns the window, makes the window's model on the
// first real show and keeps it for the life of the process, so a window opened again finds
// its mode, date, texts and data. Start-up, links, the popover, the main menu and the
// global shortcuts all come here. Main thread only.
class AgendaWindowController final : public QObject {
    Q_OBJECT
public:
    // What the window needs of the running application, given once at start-up.
    struct Environment {
        std::shared_ptr<CalendarServiceProviding> calendarService;
        AgendaEditorRouter* editor = nullptr;
        std::shared_ptr<ObservableDateProviding> dateProvider;
        LocalStorageProvider* localStorage = nullptr;
        // Opens meeting links from the up-next rows.
        std::shared_ptr<WorkspaceServiceProviding> workspace;
        // Keeps the request while the introduction is on screen and answers true; the
        // request runs when the introduction ends. Without it nothing is deferred.
        std::function<bool(std::function<void()> request)> deferWindowRequest;
        // The application's menu bar for the window; none leaves the window without one.
        std::function<QMenuBar*()> makeMenuBar;
        // Told whether the application shows in the taskbar: regular while the window is
        // shown, the stored choice again when it closes.
        std::function<void(AppPresence::Policy)> setPolicy;
        // The details card of an event clicked in the window.
        AgendaEventCardFactory eventCard;
        // The views of the modes; without one each mode shows a placeholder.
        AgendaModeViewFactory modeViews;
        // Defaults: the main-thread scheduler, and the thread pool for preparing loads.
        platform::rx::SchedulerPtr scheduler;
        platform::rx::ImmediateSchedulerPtr deliveryScheduler;
        platform::rx::ImmediateSchedulerPtr workScheduler;
    };

    AgendaWindowController();
    ~AgendaWindowController() override;

    // The application's controller, made on first use.
    static AgendaWindowController& shared();

    void setEnvironment(Environment environment);
    bool hasEnvironment() const { return environment_.has_value(); }

    // Brings the window forward, making the model on first use; a date becomes the anchor
    // and a mode the display mode (with one reload in all); `focusQuickEntry` puts the
    // keyboard in the quick-entry field. Deferred while the introduction is on screen;
    // nothing happens before the environment is set.
    void show(bool focusQuickEntry = false, std::optional<platform::Date> date = std::nullopt,
              std::optional<AgendaMode> mode = std::nullopt);
    // The editor for a new event at the model's default date; shows the window only when
    // there is no model yet.
    void newEvent();
    // Shows the window when it is not visible, then puts the keyboard in the search field.
    void focusSearch();

    // None until the first show.
    AgendaViewModel* viewModel() const { return model_.get(); }
    AgendaWindow* window() const { return window_.get(); }
    AgendaView* rootView() const;
    bool isWindowVisible() const;

Q_SIGNALS:
    // The window was shown or closed.
    void visibilityChanged(bool visible);

private:
    void makeModel();
    void windowWillClose();
    void bringForward();

    std::optional<Environment> environment_;
    std::unique_ptr<AgendaWindow> window_;
    std::unique_ptr<AgendaViewModel> model_;
    QPointer<AgendaView> rootView_;
    QPointer<QMenuBar> menuBar_;
};

} // namespace orvo::app
