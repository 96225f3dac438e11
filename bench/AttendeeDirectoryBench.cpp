// Invitee suggestions over a large address book and a busy calendar: reading 5,000 vCard
// files, folding their names once per read, a search over the folded list, and ranking the
// participants of 5,000 events.
#include "Tivani/People/RecentAttendeesDirectory.h"
#include "Tivani/People/SystemContactsDirectory.h"

#include "RoridoDizi/Meetings/AttendeeRanking.h"
#include "platform/contacts/ContactsSnapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace orvo;
using platform::contacts::ContactsSnapshot;

namespace {

constexpr int kCards = 5000;
constexpr int kEvents = 5000;

const QStringList kGiven{"Ana",  "Bruno", "Carla", "Dário", "Élise", "Fábio",  "Giulia", "Hana",
                         "Íris", "João",  "Karel", "Lúcia", "Marek", "Noémie", "Otávio", "Petra"};
const QStringList kFamily{"Souza",   "Lima",    "Novák", "Dvořák",  "Ferreira", "Costa",  "Černá",
                          "Almeida", "Svoboda", "Rocha", "Martins", "Horák",    "Pereira"};

QString givenName(int i) {
    return kGiven[i % kGiven.size()];
}
// The family name moves on after each full round of given names, so a pair comes back after 16 ×
// 13 = 208 numbers: 0 is Ana Souza, 16 is Ana Lima and 208 is Ana Souza again. A negative number
// would index before the lists.
QString familyName(int i) {
    return kFamily[(i / kGiven.size()) % kFamily.size()];
}

// Names repeat among the cards, but the UID and both addresses hold the number, which keeps the
// cards distinct. The birthday is a real date for every number, with months 01 to 09 and days 10
// to 18: card 4 gets 1980-05-14.
QByteArray card(int i) {
    const QString given = givenName(i);
    const QString family = familyName(i);
    QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + QByteArray::number(i) +
                      "\r\nFN:" + (given + u' ' + family).toUtf8() + "\r\nN:" + family.toUtf8() +
                      ';' + given.toUtf8() +
                      ";;;\r\nORG:Mavelin\r\nEMAIL;TYPE=work:" + QByteArray::number(i) +
                      ".work@example.com\r\nEMAIL;TYPE=home:person" + QByteArray::number(i) +
                      "@example.org\r\nBDAY:1980-0" + QByteArray::number(1 + i % 9) + "-1" +
                      QByteArray::number(i % 9) + "\r\n";
    // Base64 turns the 3,000 bytes into 4,000 characters, about 2 MB over the 500 cards with a
    // photo.
    if (i % 10 == 0) // a small inline photo on every tenth card
        text += "PHOTO;ENCODING=b;TYPE=JPEG:" + QByteArray(3000, 'x').toBase64() + "\r\n";
    return text + "END:VCARD\r\n";
}

// The folder, written once for all runs.
const QTemporaryDir& addressBook() {
    // A QTemporaryDir deletes its folder when destroyed; the static pointer keeps it across
    // benchmarks, and the lambda runs on first use only.
    static const QTemporaryDir* folder = [] {
        auto* made = new QTemporaryDir;
        // QFile does not create missing directories, so the subfolder must exist before the first
        // card is opened.
        QDir().mkpath(made->filePath("default"));
        for (int i = 0; i < kCards; ++i) {
            QFile file(made->filePath(QStringLiteral("default/%1.vcf").arg(i)));
            if (file.open(QIODevice::WriteOnly))
                file.write(card(i));
        }
        return made;
    }();
    return *folder;
}

// Read on the first call and kept, so the folding and search benchmarks work on the same records;
// the read benchmark bypasses it to read the folder anew on each pass.
const ContactsSnapshot& snapshot() {
    static const ContactsSnapshot read =
        ContactsSnapshot::read(addressBook().path(), platform::Date::now());
    return read;
}

std::vector<core::AttendeeRanking::Prepared> prepared(std::vector<core::MeetingAttendee> people) {
    return core::AttendeeRanking::prepareList(std::move(people));
}

void BM_ReadFiveThousandCards(benchmark::State& state) {
    const QString folder = addressBook().path();
    for (auto _ : state) {
        const auto read = ContactsSnapshot::read(folder, platform::Date::now());
        benchmark::DoNotOptimize(read.records.size());
    }
}
BENCHMARK(BM_ReadFiveThousandCards)->Unit(benchmark::kMillisecond);

// Once per read of the folder: every address of every card, folded for searching.
void BM_FoldContactsOncePerRead(benchmark::State& state) {
    for (auto _ : state) {
        const auto folded = prepared(app::SystemContactsDirectory::attendees(snapshot()));
        benchmark::DoNotOptimize(folded.size());
    }
}
BENCHMARK(BM_FoldContactsOncePerRead)->Unit(benchmark::kMillisecond);

// What each keystroke costs: ten thousand folded addresses ranked for a typed text.
void BM_SearchFoldedContacts(benchmark::State& state) {
    const auto folded = prepared(app::SystemContactsDirectory::attendees(snapshot()));
    // Each pass runs one query, so the time is an average over the mix: example.org is in the home
    // address of every card, 4711 in the addresses of one card alone, and zz in no name or
    // address. The 6 below must stay equal to the length of this list.
    const QStringList queries{"an", "dvo", "joao", "4711", "example.org", "zz"};
    int next = 0;
    for (auto _ : state) {
        const auto found = core::AttendeeRanking::merge(std::span(folded), queries[next++ % 6],
                                                        core::AttendeeRanking::limit);
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_SearchFoldedContacts)->Unit(benchmark::kMillisecond);

// The same search folding every name anew, as a list that is not prepared would.
void BM_SearchUnfoldedContacts(benchmark::State& state) {
    const std::vector<std::vector<core::MeetingAttendee>> lists{
        app::SystemContactsDirectory::attendees(snapshot())};
    for (auto _ : state) {
        const auto found = core::AttendeeRanking::merge(lists, QStringLiteral("dvo"),
                                                        core::AttendeeRanking::limit);
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_SearchUnfoldedContacts)->Unit(benchmark::kMillisecond);

std::vector<core::EventModel> busyCalendar() {
    std::vector<core::EventModel> events;
    events.reserve(kEvents);
    for (int i = 0; i < kEvents; ++i) {
        core::EventModel event;
        event.id = QString::number(i);
        for (int p = 0; p < 6; ++p) {
            // As 5 × 131 is below 900, the six people of one event differ: event 100 gets 700,
            // 831, 62, 193, 324 and 455. As 7 shares no factor with 900, the events go round all
            // 900 people, who appear about 33 times each.
            const int person = (i * 7 + p * 131) % 900;
            core::Participant participant;
            participant.name = givenName(person) + u' ' + familyName(person);
            // The address tells apart people whose names are the same, such as 0 and 208.
            participant.email = QStringLiteral("p%1@example.com").arg(person);
            participant.isCurrentUser = p == 0 && i % 2 == 0;
            event.participants.push_back(participant);
        }
        events.push_back(std::move(event));
    }
    return events;
}

// Once per read, on a worker: the participants of 5,000 events counted, ranked and folded.
void BM_RankRecentParticipantsOfFiveThousandEvents(benchmark::State& state) {
    // Built before the loop, so each pass times only the work on its 30,000 participants.
    const auto events = busyCalendar();
    for (auto _ : state) {
        const auto folded = prepared(app::RecentAttendeesDirectory::attendees(events));
        benchmark::DoNotOptimize(folded.size());
    }
}
BENCHMARK(BM_RankRecentParticipantsOfFiveThousandEvents)->Unit(benchmark::kMillisecond);

} // namespace
