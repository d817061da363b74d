# mailit: the mail link label and the about panel's instance of it.
add_library(quillop_mailit STATIC Mailit.cpp Mailit.h about_mail_link.cpp about_mail_link.h
                                  about_texts.h)
target_include_directories(quillop_mailit PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(quillop_mailit PUBLIC quillop_platform Qt6::Widgets
                      PRIVATE quillop_warnings)
target_compile_definitions(quillop_mailit
                           PRIVATE QUILLOP_CONTACT_ADDRESS="${QUILLOP_CONTACT_ADDRESS}")
target_link_libraries(quillop_components INTERFACE quillop_mailit)
