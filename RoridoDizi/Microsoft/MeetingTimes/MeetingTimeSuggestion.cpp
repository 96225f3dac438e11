/*
 * Splits a suggestion's attendees into those who can come and those who cannot, using one filter
 * for both, so each attendee lands in exactly one of the two lists.
 */
#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeSuggestion.h"

#include <algorithm>
#include <iterator>

namespace orvo::core {
namespace {

// Keeps the given order and leaves the source list as it was; no attendees give an empty list.
std::vector<MeetingTimeSuggestion::Person>
peopleWhere(const std::vector<MeetingTimeSuggestion::Person>& people, bool available) {
    std::vector<MeetingTimeSuggestion::Person> chosen;
    std::copy_if(people.begin(), people.end(), std::back_inserter(chosen),
                 [available](const MeetingTimeSuggestion::Person& person) {
                     return isAvailable(person.availability) == available;
                 });
    return chosen;
}

} // namespace

std::vector<MeetingTimeSuggestion::Person> MeetingTimeSuggestion::free() const {
    return peopleWhere(attendees, true);
}

std::vector<MeetingTimeSuggestion::Person> MeetingTimeSuggestion::unavailable() const {
    return peopleWhere(attendees, false);
}

} // namespace orvo::core
