#include "Tivani/EventEditor/TitleReading.h"

#include "RoridoDizi/Meetings/MeetingInstructionParser.h"
#include "RoridoDizi/QuickEntry/EventTitleParser.h"
#include "platform/async/RunOnWorkerThread.h"

namespace orvo::app {

TitleReading readTitle(const TitleReadingRequest& request) {
    TitleReading reading;
    reading.parsed = core::EventTitleParser::parseSynchronously(
        request.maskedTitle, request.calendar, request.reference, request.language);
    reading.meeting =
        core::MeetingInstructionParser::parse(request.title, reading.parsed.cleanedTitle);
    return reading;
}

namespace {

QCoro::Task<TitleReading> readOnWorker(TitleReadingRequest request) {
    // The task is made in a statement of its own: g++ 12 destroys the by-value arguments
    // of a coroutine called inside a co_await expression twice.
    QCoro::Task<TitleReading> work =
        platform::runOnWorkerThread([request = std::move(request)] { return readTitle(request); });
    co_return co_await std::move(work);
}

} // namespace

TitleReader workerTitleReader() { return readOnWorker; }

} // namespace orvo::app
