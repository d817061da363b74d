# tagline editor window
add_library(quillop_edit STATIC edit_form.cpp edit_form.h)
target_include_directories(quillop_edit PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(quillop_edit PUBLIC quillop_engine quillop_settings quillop_platform
                                          Qt6::Widgets PRIVATE quillop_warnings)
