/*
 * Builds the menu bar menu by menu and ties each item to what it runs. An item carries its keys, a
 * callback and, as its object name, the action string by which OrvoMenuActions::validate decides
 * whether it is enabled and checked. Callbacks go to the shared OrvoMenuActions, to a slot of the
 * focused widget or to the application's windows. Validation runs over a menu as it opens and over
 * all menus whenever the focus moves, so the strings here and those compared in validate must
 * change together.
 */
#include "Tivani/Main/OrvoMainMenu.h"

#include "Tivani/Main/OrvoMenuActions.h"

#include "RoridoDizi/L10n.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <functional>

namespace orvo::app {

namespace {

QString text(const char* portuguese, const char* english) {
    return core::L10n::text(QString::fromUtf8(portuguese), QString::fromUtf8(english));
}

// An item whose object name is its action, as the menu's validation reads it.
QAction* addItem(QMenu* menu, const QString& title, const char* action, const QKeySequence& keys,
                 std::function<void()> perform) {
    QAction* item = menu->addAction(title);
    item->setObjectName(QString::fromLatin1(action));
    item->setShortcut(keys);
    // The item is also the connection's context, so the callback goes away with it. The lambda
    // takes no argument and so drops the checked flag that triggered sends; callbacks read the
    // state they need elsewhere.
    QObject::connect(item, &QAction::triggered, item, [perform = std::move(perform)] { perform(); });
    return item;
}

// The focused widget's own command (undo, copy…), as the responder chain would do it.
std::function<void()> toFocused(const char* slot) {
    return [slot] {
        // The focus is looked up when the item fires, not when the menu is built. The slot is
        // found by name at run time: with no focused widget nothing happens, and a widget without
        // such a slot is left as it is.
        if (QWidget* focused = QApplication::focusWidget())
            QMetaObject::invokeMethod(focused, slot);
    };
}

// Wraps a window command so that it acts on whichever window is active when the item fires, and
// does nothing when none of the application's windows is.
std::function<void()> toActiveWindow(std::function<void(QWidget&)> act) {
    return [act = std::move(act)] {
        if (QWidget* window = QApplication::activeWindow())
            act(*window);
    };
}

QMenu* addMenu(QMenuBar& bar, const QString& title) {
    QMenu* menu = bar.addMenu(title);
    // The items' states follow the agenda window and the focus as the menu opens.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        // Separators are in this list too; their empty object name matches no action in validate,
        // which just leaves them enabled.
        for (QAction* item : menu->actions())
            OrvoMenuActions::shared().validate(*item);
    });
    return menu;
}

// The callbacks in this and the following menus hold `actions` by reference, which works because
// make() passes the shared instance and that one is never destroyed.
void addApplicationMenu(QMenuBar& bar, OrvoMenuActions& actions) {
    QMenu* menu = addMenu(bar, QStringLiteral("Orvo Calendar"));
    addItem(menu, text("Sobre o Orvo Calendar", "About Orvo Calendar"), "about:", {},
            [&actions] { actions.about(); });
    addItem(menu, text("Procurar atualizações…", "Check for Updates…"), "updates:", {},
            [&actions] { actions.updates(); });
    menu->addSeparator();
    addItem(menu, text("Ajustes…", "Settings…"), "settings:", QKeySequence(QStringLiteral("Ctrl+,")),
            [&actions] { actions.settings(); });
    // Qt flips the check mark of a checkable item at the click, before the callback runs. The
    // callback goes by the preference instead, and the next validate sets the mark from that
    // preference again.
    addItem(menu, text("Mostrar na barra de tarefas", "Show in Taskbar"), "toggleShowInDock:", {},
            [&actions] { actions.toggleShowInTaskbar(); })
        ->setCheckable(true);
    menu->addSeparator();
    addItem(menu, text("Ocultar Orvo Calendar", "Hide Orvo Calendar"), "hide:",
            QKeySequence(QStringLiteral("Ctrl+H")), [] {
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window->isVisible() && window->isWindow())
                        window->hide();
            });
    menu->addSeparator();
    addItem(menu, text("Encerrar Orvo Calendar", "Quit Orvo Calendar"), "terminate:",
            QKeySequence(QStringLiteral("Ctrl+Q")), [&actions] { actions.terminate(); });
}

void addFileMenu(QMenuBar& bar, OrvoMenuActions& actions) {
    QMenu* menu = addMenu(bar, text("Arquivo", "File"));
    addItem(menu, text("Novo evento", "New Event"), "newEvent:",
            QKeySequence(QStringLiteral("Ctrl+N")), [&actions] { actions.newEvent(); });
    addItem(menu, text("Entrada rápida", "Quick Entry"), "quickEntry:",
            QKeySequence(QStringLiteral("Ctrl+Shift+N")), [&actions] { actions.quickEntry(); });
    menu->addSeparator();
    addItem(menu, text("Fechar janela", "Close Window"), "performClose:",
            QKeySequence(QStringLiteral("Ctrl+W")),
            toActiveWindow([](QWidget& window) { window.close(); }));
}

