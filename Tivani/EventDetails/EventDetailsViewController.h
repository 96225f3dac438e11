#pragma once

#include "Tivani/EventDetails/EventDetailsViewModel.h"
#include "Tivani/Popover/PopoverDelegate.h"

#include "platform/rx/DisposeBag.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QTextBrowser;
class QToolButton;
class QVBoxLayout;

namespace orvo::app {

class ContextMenu;
class MapTileProviding;
class Popover;

// The event details popover's content: title with the join or link button, the link with its
// copy button, a video thumbnail, the place with its forecast and map, the time, the
// participants, the notes and meeting information, the attachments, and a footer with Open,
// Skip and the options menu. It only lays out what its model computed and feeds the model's
// inputs. Main thread only.
//
// A host shows it the same way wherever the event was clicked:
//   auto popover = Popover::make();
//   auto* details = new EventDetailsViewController(model, tiles);
//   popover->setContent(details);
//   popover->setDelegate(details);
//   details->setPopover(popover);
//   QTimer::singleShot(model->optimisticLoadTime(), [popover, anchor] { popover->push(anchor, 4);
//   });
class EventDetailsViewController : public QWidget, public PopoverDelegate {
    Q_OBJECT

public:
    // `tiles`: none shows no map. Both must outlive the view.
    EventDetailsViewController(std::shared_ptr<EventDetailsViewModel> viewModel,
                               MapTileProviding* tiles = nullptr, QWidget* parent = nullptr);
    ~EventDetailsViewController() override;

    const std::shared_ptr<EventDetailsViewModel>& viewModel() const { return viewModel_; }
    // The popover that shows this view; closing the details closes it.
    void setPopover(std::weak_ptr<Popover> popover) { popover_ = std::move(popover); }

    void popoverDidShow(Popover&) override;
    void popoverDidClose(Popover&) override;

    QSize sizeHint() const override;

private:
    void setUpLink();
    void addInformation();
    void addThumbnail();
    void addLocation();
    void addMap(int index);
    void addWeather(QWidget* box);
    void addParticipants();
    void addNotes();
    QTextBrowser* addText(const std::optional<QString>& text, const QFont& font, int maximumHeight);
    void addAttachments();
    void addFooter();
    void addSeparator();
    void closeDetails();

    std::shared_ptr<EventDetailsViewModel> viewModel_;
    MapTileProviding* tiles_;
    std::weak_ptr<Popover> popover_;
    double scaling_ = 1;
    int contentWidth_ = 0;
    platform::rx::DisposeBag disposeBag_;

    QScrollArea* scrollArea_ = nullptr;
    QWidget* details_ = nullptr;
    QVBoxLayout* detailsLayout_ = nullptr;
    QBoxLayout* footer_ = nullptr;
    QToolButton* linkButton_ = nullptr;
    QToolButton* copyLinkButton_ = nullptr;
    QPointer<ContextMenu> optionsMenu_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orvo::app
