/*
 * Wraps a surface in a frameless desktop window that stays below others and takes no focus. Clicks
 * on the surface are passed on as signals, while drags and the context menu are handled here. The
 * window does not change its own record: it reports moves and menu choices with the record's id,
 * and the owner answers through setRecord and setDrawing.
 */
#include "widget/WidgetWindow.h"

#include "widget/WidgetText.h"
#include "widget/X11DesktopHints.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QMoveEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace orvo::widget {
namespace {

// Takes UTF-8 literals, so accented letters and the ellipsis come through intact.
QString sayInLanguage(const char* pt, const char* en) {
    return WidgetLanguage::text(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// A screen that is no longer connected is replaced by the primary one. The result is null when
// there is no screen at all, so callers must check it.
QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

} // namespace

WidgetWindow::WidgetWindow(WidgetRecord record, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnBottomHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      record_(std::move(record)), surface_(new WidgetSurface(this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Asked once, here: the translucent background has to be set before the native window exists.
    // Window and surface get the same answer, so rounded corners go only with a see-through
    // background.
    const bool translucent = X11DesktopHints::hasCompositor();
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    surface_->setRounded(translucent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface_);
    connect(surface_, &WidgetSurface::agendaRequested, this, &WidgetWindow::agendaRequested);
    connect(surface_, &WidgetSurface::linkActivated, this, &WidgetWindow::linkActivated);
    connect(surface_, &WidgetSurface::menuRequested, this, &WidgetWindow::showMenu);
    connect(surface_, &WidgetSurface::moveRequested, this, &WidgetWindow::startMove);
    X11DesktopHints::apply(this);
}

// Stores the record without moving the window; its position is used at the next change of size.
void WidgetWindow::setRecord(WidgetRecord record) {
    record_ = std::move(record);
}

void WidgetWindow::setDrawing(WidgetDrawing drawing) {
    // Read before the drawing is moved away in the next line.
    const QSize size = drawing.size.toSize();
    surface_->setDrawing(std::move(drawing));
    // Placing only on a change of size keeps an ordinary redraw from pulling the window back to
    // its recorded position. The first drawing normally takes this path too.
    if (this->size() != size) {
        setFixedSize(size);
        move(placement(record_, size));
    }
}

QPoint WidgetWindow::defaultPosition(const QString& screenName) {
    const QPoint inset(40, 40);
    QScreen* screen = screenNamed(screenName);
    // The available area leaves out panels and docks, and its corner need not be 0,0 when there
    // are several screens.
    return screen ? screen->availableGeometry().topLeft() + inset : inset;
}

// Keeps the whole widget within the available area. With 1920 pixels from 0, right() is 1919, so a
// widget 300 wide can start at 1620 at most, and a wanted 1800 becomes 1620.
QPoint WidgetWindow::placement(const WidgetRecord& record, QSize size) {
    const QPoint wanted = record.position.value_or(defaultPosition(record.screen));
    QScreen* screen = screenNamed(record.screen);
    if (!screen)
        return wanted;
    const QRect free = screen->availableGeometry();
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // does not allow. A widget wider than the screen thus starts at its left edge.
    const int x =
        std::clamp(wanted.x(), free.left(), std::max(free.left(), free.right() - size.width() + 1));
    const int y =
        std::clamp(wanted.y(), free.top(), std::max(free.top(), free.bottom() - size.height() + 1));
    return {x, y};
}

void WidgetWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Placement before the window is shown is not reported as a move.
    if (!isVisible())
        return;
    const QString screenName = screen() ? screen()->name() : QString();
    Q_EMIT moved(record_.id, screenName, event->pos());
}

// The window system carries out the drag, and the new positions come back through moveEvent. There
// is no handle until the native window has been created.
void WidgetWindow::startMove(const QPoint&) {
    if (windowHandle())
        windowHandle()->startSystemMove();
}

void WidgetWindow::showMenu(const QPoint& at) {
    // The window's own until it closes, then deleted on the next turn; nobody awaits it. It
    // runs no loop of its own: what is chosen in it may remove this window, which must not go
    // while its right-click is still being handled.
    auto* menu = new QMenu(this);
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // Copied, so the actions still name this widget if the record is replaced while the menu is
    // open.
    const QString id = record_.id;
    menu->addAction(sayInLanguage("Editar widget…", "Edit widget…"), this,
                    [this, id] { Q_EMIT editRequested(id); });
    QMenu* sizes = menu->addMenu(sayInLanguage("Tamanho", "Size"));
    const std::pair<WidgetFamily, QString> families[] = {
        {WidgetFamily::small, sayInLanguage("Pequeno", "Small")},
        {WidgetFamily::medium, sayInLanguage("Médio", "Medium")},
        {WidgetFamily::large, sayInLanguage("Grande", "Large")},
    };
    for (const auto& [family, name] : families) {
        QAction* action = sizes->addAction(
            name, this, [this, id, family = family] { Q_EMIT familyRequested(id, family); });
        action->setCheckable(true);
        // The mark shows the recorded size at the moment of opening. Choosing another only sends a
        // request.
        action->setChecked(record_.family == family);
    }
    menu->addAction(sayInLanguage("Adicionar widget…", "Add widget…"), this,
                    [this] { Q_EMIT addRequested(); });
    menu->addSeparator();
    menu->addAction(sayInLanguage("Remover widget", "Remove widget"), this,
                    [this, id] { Q_EMIT removeRequested(id); });
    menu->popup(at);
}

} // namespace orvo::widget
