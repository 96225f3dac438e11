/*
 * Settles which screen point a tray click stands for, given the point the host sent and a snapshot
 * of screens and pointer. A host point that is null or lies on no screen gives way to the pointer,
 * and a pointer outside all screens is pulled to the edge of the first one.
 */
#include "platform/statusitems/ClickPoint.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace orvo::platform {

namespace {

const QRect* screenHolding(const std::vector<QRect>& screens, QPoint point) {
    const auto found = std::find_if(screens.begin(), screens.end(), [point](const QRect& screen) {
        return screen.contains(point);
    });
    return found == screens.end() ? nullptr : &*found;
}

// QRect::right() is left + width - 1, so the result is a pixel inside: on a 1920 wide screen at 0,
// x 2500 becomes 1919.
QPoint clamped(QPoint point, const QRect& screen) {
    return {std::clamp(point.x(), screen.left(), screen.right()),
            std::clamp(point.y(), screen.top(), screen.bottom())};
}

} // namespace

QPoint resolveClickPoint(QPoint hostPoint, const PointerScene& scene) {
    const bool hostKnowsThePoint =
        !hostPoint.isNull() && screenHolding(scene.screens, hostPoint) != nullptr;
    const QPoint point = hostKnowsThePoint ? hostPoint : scene.cursor;
    if (const QRect* screen = screenHolding(scene.screens, scene.cursor))
        return hostKnowsThePoint ? point : clamped(point, *screen);
    if (!scene.screens.empty())
        return clamped(point, scene.screens.front());
    return point;
}

PointerScene currentPointerScene() {
    PointerScene scene;
    for (const QScreen* screen : QGuiApplication::screens())
        scene.screens.push_back(screen->geometry());
    scene.cursor = QCursor::pos();
    return scene;
}

} // namespace orvo::platform
