#pragma once

#include <memory>

namespace orvo::platform::contacts {
class ContactsStore;
}

namespace orvo::app {

// The one address book of the process, shared by the invitee suggestions, the people photos
// and the birthdays, so that one read of the folder serves them all. Made on first use without
// a folder (an empty address book), so that nothing but the application itself ever reads the
// user's; the start-up points it at the folder the preference names.
const std::shared_ptr<platform::contacts::ContactsStore>& sharedContactsStore();

} // namespace orvo::app
