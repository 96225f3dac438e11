#pragma once

#include "Tivani/People/AttendeeDirectory.h"

#include "RoridoDizi/Meetings/AttendeeRanking.h"

#include <memory>
#include <mutex>
#include <vector>

namespace orvo::platform::contacts {
class ContactsStore;
struct ContactsSnapshot;
} // namespace orvo::platform::contacts

namespace orvo::app {

// Invitees from the address book folder. Every address of a card is one candidate under the
// card's name (else its company). The candidates are folded for searching once per read of
// the folder, which all editors share; a search then costs only the ranking. The folder is
// read, and searched, off the main thread. A readable folder is all the access there is, so
// a search never asks for any.
class SystemContactsDirectory final : public AttendeeDirectory {
public:
    explicit SystemContactsDirectory(std::shared_ptr<platform::contacts::ContactsStore> store);

    // Over the shared address book; made on first use.
    static const std::shared_ptr<SystemContactsDirectory>& shared();

    platform::rx::Single<std::vector<core::MeetingAttendee>> search(const QString& query,
                                                                    bool mayAskAccess) override;

    // Every address of the snapshot's cards, in card order; addresses without "@" left out.
    static std::vector<core::MeetingAttendee>
    attendees(const platform::contacts::ContactsSnapshot& snapshot);

private:
    using Prepared = std::vector<core::AttendeeRanking::Prepared>;

    // What the last read gave, folded; guarded by its lock, never held while reading.
    struct People {
        std::mutex lock;
        std::shared_ptr<const platform::contacts::ContactsSnapshot> source;
        std::shared_ptr<const Prepared> prepared;
    };

    // Any thread; blocks while the folder is read.
    static std::shared_ptr<const Prepared> people(platform::contacts::ContactsStore& store,
                                                  People& cache);

    std::shared_ptr<platform::contacts::ContactsStore> store_;
    std::shared_ptr<People> people_;
};

} // namespace orvo::app
