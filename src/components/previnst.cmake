# previnst: the instance guard component.
add_library(quillop_previnst STATIC PrevInst.cpp PrevInst.h)
target_include_directories(quillop_previnst PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(quillop_previnst PUBLIC quillop_platform PRIVATE quillop_warnings)
target_link_libraries(quillop_components INTERFACE quillop_previnst)
