/*
 * Suggests invitees from the address book, working on a worker thread. A search takes the store's
 * current snapshot, reuses the list prepared from it or prepares a new one, and merges the query
 * against that list. The cache is shared between searches and guarded by its own lock. The task
 * holds the store and the cache by copied shared pointers, so it can outlive the directory.
 */
#include "Tivani/People/SystemContactsDirectory.h"

#include "Tivani/CalendarService/TaskBridge.h"
#include "Tivani/People/SharedContactsStore.h"

#include "platform/async/RunOnWorkerThread.h"
#include "platform/contacts/ContactsStore.h"
#include "platform/rx/CurrentThreadScheduler.h"

namespace orvo::app {

namespace rx = platform::rx;
using platform::contacts::ContactRecord;
using platform::contacts::ContactsSnapshot;
using platform::contacts::ContactsStore;

SystemContactsDirectory::SystemContactsDirectory(std::shared_ptr<ContactsStore> store)
    : store_(std::move(store)), people_(std::make_shared<People>()) {}

const std::shared_ptr<SystemContactsDirectory>& SystemContactsDirectory::shared() {
    static const auto instance = std::make_shared<SystemContactsDirectory>(sharedContactsStore());
    return instance;
}

std::vector<core::MeetingAttendee>
SystemContactsDirectory::attendees(const ContactsSnapshot& snapshot) {
    std::vector<core::MeetingAttendee> found;
    for (const ContactRecord& record : snapshot.records) {
        const auto& contact = record.contact;
        QString name = contact.displayName();
        if (name.isEmpty())
            name = contact.organization.trimmed();
        // A contact with two valid addresses gives two suggestions under the same name, and one
        // without addresses gives none.
        for (const QString& email : contact.emails) {
            const QString address = email.trimmed();
            if (address.contains(u'@'))
                found.push_back({name.isEmpty() ? std::nullopt : std::optional(name), address});
        }
    }
    return found;
}

std::shared_ptr<const SystemContactsDirectory::Prepared>
SystemContactsDirectory::people(ContactsStore& store, People& cache) {
    const auto snapshot = store.snapshot();
    {
        const std::lock_guard guard(cache.lock);
        if (cache.source == snapshot)
            return cache.prepared;
    }
    // Prepared outside the lock so that other searches need not wait for it. Two searches that
    // both miss may each build a list; each returns its own, and the last to finish stays in the
    // cache.
    auto prepared =
        std::make_shared<const Prepared>(core::AttendeeRanking::prepareList(attendees(*snapshot)));
    const std::lock_guard guard(cache.lock);
    // Source and list change under one lock, or another search could match the new snapshot and
    // get the old list.
    cache.source = snapshot;
    cache.prepared = prepared;
    return prepared;
}

rx::Single<std::vector<core::MeetingAttendee>>
SystemContactsDirectory::search(const QString& query, bool /*mayAskAccess*/) {
    const TaskBridge bridge(rx::CurrentThreadScheduler::instance(), {}, nullptr);
    return bridge.single<std::vector<core::MeetingAttendee>>(
        [store = store_, cache = people_, query]() {
            return platform::runOnWorkerThread([store, cache, query] {
                const auto prepared = people(*store, *cache);
                return core::AttendeeRanking::merge(std::span(*prepared), query,
                                                    core::AttendeeRanking::limit);
            });
        });
}

} // namespace orvo::app
