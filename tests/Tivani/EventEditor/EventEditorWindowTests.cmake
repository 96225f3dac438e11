# The event editor's window and its invitation hand-over, offscreen and with fakes. Keys go
# through Qt's own test input, so that shortcuts see them as they see a user's.
find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
orvo_add_test_program(orvo-editor-window-tests GUI
    SOURCES
        EventEditor/DesktopInvitationComposerTest.cpp
        EventEditor/EventEditorOpenerTest.cpp
        EventEditor/EventEditorViewTest.cpp
        EventEditor/InvitationDialogsTest.cpp
        EventEditor/InviteFileFolderTest.cpp
        EventEditor/MailtoLinkTest.cpp
        "${PROJECT_SOURCE_DIR}/tests/OrvoKit/KitTestEnvironment.cpp"
    LIBS Tivani Qt6::Test
)
# Screenshots land here unless ORVO_TEST_OUTPUT_DIR names another folder.
target_compile_definitions(orvo-editor-window-tests PRIVATE
    ORVO_KIT_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output/Tivani/EventEditor")
