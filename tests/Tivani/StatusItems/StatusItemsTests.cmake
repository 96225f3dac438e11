# The tray items: date item, next-event items, full-screen alert; offscreen.
orvo_add_test_program(orvo-status-item-tests GUI
    SOURCES
        StatusItems/StatusItemIconFactoryTest.cpp
        StatusItems/StatusItemPreferredPositionTest.cpp
        StatusItems/StatusItemScreenshotTest.cpp
        StatusItems/StatusItemTestSupport.h
        StatusItems/StatusItemViewModelTest.cpp
    LIBS Tivani
)
target_compile_definitions(orvo-status-item-tests PRIVATE
    ORVO_STATUS_ITEMS_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output/Tivani")
target_sources(orvo-status-item-tests PRIVATE
    NextEvent/NextEventAttentionTest.cpp
    NextEvent/NextEventChoiceTest.cpp
    NextEvent/NextEventFixtures.h
    NextEvent/NextEventViewModelTest.cpp
)
target_sources(orvo-status-item-tests PRIVATE
    NextEvent/EventFullScreenViewModelTest.cpp
    NextEvent/NextEventModelFixture.h
    NextEvent/NextEventViewTest.cpp
    "${PROJECT_SOURCE_DIR}/tests/platform/sounds/SoundProviderTest.cpp"
)