void addEditMenu(QMenuBar& bar, OrvoMenuActions& actions) {
    QMenu* menu = addMenu(bar, text("Editar", "Edit"));
    // The names given to toFocused are those of slots in Qt's text widgets, such as
    // QLineEdit::undo, and must match them letter for letter.
    addItem(menu, text("Desfazer", "Undo"), "undo:", QKeySequence(QStringLiteral("Ctrl+Z")),
            toFocused("undo"));
    addItem(menu, text("Refazer", "Redo"), "redo:", QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
            toFocused("redo"));
    menu->addSeparator();
    addItem(menu, text("Recortar", "Cut"), "cut:", QKeySequence(QStringLiteral("Ctrl+X")),
            toFocused("cut"));
    addItem(menu, text("Copiar", "Copy"), "copy:", QKeySequence(QStringLiteral("Ctrl+C")),
            toFocused("copy"));
    addItem(menu, text("Colar", "Paste"), "paste:", QKeySequence(QStringLiteral("Ctrl+V")),
            toFocused("paste"));
    addItem(menu, text("Selecionar tudo", "Select All"), "selectAll:",
            QKeySequence(QStringLiteral("Ctrl+A")), toFocused("selectAll"));
    menu->addSeparator();
    addItem(menu, text("Buscar", "Find"), "find:", QKeySequence(QStringLiteral("Ctrl+F")),
            [&actions] { actions.find(); });
}

void addViewMenu(QMenuBar& bar, OrvoMenuActions& actions) {
    QMenu* menu = addMenu(bar, text("Visualizar", "View"));
    struct Mode {
        const char* portuguese;
        const char* english;
        const char* raw;
    };
    // The third string is the mode's fixed name, kept apart from its translated titles.
    // OrvoMenuActions::setMode accepts just these five, so a mode added here must be added to its
    // list as well.
    const Mode modes[] = {{"Dia", "Day", "day"},
                          {"Semana", "Week", "week"},
                          {"Mês", "Month", "month"},
                          {"Ano", "Year", "year"},
                          {"Lista", "List", "list"}};
    int position = 0;
    for (const Mode& mode : modes) {
        ++position;
        const QString raw = QString::fromLatin1(mode.raw);
        // The position starts at 1, so Day gets Ctrl+1 and List, the fifth, Ctrl+5. All five share
        // one action name, and the data set below tells them apart.
        QAction* item = addItem(menu, text(mode.portuguese, mode.english), "setMode:",
                                QKeySequence(QStringLiteral("Ctrl+%1").arg(position)),
                                [&actions, raw] { actions.setMode(raw); });
        // validate compares this with the window's current mode to check the matching item, so it
        // must be the same string that the callback sends.
        item->setData(raw);
        item->setCheckable(true);
    }
    menu->addSeparator();
    addItem(menu, text("Ir para hoje", "Go to Today"), "today:",
            QKeySequence(QStringLiteral("Ctrl+T")), [&actions] { actions.today(); });
    addItem(menu, text("Anterior", "Previous"), "previous:",
            QKeySequence(QStringLiteral("Ctrl+Left")), [&actions] { actions.previous(); });
    addItem(menu, text("Próximo", "Next"), "next:", QKeySequence(QStringLiteral("Ctrl+Right")),
            [&actions] { actions.next(); });
}

void addWindowMenu(QMenuBar& bar, OrvoMenuActions& actions) {
    QMenu* menu = addMenu(bar, text("Janela", "Window"));
    addItem(menu, text("Minimizar", "Minimize"), "performMiniaturize:",
            QKeySequence(QStringLiteral("Ctrl+M")),
            toActiveWindow([](QWidget& window) { window.showMinimized(); }));
    addItem(menu, QStringLiteral("Zoom"), "performZoom:", {},
            toActiveWindow([](QWidget& window) {
                if (window.isMaximized())
                    window.showNormal();
                else
                    window.showMaximized();
            }));
    menu->addSeparator();
    addItem(menu, text("Agenda", "Calendar"), "showAgenda:", QKeySequence(QStringLiteral("Ctrl+0")),
            [&actions] { actions.showAgenda(); });
    menu->addSeparator();
    addItem(menu, text("Trazer tudo para a frente", "Bring All to Front"), "arrangeInFront:", {},
            [] {
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window->isVisible() && window->isWindow())
                        window->raise();
            });
}

void addHelpMenu(QMenuBar& bar, OrvoMenuActions& actions) {
    QMenu* menu = addMenu(bar, text("Ajuda", "Help"));
    addItem(menu, text("Ajuda do Orvo Calendar", "Orvo Calendar Help"), "help:",
            QKeySequence(QStringLiteral("Ctrl+?")), [&actions] { actions.help(); });
}

} // namespace

std::unique_ptr<QMenuBar> OrvoMainMenu::make() {
    auto bar = std::make_unique<QMenuBar>();
    bar->setObjectName(QStringLiteral("MainMenu"));
    OrvoMenuActions& actions = OrvoMenuActions::shared();
    addApplicationMenu(*bar, actions);
    addFileMenu(*bar, actions);
    addEditMenu(*bar, actions);
    addViewMenu(*bar, actions);
    addWindowMenu(*bar, actions);
    addHelpMenu(*bar, actions);
    // A disabled item's keys do nothing, so the states follow the focus, not only the menus.
    QMenuBar* menuBar = bar.get();
    // The bar is the connection's context, so the connection ends with it. The lambda holds the
    // raw pointer because ownership leaves with the returned unique_ptr.
    QObject::connect(qApp, &QApplication::focusChanged, menuBar, [menuBar] {
        for (QAction* top : menuBar->actions())
            if (QMenu* menu = top->menu())
                for (QAction* item : menu->actions())
                    OrvoMenuActions::shared().validate(*item);
    });
    return bar;
}

} // namespace orvo::app
