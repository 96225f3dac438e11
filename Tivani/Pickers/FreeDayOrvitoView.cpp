/*
 * Builds a centred mascot row and ties its visibility to two boolean streams. The constructor does
 * the layout alone; makeView creates the view, hides it, and puts a subscription in the caller's
 * bag that shows it when the day is empty and no search is open. The returned view has no parent,
 * so the caller must place it in a widget tree or delete it.
 */
#include "Tivani/Pickers/FreeDayOrvitoView.h"

#include "OrvoKit/Mascot/OrvoOrvitoCameo.h"
#include "OrvoKit/Mascot/OrvoOrvitoPreference.h"
#include "RoridoDizi/L10n.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/ObserveOn.h"

#include <QHBoxLayout>
#include <QPointer>

#include <tuple>

namespace orvo::app {

FreeDayOrvitoView::FreeDayOrvitoView(kit::OrvoPreferences& defaults, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, verticalSpace, 0, verticalSpace);
    layout->addStretch();
    // The cameo hides itself, and takes no room, while the mascot is switched off.
    layout->addWidget(
        new kit::OrvoOrvitoCameo(kit::OrvitoMood::sleeping, mascotSize, true, defaults));
    layout->addStretch();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(core::L10n::text(QStringLiteral("Dia livre"), QStringLiteral("Free day")));
}

namespace FreeDayOrvito {

QWidget* makeView(const platform::rx::Observable<bool>& itemsAreEmpty,
                  const platform::rx::Observable<bool>& isSearching,
                  platform::rx::DisposeBag& disposeBag, kit::OrvoPreferences& defaults,
                  platform::rx::ImmediateSchedulerPtr scheduler) {
    auto* view = new FreeDayOrvitoView(defaults);
    view->setVisible(false);
    // The bag may outlive the view, so the guarded pointer turns a late value into a no-op.
    QPointer<QWidget> target(view);
    kit::OrvoPreferences* preferences = &defaults;
    // Nothing arrives until both streams have a value, so the view stays hidden until then. The
    // preference is read when either stream emits: empty true, searching false and mascot on give
    // hidden = false.
    disposeBag.insert((platform::rx::combineLatest(itemsAreEmpty, isSearching) |
                       platform::rx::map([preferences](const std::tuple<bool, bool>& state) {
                           const auto [empty, searching] = state;
                           return !(empty && !searching &&
                                    kit::OrvoOrvitoPreference::isVisible(*preferences, true));
                       }) |
                       platform::rx::distinctUntilChanged() |
                       platform::rx::observeOn(std::move(scheduler)))
                          .subscribe([target](bool hidden) {
                              if (target != nullptr)
                                  target->setHidden(hidden);
                          }));
    return view;
}

} // namespace FreeDayOrvito

} // namespace orvo::app
