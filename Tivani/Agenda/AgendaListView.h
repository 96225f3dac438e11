#pragma once

#include "Tivani/Agenda/AgendaCardPresenter.h"
#include "Tivani/Agenda/AgendaEventActions.h"
#include "Tivani/Agenda/AgendaListContent.h"
#include "Tivani/Agenda/RoundedStamps.h"

#include "OrvoKit/Accessibility/PaintedItemSource.h"

#include <QAbstractScrollArea>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::app {

class AgendaViewModel;
class WorkspaceServiceProviding;

// The list mode: the visible period's days with events as one painted, scrolling table of
// day headers and event rows. The header of the day at the top stays pinned while its rows
// scroll beneath it. A click on a row opens the event's card beside it; Join opens the
// meeting link. Without any event the mode shows a centred empty state. Accessibility reads
// the day headers as headings and each row, and its Join, as buttons.
class AgendaListView final : public QAbstractScrollArea, public kit::PaintedItemSource {
    Q_OBJECT
public:
    AgendaListView(AgendaViewModel& model, std::shared_ptr<WorkspaceServiceProviding> workspace,
                   AgendaEventCardFactory eventCard, QWidget* parent = nullptr);
    ~AgendaListView() override;

    const std::vector<AgendaListEntry>& entries() const { return entries_; }
    // Where each entry sits in content coordinates (before scrolling).
    QRect entryRect(std::size_t index) const;
    QRect joinRect(std::size_t index) const;
    // The entry under a viewport point, the pinned header included.
    std::optional<std::size_t> entryAt(QPoint viewportPoint) const;
    // The row whose card is open.
    std::optional<std::size_t> detailsRow() const;

    std::vector<kit::PaintedItem> paintedItems() override;
    QPoint itemOrigin() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void reload();
    void relayout();
    void updateScrollRange();
    std::optional<std::size_t> pinnedHeader() const;
    void paintEmpty(QPainter& painter);
    void paintHeader(QPainter& painter, const AgendaListEntry& entry, QRect rect);
    void paintRow(QPainter& painter, const AgendaListEntry& entry, QRect rect, QRect join);
    void openDetails(std::size_t index);
    void entryItems(std::size_t index, std::vector<kit::PaintedItem>& items);
    // Scrolls an entry into sight, for a press that did not come from the pointer.
    void reveal(std::size_t index);

    AgendaViewModel& model_;
    std::shared_ptr<WorkspaceServiceProviding> workspace_;
    std::vector<AgendaListEntry> entries_;
    std::unique_ptr<AgendaListContent::Formats> formats_;
    platform::Date today_;
    std::vector<int> tops_;
    std::vector<int> heights_;
    int contentHeight_ = 0;
    int headerHeight_ = 0;
    int rowHeight_ = 0;
    AgendaCardPresenter details_;
    // Row backgrounds and calendar bars.
    RoundedStamps stamps_;
};

} // namespace orvo::app
