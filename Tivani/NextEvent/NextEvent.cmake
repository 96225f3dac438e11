# The next-event and next-reminder items and the full-screen alert.
target_sources(Tivani PRIVATE
    NextEvent/CountdownFormatter.cpp
    NextEvent/EventFullScreenViewModel.cpp
    NextEvent/NextEventAttention.cpp
    NextEvent/NextEventChoice.cpp
    NextEvent/NextEventGroup.cpp
    NextEvent/NextEventViewModel.cpp
)
target_link_libraries(Tivani PUBLIC sounds)
