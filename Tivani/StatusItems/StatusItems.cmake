# The date item and the tray items' positions.
target_sources(Tivani PRIVATE
    StatusItems/StatusItemCanvas.cpp
    StatusItems/StatusItemDateText.cpp
    StatusItems/StatusItemFace.cpp
    StatusItems/StatusItemIconFactory.cpp
    StatusItems/StatusItemPreferredPosition.cpp
    StatusItems/StatusItemTint.cpp
    StatusItems/StatusItemViewModel.cpp
)
