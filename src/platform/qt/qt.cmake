target_sources(quillop_platform PRIVATE qt/text_codec.cpp)
