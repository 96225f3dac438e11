# The next-event and next-reminder items and the full-screen alert.
target_sources(Tivani PRIVATE
    NextEvent/EventFullScreenPresenter.cpp
    NextEvent/EventFullScreenTitle.cpp
    NextEvent/EventFullScreenView.cpp
    NextEvent/EventFullScreenViewModel.cpp
    NextEvent/EventFullScreenWindow.cpp
    NextEvent/NextEventAttention.cpp
    NextEvent/NextEventChoice.cpp
    NextEvent/NextEventGroup.cpp
    NextEvent/NextEventView.cpp
    NextEvent/NextEventViewModel.cpp
)
target_link_libraries(Tivani PUBLIC sounds)
