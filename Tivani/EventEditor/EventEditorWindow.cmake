# The event editor's window and the hand-over of its invitations to the mail program.
target_sources(Tivani PRIVATE
    EventEditor/AwaitedDialog.cpp
    EventEditor/DesktopInvitationComposer.cpp
    EventEditor/EditorScrollArea.cpp
    EventEditor/EventEditorOpener.cpp
    EventEditor/EventEditorView.cpp
    EventEditor/WorkspaceLinkOpener.cpp
    EventEditor/InvitationDialogs.cpp
    EventEditor/InviteFileFolder.cpp
    EventEditor/MailtoLink.cpp
)
