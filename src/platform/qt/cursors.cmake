# The screen cursor table and the cursor pictures it loads.
target_sources(quillop_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/qt_cursor_table.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/cursors.qrc)
