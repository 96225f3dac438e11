#pragma once

#include "Tivani/Preferences/LocalStorage.h"

#include <QMainWindow>

namespace orvo::app {


// The agenda window's frame: 1180 × 760 at first, never smaller than 820 × 520, hidden (not
// destroyed) when closed. It keeps its frame in the preferences between runs.
class AgendaWindow final : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString frameKey = QStringLiteral("OrvoAgendaMainWindow");
    static constexpr QSize initialSize{1180, 760};
    static constexpr QSize minimumFrameSize{820, 520};

    explicit AgendaWindow(QWidget* parent = nullptr);

    // Puts the window where it last was. Without a stored frame, or with one that lies off
    // every screen or is too narrow, the window is centred on the screen under the cursor.
    // Where the desktop places windows itself (native Wayland) only the size is kept.
    void restoreFrame(const LocalStorage& storage);
    void saveFrame(LocalStorage& storage) const;

Q_SIGNALS:
    // Sent as the window closes, before it is hidden.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void centreOnCursorScreen();
};

} // namespace orvo::app
