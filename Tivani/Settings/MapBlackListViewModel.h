#pragma once

#include "Tivani/IDProviding.h"

#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <vector>

namespace orvo::app {

class LocalStorageProvider;

// Whether the text is a regular expression the event details can use: blank, or one that
// compiles as typed with no options.
bool isValidRegex(const QString& text);

// The words and the regular expression that keep the event details from showing a map. The
// words are stored on Return, on a removal and when the page closes; the expression also 300
// ms after its last change. An expression that does not compile is never stored.
//
// Main thread only; the store outlives the model.
class MapBlackListViewModel : public QObject {
    Q_OBJECT
public:
    struct Item {
        QUuid id;
        QString text;
        friend bool operator==(const Item&, const Item&) = default;
    };

    MapBlackListViewModel(LocalStorageProvider& localStorage, IDProviding<QUuid>& idProvider,
                          platform::rx::SchedulerPtr scheduler, QObject* parent = nullptr);

    const std::vector<Item>& items() const { return items_; }
    const QSet<QUuid>& selection() const { return selection_; }
    bool canRemove() const { return !selection_.isEmpty(); }
    const QString& regexText() const { return regexText_; }
    bool isRegexInvalid() const { return isRegexInvalid_; }
    bool isRegexVisible() const { return isRegexVisible_; }

    void setItemText(const QUuid& id, const QString& text);
    void setSelection(const QSet<QUuid>& selection);
    void setRegexText(const QString& text);
    void showRegex();

    QUuid newItem();
    void removeSelected();
    void save();

Q_SIGNALS:
    // Any property changed value.
    void changed();

private:
    void saveItems();
    void saveRegex();

    LocalStorageProvider& localStorage_;
    IDProviding<QUuid>& idProvider_;
    std::vector<Item> items_;
    QSet<QUuid> selection_;
    QString regexText_;
    bool isRegexInvalid_ = false;
    bool isRegexVisible_ = false;
    platform::rx::PublishSubject<platform::rx::Unit> regexChanged_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
