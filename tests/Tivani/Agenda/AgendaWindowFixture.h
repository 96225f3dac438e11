/*
 * Builds an agenda window controller over fakes and keeps what it reports in plain fields beside
 * it. The constructor hands environment() to the controller unless the test asks for a bare one,
 * which can take the environment later. Callbacks in that environment write back into this object
 * through its address, so it must not be moved or copied while the controller may call them.
 */
#pragma once

#include "tests/Tivani/Agenda/AgendaTestFixture.h"
#include "tests/fakes/FakeWorkspace.h"

#include "Tivani/Agenda/AgendaWindowController.h"

#include <QMenuBar>

#include <functional>
#include <optional>
#include <vector>

namespace orvo::test {

// A window controller over the model fixture's fakes, recording what it asks of the
// application: the policies it sets and the requests it defers.
struct AgendaWindowFixture : AgendaModelFixture {
    explicit AgendaWindowFixture(bool withEnvironment = true) {
        if (withEnvironment)
            controller.setEnvironment(environment());
    }

    app::AgendaWindowController::Environment environment() {
        app::AgendaWindowController::Environment env;
        env.calendarService = service;
        env.editor = &editor;
        env.dateProvider = dates;
        env.localStorage = &preferences;
        env.workspace = workspace;
        env.deferWindowRequest = [this](std::function<void()> request) {
            // A request is kept, and true returned, only while introductionShown is set; a later
            // request replaces the one before.
            if (!introductionShown)
                return false;
            deferred = std::move(request);
            return true;
        };
        env.makeMenuBar = [] { return new QMenuBar; };
        env.setPolicy = [this](app::AppPresence::Policy policy) { policies.push_back(policy); };
        env.scheduler = scheduler;
        env.deliveryScheduler = platform::rx::ImmediateScheduler::instance();
        env.workScheduler = platform::rx::ImmediateScheduler::instance();
        return env;
    }

    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    bool introductionShown = false;
    std::function<void()> deferred;
    std::vector<app::AppPresence::Policy> policies;
    // Declared last so that it is destroyed first, while the fields its callbacks write to still
    // exist.
    app::AgendaWindowController controller;
};

} // namespace orvo::test
