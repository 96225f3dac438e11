#pragma once

#include <QPoint>
#include <QRect>

#include <functional>
#include <vector>

namespace orvo::platform {

// Where the screens are and where the pointer is, read at the moment of a click.
struct PointerScene {
    std::vector<QRect> screens;
    QPoint cursor;
};

using PointerSceneSource = std::function<PointerScene()>;

// The screen point a click on a tray item stands for. Some hosts send 0,0 or a point on no
// screen at all; then the pointer is the best witness. The answer always lies on the screen
// under the pointer, so a popover placed there is visible.
QPoint resolveClickPoint(QPoint hostPoint, const PointerScene& scene);

// The screens and pointer of the running application.
PointerScene currentPointerScene();

} // namespace orvo::platform
